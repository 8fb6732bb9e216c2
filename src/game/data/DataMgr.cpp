/*
 * Keeps the player's progress in memory and mirrors it in the MyWxPrefs store. The constructor
 * fills the cache through GetAllSaveData; after that getters mostly answer from the cache, while
 * setters change it and write the same key at once. Two paths are less direct. Coins of a won
 * level are stored as owed by WinLevel and reach the purse through PayWinCoins, or at the next
 * start if that never came. Changes to the task counters are gathered by SaveTaskVO into one write
 * a frame later, which the destructor makes good if it is still pending.
 */
#include "game/data/DataMgr.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/data/MyWxPrefs.h"
#include "game/level/LevelPar.h"
#include "game/meta/DailyTask.h"
#include "game/platform/UMengReport.h"
#include "game/shell/MyLog.h"
#include "game/shell/MyObjectExt.h"
#include "game/shell/MyTimeUtils.h"
#include "game/ui/ToastUtils.h"

namespace {

constexpr const char* kCoinSign = "CoinSign";
constexpr const char* kLevelSign = "LevelSign";
constexpr const char* kSoundSign = "SoundSign";
constexpr const char* kVibrateSign = "VibrateSign";
constexpr const char* kTaskVOSign = "TaskVOSign";
constexpr const char* kTaskClaimStateSign = "TaskClaimStateSign";
constexpr const char* kTaskCurGiftExpSign = "TaskCurGiftExpSign";
constexpr const char* kTaskTotalGiftArraySign = "TaskTotalGiftArraySign";
constexpr const char* kLastDailyTimeSign = "LastDailyTimeSign";
// Coins of a won level whose win panel has not paid yet.
constexpr const char* kWinCoinSign = "WinCoinSign";
// {0} takes the level number, so each level has its own pair of keys.
constexpr const char* kLevelStarsSign = "LevelStarSign{0}";
constexpr const char* kLevelStepsSign = "LevelStepSign{0}";
// A rolling backup of the store every this many levels.
constexpr int kBackupEveryLevels = 5;

// A new player owns the first skin of each kind.
constexpr const char* kDefaultSkins = "1,0,0,0,0,0,0,0,0,0";
constexpr const char* kDefaultClaims = "0,0,0,0,0";
constexpr const char* kDefaultGifts = "0,0,0";

// Gift experience each claimed task pays, by task id.
constexpr int kTaskExp[DataMgr::kTaskCount] = {10, 10, 20, 20, 40};

// The stored flag values of the city's two progress keys.
constexpr int kBuildFlagNo = 1;
// Only this value reads as true; a key never written reads as kBuildFlagNo.
constexpr int kBuildFlagYes = 2;

// Saturates: a huge payout cannot wrap the purse negative, nor a cost take it below nothing.
int CoinSum(int coins, int add) {
    // Widened to 64 bits because the int sum itself could overflow before the clamp. 100 coins
    // with -150 added give 0.
    return int(std::clamp<int64_t>(int64_t(coins) + add, 0, std::numeric_limits<int>::max()));
}

bool ParseInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

DataMgr::DataMgr(qe::Component* frameOwner) : frameOwner_(frameOwner) {
    levelTerrain = {"City", "Beach", "Ice"};
    InitBuildData();
    InitAreaData();
    GetAllSaveData();
}

DataMgr::~DataMgr() {
    // The delayed write holds a bare pointer to this object, so it has to be stopped before the
    // object goes.
    pendingTaskWrite_.Stop();
    // Counters changed in the last frame are not lost on the way out.
    if (_taskVOSaving) WriteTaskVO();
}

void DataMgr::GetAllSaveData() {
    allIntValue[kCoinSign] = MyWxPrefs::GetInt(kCoinSign, 0);
    allIntValue[kLevelSign] = MyWxPrefs::GetInt(kLevelSign, 1);
    // Corrected in memory only; the stored value stays until the next SetLevel.
    if (allIntValue[kLevelSign] < 1) {
        MyLog::Error(qe::Format("===>偏好存储 {0}: 键 \"{1}\" 为 {2}, 按 1 读取", MyWxPrefs::StoreFile(),
                                kLevelSign, allIntValue[kLevelSign]));
        allIntValue[kLevelSign] = 1;
    }
    allIntValue[kSoundSign] = MyWxPrefs::GetInt(kSoundSign, 1);
    allIntValue[kVibrateSign] = MyWxPrefs::GetInt(kVibrateSign, 1);
    allIntValue[kReplaySign] = MyWxPrefs::GetInt(kReplaySign, 0) == 1 ? 1 : 0;
    allIntValue[kPaletteSign] = MyWxPrefs::GetInt(kPaletteSign, kPaletteNormal) == kPaletteColorBlind
                                    ? kPaletteColorBlind
                                    : kPaletteNormal;

    LoadArray(SkinKey(SkinType::Car), kDefaultSkins, _carUnlockArr);
    LoadArray(SkinKey(SkinType::Person), kDefaultSkins, _personUnlockArr);
    LoadArray(SkinKey(SkinType::Particle), kDefaultSkins, _particleUnlockArr);

    _carIndex = MyWxPrefs::GetInt("CarIndexSign", 0);
    _personIndex = MyWxPrefs::GetInt("PersonIndexSign", 0);
    _particleIndex = MyWxPrefs::GetInt("ParticleIndexSign", 0);

    _lastDailyTimeMs = MyWxPrefs::GetLong(kLastDailyTimeSign, 0);
    // Tasks, claims and gifts belong to one day. They are loaded only if their stamp is from
    // today; otherwise they start empty and are stamped with the present time.
    if (MyTimeUtils::IsToday(_lastDailyTimeMs)) {
        LoadTaskVO();
        LoadArray(kTaskClaimStateSign, kDefaultClaims, _taskClaimState);
        _curGiftExp = MyWxPrefs::GetInt(kTaskCurGiftExpSign, 0);
        LoadArray(kTaskTotalGiftArraySign, kDefaultGifts, _giftStateArr);
    } else {
        ResetTaskData();
    }

    if (!MyTimeUtils::IsToday(MyWxPrefs::DailyVideoOrShareTimeMs())) {
        MyWxPrefs::SetDailyVideoOrShareTimeMs(MyTimeUtils::Now());
        MyWxPrefs::SetDailyVideoOrShareCount(0);
    }

    // The game ended between a win and its panel's payout: the coins are the player's.
    if (int owed = MyWxPrefs::GetInt(kWinCoinSign, 0); owed > 0) {
        MyLog::Info(qe::Format("===>上次胜利的 {0} 金币未领取, 现在发放", owed));
        // The payment and the clearing of the debt go together, or a stop between them could pay
        // the same coins twice at the next start. AddCoin would also run CheckAllBuildList, before
        // GetSaveBuildState below has been called.
        MyWxPrefs::Atomically([&] {
            allIntValue[kCoinSign] = CoinSum(allIntValue[kCoinSign], owed);
            SaveNormal(kCoinSign, SaveType::Int);
            MyWxPrefs::SetInt(kWinCoinSign, 0);
        });
    }

    buildUsed = MyWxPrefs::GetInt("BuildUsedSign", kBuildFlagNo) == kBuildFlagYes;
    buildGuide = MyWxPrefs::GetInt("BuildGuideSign", kBuildFlagNo) == kBuildFlagYes;
    buildSceneId = MyWxPrefs::GetInt("BuildSceneSign", 1);
    GetSaveBuildState();
}

void DataMgr::ResetTaskData() {
    _taskVO = TaskVO{};
    _taskClaimState.fill(0);
    SaveArray(kTaskClaimStateSign, _taskClaimState);
    MyWxPrefs::SetString(kTaskVOSign, _taskVO.ToJson());
    _lastDailyTimeMs = MyTimeUtils::Now();
    MyWxPrefs::SetLong(kLastDailyTimeSign, _lastDailyTimeMs);
    _curGiftExp = 0;
    MyWxPrefs::SetInt(kTaskCurGiftExpSign, _curGiftExp);
    _giftStateArr.fill(0);
    SaveArray(kTaskTotalGiftArraySign, _giftStateArr);
}

void DataMgr::LoadTaskVO() {
    std::string text = MyWxPrefs::GetString(kTaskVOSign, "");
    _taskVO = TaskVO{};
    // A missing or empty text is no error: the counters stay at their defaults.
    if (text.empty()) return;
    std::string error;
    if (!TaskVO::FromJson(text, _taskVO, error))
        MyLog::Error(qe::Format("===>偏好存储 {0}: 键 \"{1}\" {2}: {3}, 按默认值读取", MyWxPrefs::StoreFile(),
                                kTaskVOSign, error, text));
}

void DataMgr::LoadArray(const std::string& key, const std::string& defaultText, int* dst, int count) {
    auto fill = [count, dst](std::string_view text) {
        int bad = 0;
        size_t start = 0;
        for (int i = 0; i < count; ++i) {
            // start passes text.size() only once the last piece has been read, so a short list
            // leaves the remaining elements as they were. For count 3, "1,0" fills two and reports
            // one bad; "1,0," has an empty third piece, which ParseInt refuses.
            if (start > text.size()) {
                ++bad;
                continue;
            }
            size_t comma = text.find(',', start);
            std::string_view piece =
                text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
            start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
            if (!ParseInt(piece, dst[i])) ++bad;
        }
        return bad;
    };
    // Defaults go in first, so that elements missing from the stored text keep them.
    fill(defaultText);
    std::string text = MyWxPrefs::GetString(key, defaultText);
    if (int bad = fill(text))
        MyLog::Error(qe::Format(
            "===>偏好存储 {0}: 键 \"{1}\" 有 {2} 个元素缺失或不是整数: \"{3}\", 这些元素按默认值读取",
            MyWxPrefs::StoreFile(), key, bad, text));
}

void DataMgr::SaveArray(const std::string& key, const int* values, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i) text += ',';
        text += std::to_string(values[i]);
    }
    MyWxPrefs::SetString(key, text);
}

// Writes what allIntValue holds, so callers update the cache first. For the String type nothing is
// stored.
void DataMgr::SaveNormal(const std::string& key, SaveType type) {
    switch (type) {
        case SaveType::Int:
            MyWxPrefs::SetInt(key, allIntValue[key]);
            return;
        case SaveType::Float:
            MyWxPrefs::SetFloat(key, float(allIntValue[key]));
            return;
        case SaveType::String:
            return;
        default:
            MyLog::Error(key + "的类型未定义，无法存储");
            return;
    }
}

int DataMgr::GetCoin() const {
    // at() throws on an absent key; GetAllSaveData has set this and the other keys read this way
    // before the constructor ends.
    return allIntValue.at(kCoinSign);
}
int DataMgr::GetLevel() const {
    return allIntValue.at(kLevelSign);
}
int DataMgr::GetSound() const {
    return allIntValue.at(kSoundSign);
}
int DataMgr::GetVibrate() const {
    return allIntValue.at(kVibrateSign);
}
int DataMgr::GetPalette() const {
    return allIntValue.at(kPaletteSign);
}
int DataMgr::GetReplay() const {
    return allIntValue.at(kReplaySign);
}

// Sets the purse as given, without AddCoin's limits or its check of the buildings.
void DataMgr::SetCoin(int coin) {
    allIntValue[kCoinSign] = coin;
    SaveNormal(kCoinSign, SaveType::Int);
}

void DataMgr::SetLevel(int level) {
    allIntValue[kLevelSign] = level;
    SaveNormal(kLevelSign, SaveType::Int);
    if (level % kBackupEveryLevels == 0) MyWxPrefs::Backup();
}

// Leaves the purse alone: the coins are noted as owed, together with the new level, so that the
// game ending before the payout loses neither.
void DataMgr::WinLevel(int nextLevel, int coins) {
    MyWxPrefs::Atomically([&] {
        SetLevel(nextLevel);
        MyWxPrefs::SetInt(kWinCoinSign, coins);
    });
}

void DataMgr::WinLevel(int nextLevel, int coins, int level, int steps, int stars) {
    stars = std::clamp(stars, 0, LevelPar::kMaxStars);
    lastWin = {level, {stars, steps}, false};
    LevelRecord best = GetLevelRecord(level);
    if (stars > best.stars) best.stars = stars;
    // 0 steps stands for no record. A best of 30 becomes 25 after a win in 25, stays after one in
    // 40, and a win with 0 steps changes nothing.
    if (steps > 0 && (best.bestSteps == 0 || steps < best.bestSteps)) best.bestSteps = steps;
    MyWxPrefs::Atomically([&] {
        WinLevel(nextLevel, coins);
        MyWxPrefs::SetInt(qe::Format(kLevelStarsSign, level), best.stars);
        MyWxPrefs::SetInt(qe::Format(kLevelStepsSign, level), best.bestSteps);
    });
}

void DataMgr::WinPlayedLevel(int coins, int steps, int stars) {
    int level = GetPlayLevel();
    bool replay = replayLevel > 0;
    replayLevel = 0;
    // A replay passes the player's present level back, so progress stands still; otherwise it
    // moves on by one. At level 12, winning it gives 13, while winning a replay leaves 12.
    WinLevel(replay ? GetLevel() : level + 1, coins, level, steps, stars);
    // Must come after WinLevel, which rebuilds lastWin with replay false.
    lastWin.replay = replay;
}

LevelRecord DataMgr::GetLevelRecord(int level) const {
    // A damaged value reads as unplayed rather than as a record the player never made.
    int stars = MyWxPrefs::GetInt(qe::Format(kLevelStarsSign, level), 0);
    int steps = MyWxPrefs::GetInt(qe::Format(kLevelStepsSign, level), 0);
    if (stars < 0 || stars > LevelPar::kMaxStars) stars = 0;
    return {stars, std::max(0, steps)};
}

int DataMgr::GetWinCoins() const {
    return MyWxPrefs::GetInt(kWinCoinSign, 0);
}

// Clears the debt whatever amount is paid, so coins may differ from what WinLevel noted.
void DataMgr::PayWinCoins(int coins) {
    MyWxPrefs::Atomically([&] {
        AddCoin(coins);
        MyWxPrefs::SetInt(kWinCoinSign, 0);
    });
}

void DataMgr::SetSound(int open) {
    allIntValue[kSoundSign] = open;
    SaveNormal(kSoundSign, SaveType::Int);
}

void DataMgr::SetVibrate(int open) {
    allIntValue[kVibrateSign] = open;
    SaveNormal(kVibrateSign, SaveType::Int);
}

void DataMgr::SetReplay(int open) {
    allIntValue[kReplaySign] = open == 1 ? 1 : 0;
    SaveNormal(kReplaySign, SaveType::Int);
}

void DataMgr::SetPalette(int palette) {
    allIntValue[kPaletteSign] = palette == kPaletteColorBlind ? kPaletteColorBlind : kPaletteNormal;
    SaveNormal(kPaletteSign, SaveType::Int);
}

// Also spends, with a negative value. A cost above the purse empties it without any signal, so
// whether the player can afford it must be settled before the call.
void DataMgr::AddCoin(int coin) {
    allIntValue[kCoinSign] = CoinSum(allIntValue[kCoinSign], coin);
    SaveNormal(kCoinSign, SaveType::Int);
    CheckAllBuildList();
}

// Terrains repeat every three levels: 1 is City, 2 Beach, 3 Ice, 4 City again. Adding 3 offsets
// the negative remainder C++ gives below level 1, so level 0 becomes -1, then 2, Ice.
std::string DataMgr::GetTerrainType() const {
    // A damaged level below 1 still picks a terrain.
    int i = ((GetLevel() - 1) % 3 + 3) % 3;
    return levelTerrain[size_t(i)];
}

void DataMgr::SetCarIndex(int index) {
    if (index == _carIndex) return;
    _carIndex = index;
    MyWxPrefs::SetInt("CarIndexSign", index);
}

void DataMgr::SetPersonIndex(int index) {
    if (index == _personIndex) return;
    _personIndex = index;
    MyWxPrefs::SetInt("PersonIndexSign", index);
}

void DataMgr::SetParticleIndex(int index) {
    if (index == _particleIndex) return;
    _particleIndex = index;
    MyWxPrefs::SetInt("ParticleIndexSign", index);
}

std::array<int, DataMgr::kSkinCount>* DataMgr::SkinArray(SkinType type) {
    return const_cast<std::array<int, kSkinCount>*>(std::as_const(*this).SkinArray(type));
}

const std::array<int, DataMgr::kSkinCount>* DataMgr::SkinArray(SkinType type) const {
    switch (type) {
        case SkinType::Car:
            return &_carUnlockArr;
        case SkinType::Person:
            return &_personUnlockArr;
        case SkinType::Particle:
            return &_particleUnlockArr;
    }
    // Reached by a type without a case above; Unlock and IsUnlocked test for this null.
    return nullptr;
}

const char* DataMgr::SkinKey(SkinType type) const {
    switch (type) {
        case SkinType::Car:
            return "CarSkinSign";
        case SkinType::Person:
            return "PersonSkin";
        case SkinType::Particle:
            return "ParticleSkin";
    }
    return "";
}

void DataMgr::Unlock(SkinType type, int index) {
    auto* arr = SkinArray(type);
    if (!arr) {
        MyLog::Error("==== error skinType");
        return;
    }
    if (index < 0 || index >= kSkinCount) {
        MyLog::Error(qe::Format("==== error skin index:{0}", index));
        return;
    }
    // Only a first unlock becomes the latest one and is reported, with ids from 1 instead of 0.
    // Unlocking again just stores the same list.
    if ((*arr)[size_t(index)] == 0) {
        lastType = type;
        lastId = index;
        if (type == SkinType::Car) UMengReport::UnlockSkinCar(index + 1);
        if (type == SkinType::Person) UMengReport::UnlockSkinPerson(index + 1);
        if (type == SkinType::Particle) UMengReport::UnlockSkinParticle(index + 1);
    }
    (*arr)[size_t(index)] = 1;
    SaveArray(SkinKey(type), *arr);
}

bool DataMgr::IsUnlocked(SkinType type, int index) const {
    auto* arr = SkinArray(type);
    return arr && index >= 0 && index < kSkinCount && (*arr)[size_t(index)] > 0;
}

void DataMgr::SaveTaskVO() {
    // A write is already on its way and will take in this change, because the text is built only
    // when it runs.
    if (_taskVOSaving && pendingTaskWrite_.Running()) return;
    _taskVOSaving = true;
    qe::Component* owner = frameOwner_.Get();
    // Without an active owner there is nothing to run the delay on, so the write happens at once,
    // as it does when the delay fails to start.
    if (owner && owner->GetObject().ActiveInHierarchy()) {
        pendingTaskWrite_ = MyObjectExt::DelayOneFrameRun(*owner, [this] { WriteTaskVO(); });
        if (pendingTaskWrite_.Running()) return;
    }
    WriteTaskVO();
}

void DataMgr::WriteTaskVO() {
    // Cleared so that the next change schedules a new write and the destructor does not repeat
    // this one.
    _taskVOSaving = false;
    MyWxPrefs::SetString(kTaskVOSign, _taskVO.ToJson());
}

void DataMgr::ClaimTaskAward(int id) {
    if (id < 0 || id >= kTaskCount) {
        MyLog::Error(qe::Format("error taskSO.id:{0}", id));
        return;
    }
    // Only marks the task; its experience is added separately by AddTaskGiftExp, and
    // FixedDailyTaskData checks that the two agree.
    _taskClaimState[size_t(id)] = 1;
    SaveArray(kTaskClaimStateSign, _taskClaimState);
}

bool DataMgr::IsTaskClaimed(int id) const {
    return id >= 0 && id < kTaskCount && _taskClaimState[size_t(id)] > 0;
}

void DataMgr::AddTaskGiftExp(int value) {
    _curGiftExp += value;
    MyWxPrefs::SetInt(kTaskCurGiftExpSign, _curGiftExp);
}

void DataMgr::AwardTaskGiftAward(int index) {
    if (index < 0 || index >= kGiftCount) return;
    int coins = DailyTask::kGiftAwardCoins[size_t(index)];
    AddCoin(coins);
    if (ToastUtils::Instance) ToastUtils::Instance->Tips(qe::Format("恭喜获得{0}金币!", coins));
    _giftStateArr[size_t(index)] = 1;
    SaveArray(kTaskTotalGiftArraySign, _giftStateArr);
}

// Takes the claims as the truth and recomputes the experience from them: tasks 0, 2 and 4 claimed
// give 10 + 20 + 40 = 70. If the stored total differs, it is replaced and the gift states are
// cleared with it.
void DataMgr::FixedDailyTaskData() {
    int expected = 0;
    for (int i = 0; i < kTaskCount; ++i) expected += kTaskExp[i] * _taskClaimState[size_t(i)];
    if (expected == _curGiftExp) return;
    _curGiftExp = expected;
    _giftStateArr.fill(0);
    MyWxPrefs::SetInt(kTaskCurGiftExpSign, _curGiftExp);
    SaveArray(kTaskTotalGiftArraySign, _giftStateArr);
    UMengReport::Report("fix_dailytask_error");
}

void DataMgr::SetBuildUsed(bool used) {
    buildUsed = used;
    MyWxPrefs::SetInt("BuildUsedSign", kBuildFlagYes);
}

void DataMgr::SetBuildGuide(bool done) {
    buildGuide = done;
    MyWxPrefs::SetInt("BuildGuideSign", kBuildFlagYes);
}
