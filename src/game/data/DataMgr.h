#pragma once
// The player's data: coins, level, switches, skins, daily tasks and the saved board.
// Everything is read from the preference store when it is made and written through at once on change;
// only the task counters are written a frame later, however many change in that frame.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/data/TaskVO.h"
#include "game/level/CarTempData.h"
#include "game/meta/SkinType.h"

struct ServerData;

class DataMgr {
public:
    enum class SaveType { Int = 0, Float = 1, String = 2, Bool = 3 };

    static constexpr int kSkinCount = 10;
    static constexpr int kTaskCount = 5;
    static constexpr int kGiftCount = 3;

    /// Loads every stored value. The deferred task-counter write runs on `frameOwner`'s frames (the
    /// persistent object); without one, or when it cannot run routines, the counters are written at once.
    explicit DataMgr(qe::Component* frameOwner = nullptr);
    ~DataMgr();
    DataMgr(const DataMgr&) = delete;
    DataMgr& operator=(const DataMgr&) = delete;

    int GetCoin() const;
    int GetLevel() const;
    int GetSound() const;
    int GetVibrate() const;
    void SetCoin(int coin);
    void SetLevel(int level);
    void SetSound(int open);
    void SetVibrate(int open);
    /// Adds to the coins, clamped to 0..int max, and re-checks which buildings can now be raised; raises
    /// no coin event.
    void AddCoin(int coin);
    /// A won level: the next level and the `coins` its win panel owes are stored together, so the
    /// coins are paid on the next start if the panel never pays them.
    void WinLevel(int nextLevel, int coins);
    /// The coins the last win still owes (0 when paid).
    int GetWinCoins() const;
    /// The win panel's payout (flat or roulette): adds `coins` and settles what the win owed, together.
    void PayWinCoins(int coins);
    /// "City", "Beach", "Ice" by level, cycling.
    std::string GetTerrainType() const;

    int CarIndex() const { return _carIndex; }
    int PersonIndex() const { return _personIndex; }
    int ParticleIndex() const { return _particleIndex; }
    /// Each writes its key only when the value changes.
    void SetCarIndex(int index);
    void SetPersonIndex(int index);
    void SetParticleIndex(int index);

    /// Unlocks and saves; a skin that was locked becomes the last unlocked one and is reported.
    void Unlock(SkinType type, int index);
    bool IsUnlocked(SkinType type, int index) const;
    SkinType GetLastType() const { return lastType; }
    int GetLastId() const { return lastId; }

    /// The live counters: change them, then call SaveTaskVO.
    TaskVO& GetTaskVO() { return _taskVO; }
    /// Writes the counters on the next frame; further calls before then share that one write.
    void SaveTaskVO();
    void ClaimTaskAward(int id);
    bool IsTaskClaimed(int id) const;
    int GetTaskGiftExp() const { return _curGiftExp; }
    void AddTaskGiftExp(int value);
    std::array<int, kGiftCount>& GetGiftStateArr() { return _giftStateArr; }
    /// Makes the gift experience agree with the claimed tasks, closing the boxes when it did not.
    void FixedDailyTaskData();

    // The saved board lives in memory only.
    bool GetSaveTemp() const { return saveTemp; }
    void SetSaveTemp(bool save) { saveTemp = save; }
    std::vector<CarTempData>& GetSaveTempCars() { return tempCarsData; }
    void SetSaveTempCars(std::vector<CarTempData> cars) { tempCarsData = std::move(cars); }
    int tempWalk = 0;
    int tempTime = 0;

    // City flags of the key table; the rest of the city state comes with the city catalogue.
    bool GetBuildUsed() const { return buildUsed; }
    void SetBuildUsed(bool used);
    bool GetBuildGuide() const { return buildGuide; }
    void SetBuildGuide(bool done);
    int GetBuildSceneId() const { return buildSceneId; }

    // The server snapshot (DataMgrServerData.cpp).
    /// Every field from the live data.
    ServerData GetCurServerData() const;
    /// Applies a snapshot whole, or nothing when it does not parse or any value is out of range (logged).
    bool SyncServerData(const std::string& gameData);
    /// Why the snapshot cannot be applied, or empty.
    std::string CheckServerData(const ServerData& data) const;

private:
    void GetAllSaveData();
    void ResetTaskData();
    void SaveNormal(const std::string& key, SaveType type);
    void SaveArray(const std::string& key, const int* values, int count);
    template <size_t N>
    void SaveArray(const std::string& key, const std::array<int, N>& values) {
        SaveArray(key, values.data(), int(N));
    }
    /// Reads a stored list into `dst`; entries that are missing or not numbers keep `defaultText`'s.
    template <size_t N>
    void LoadArray(const std::string& key, const std::string& defaultText, std::array<int, N>& dst) {
        LoadArray(key, defaultText, dst.data(), int(N));
    }
    void LoadArray(const std::string& key, const std::string& defaultText, int* dst, int count);
    void LoadTaskVO();
    void WriteTaskVO();
    std::array<int, kSkinCount>* SkinArray(SkinType type);
    const std::array<int, kSkinCount>* SkinArray(SkinType type) const;
    const char* SkinKey(SkinType type) const;

    // City catalogue hooks: the city code fills these in.
    void InitBuildData();
    void InitAreaData();
    void GetSaveBuildState();
    void CheckAllBuildList();
    // The snapshot's city fields, over the city catalogue.
    std::map<std::string, int> SnapshotBuildStates() const;
    bool IsKnownBuildId(int id) const;
    bool IsKnownBuildScene(int sceneId) const;
    void ApplyBuildFields(const ServerData& data);

    std::array<int, kSkinCount> _carUnlockArr{};
    std::array<int, kSkinCount> _personUnlockArr{};
    std::array<int, kSkinCount> _particleUnlockArr{};
    int _carIndex = 0;
    int _personIndex = 0;
    int _particleIndex = 0;
    int64_t _lastDailyTimeMs = 0;
    TaskVO _taskVO;
    std::array<int, kTaskCount> _taskClaimState{};
    std::array<int, kGiftCount> _giftStateArr{};
    int _curGiftExp = 0;
    SkinType lastType = SkinType::Car;
    int lastId = 0;
    bool saveTemp = false;
    std::vector<CarTempData> tempCarsData;
    std::array<std::string, 3> levelTerrain;
    std::map<std::string, int> allIntValue;
    bool _taskVOSaving = false;

    int buildSceneId = 1;
    bool buildUsed = false;
    bool buildGuide = false;

    qe::Ref<qe::Component> frameOwner_;
    qe::RoutineHandle pendingTaskWrite_;
};
