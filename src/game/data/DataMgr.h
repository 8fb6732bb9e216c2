#pragma once
// The player's data: coins, level, switches, skins, daily tasks and the saved board.
// Everything is read from the preference store when it is made and written through at once on change;
// only the task counters are written a frame later, however many change in that frame.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/city/AreaData.h"
#include "game/city/BuildData.h"
#include "game/data/TaskVO.h"
#include "game/level/CarTempData.h"
#include "game/meta/SkinType.h"

struct ServerData;

/// The best a player did on one level.
struct LevelRecord {
    int stars = 0;      ///< 0 while unplayed or the par is unknown
    int bestSteps = 0;  ///< fewest steps of any win; 0 while unplayed
    bool operator==(const LevelRecord&) const = default;
};

/// One won run: the level, what it earned, and whether it was a replay from the level map.
struct LevelWin {
    int level = 0;
    LevelRecord earned;
    bool replay = false;
};

class DataMgr {
public:
    enum class SaveType { Int = 0, Float = 1, String = 2, Bool = 3 };

    static constexpr int kSkinCount = 10;
    static constexpr int kTaskCount = 5;
    static constexpr int kGiftCount = 3;
    /// Car palettes: the skins' own paints, or one safe for colour-blind players.
    static constexpr int kPaletteNormal = 0;
    static constexpr int kPaletteColorBlind = 1;
    static constexpr const char* kPaletteSign = "PaletteSign";
    /// Whether the desktop records every level run as a replay (off by default).
    static constexpr const char* kReplaySign = "ReplaySign";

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
    int GetPalette() const;
    void SetPalette(int palette);
    int GetReplay() const;
    void SetReplay(int open);
    /// Adds to the coins, clamped to 0..int max, and re-checks which buildings can now be raised; raises
    /// no coin event.
    void AddCoin(int coin);
    /// A won level: the next level and the `coins` its win panel owes are stored together, so the
    /// coins are paid on the next start if the panel never pays them.
    void WinLevel(int nextLevel, int coins);
    /// The same, and `level` won in `steps` for `stars` is kept in its record in that one write: stars
    /// never go down and the best steps only fall.
    void WinLevel(int nextLevel, int coins, int level, int steps, int stars);
    LevelRecord GetLevelRecord(int level) const;
    /// What the last win in this session earned (its own stars and steps, not the record).
    const LevelRecord& GetLastWin() const { return lastWin.earned; }
    const LevelWin& GetLastWinRun() const { return lastWin; }
    /// A passed level replayed from the level map (memory only; 0 for none): it is built and played in
    /// place of the player's level, and winning it keeps the player's level.
    void SetReplayLevel(int level) { replayLevel = level > 0 && level < GetLevel() ? level : 0; }
    int GetReplayLevel() const { return replayLevel; }
    /// The level being played: the replayed one, else the player's.
    int GetPlayLevel() const { return replayLevel > 0 ? replayLevel : GetLevel(); }
    /// Wins the level being played: a replay keeps the player's level and owes its coins all the same.
    void WinPlayedLevel(int coins, int steps, int stars);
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
    /// Pays gift box `index`'s coins with a toast and marks the box opened.
    void AwardTaskGiftAward(int index);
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

    // ---- City catalogue and building states (DataMgrBuild.cpp) ----
    static constexpr int kMaxBuildState = 3;
    static constexpr const char* kBuildHousesSign = "BuildHousesSign";
    /// Repairs the city guide flag: a player who owns any raised building has seen the guide. Memory only.
    void FixedBuildData();
    /// The state array by id - 1, made once the resource catalogues have started.
    void GetAllBuildRealData();
    /// Stored state of a catalogue building; -1 (and an error) for an id the catalogue lacks.
    int GetBuildStateById(int id) const;
    /// The record of a catalogue building; null (and an error) for an id the catalogue lacks.
    const BuildData* GetBuildDataById(int id) const;
    /// Stores a state 0..3 of a catalogue building; an unknown id or a state outside 0..3 is refused
    /// (logged) and changes nothing.
    void SetBuildState(int id, int state);
    /// Ids of the city's buildings in catalogue order.
    std::vector<int> GetSceneBuildList(int scene) const;
    /// Building id -> area id over the current city.
    std::map<int, int> GetNowSceneIdAndArea() const;
    /// Centre of an area of the current city at height 0.1; (0, 0, 0) and an error when it has none.
    qe::Vec3 GetAreaPos(int areaId) const;
    /// Whether every prerequisite of building `id` is in `have`.
    bool CheckBuildFront(const std::set<int>& have, int id) const;
    /// Makes the puzzle screen's build button pulse while some building of the current city can be raised
    /// now, and stops it otherwise; does nothing outside the puzzle scene.
    void CheckAllBuildList();
    /// Building states by id in decimal, for the server snapshot.
    std::map<std::string, int> GetBuildStateDict() const;
    /// Applies the city fields of a server snapshot: a value 0 in the first three is not carried; the
    /// three are kept in memory only, the states are stored. Unknown ids are refused, states outside 0..3
    /// read as 0 (both logged).
    void SyncBuildData(int buildSceneIdValue, int buildUsedValue, int buildGuideValue,
                       const std::map<std::string, int>& buildStateDict);
    bool IsKnownBuildId(int id) const { return allBuildDataDic.contains(id); }
    /// Whether the catalogue holds any building of city `sceneId` (without a catalogue: the current city).
    bool IsKnownBuildScene(int sceneId) const;
    /// Whether every building of city `sceneId` is complete (false for a city without buildings).
    bool IsBuildSceneComplete(int sceneId) const;
    /// A city may be chosen once every city before it is complete.
    bool CanChooseBuildScene(int sceneId) const;
    /// Makes `sceneId` the current city and stores "BuildSceneSign"; false (nothing changes) when it
    /// cannot be chosen.
    bool ChooseBuildScene(int sceneId);
    const std::map<int, BuildData>& GetAllBuildData() const { return allBuildDataDic; }
    const std::vector<AreaData>& GetAllAreaData() const { return allAreaArrays; }
    /// The error that kept the city catalogues out, or empty.
    const std::string& GetBuildCatalogError() const { return buildCatalogError; }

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

    // City catalogue loading (DataMgrBuild.cpp).
    void InitBuildData();
    void InitAreaData();
    void GetSaveBuildState();
    /// A stored or snapshot state as 0..3; anything else reads as 0, logged under `key`.
    static int ValidBuildState(int state, const std::string& key);
    // The snapshot's city fields, over the city catalogue.
    std::map<std::string, int> SnapshotBuildStates() const { return GetBuildStateDict(); }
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
    LevelWin lastWin;
    int replayLevel = 0;
    std::vector<CarTempData> tempCarsData;
    std::array<std::string, 3> levelTerrain;
    std::map<std::string, int> allIntValue;
    bool _taskVOSaving = false;

    int buildSceneId = 1;
    bool buildUsed = false;
    bool buildGuide = false;
    std::map<int, BuildData> allBuildDataDic;
    std::map<int, int> allBuildStateDic;
    std::vector<int> allBuildStateArray;
    std::vector<AreaData> allAreaArrays;
    std::string buildCatalogError;

    qe::Ref<qe::Component> frameOwner_;
    qe::RoutineHandle pendingTaskWrite_;
};
