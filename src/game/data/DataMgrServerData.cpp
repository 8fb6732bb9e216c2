// The player-data snapshot exchanged with the game server: built from the live data, and applied whole.
#include <charconv>

#include "engine/core/Log.h"
#include "game/data/DataMgr.h"
#include "game/data/MyWxPrefs.h"
#include "game/online/ServerData.h"
#include "game/shell/MyLog.h"
#include "game/shell/MyTimeUtils.h"

namespace {

// Starting at 1 keeps a real "no" distinct from 0, which SyncBuildData takes as a field the
// snapshot does not carry.
constexpr int kBuildFlagNo = 1;
constexpr int kBuildFlagYes = 2;

std::vector<int> ListOf(const int* values, int count) {
    return std::vector<int>(values, values + count);
}

bool ParseId(const std::string& text, int& id) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

}  // namespace

// Task counters come from the live `_taskVO`, so changes still waiting for SaveTaskVO's deferred
// write are included. The ad and share counters are not held by this class and are read from the
// preference store.
ServerData DataMgr::GetCurServerData() const {
    ServerData d;
    d.WatchAdSuccessCount = MyWxPrefs::WatchAdSuccessCount();
    d.DailyVideoOrShareTimeMs = MyWxPrefs::DailyVideoOrShareTimeMs();
    d.DailyVideoOrShareCount = MyWxPrefs::DailyVideoOrShareCount();
    d.Coin = GetCoin();
    d.Level = GetLevel();
    d.Sound = GetSound();
    d.Vibrate = GetVibrate();
    d.CarSkinLst = ListOf(_carUnlockArr.data(), kSkinCount);
    d.PersonSkinLst = ListOf(_personUnlockArr.data(), kSkinCount);
    d.ParticleSkinLst = ListOf(_particleUnlockArr.data(), kSkinCount);
    d.CarIndex = _carIndex;
    d.PersonIndex = _personIndex;
    d.ParticleIndex = _particleIndex;
    d.LastDailyTimeMs = _lastDailyTimeMs;
    d.TaskVo = _taskVO;
    d.TaskClaimStateLst = ListOf(_taskClaimState.data(), kTaskCount);
    d.CurGiftExp = _curGiftExp;
    d.GiftStateLst = ListOf(_giftStateArr.data(), kGiftCount);
    d.BuildSceneId = buildSceneId;
    d.BuildUsedValue = buildUsed ? kBuildFlagYes : kBuildFlagNo;
    d.BuildGuideValue = buildGuide ? kBuildFlagYes : kBuildFlagNo;
    d.BuildStateDict = SnapshotBuildStates();
    return d;
}

// Changes nothing and returns the first problem found. SyncServerData depends on these checks: its
// fixed-count copies and its skin choices do no checking of their own.
std::string DataMgr::CheckServerData(const ServerData& d) const {
    if (d.Coin < 0) return qe::Format("Coin {0} 小于 0", d.Coin);
    if (d.Level < 1) return qe::Format("Level {0} 小于 1", d.Level);
    struct Skin {
        const char* name;
        const std::vector<int>& list;
        const std::array<int, kSkinCount>& local;
        int index;
    };
    const Skin skins[] = {{"CarIndex", d.CarSkinLst, _carUnlockArr, d.CarIndex},
                          {"PersonIndex", d.PersonSkinLst, _personUnlockArr, d.PersonIndex},
                          {"ParticleIndex", d.ParticleSkinLst, _particleUnlockArr, d.ParticleIndex}};
    for (const Skin& s : skins) {
        if (s.index < 0 || s.index >= kSkinCount) return qe::Format("{0} {1} 超出范围", s.name, s.index);
        // A short list leaves the local array, so the choice must be unlocked in whichever array stays.
        bool replaced = s.list.size() >= size_t(kSkinCount);
        // With ten or more entries the snapshot's list decides. With four entries and an index of
        // 6 the local array is asked instead, which also avoids reading past the end of the short
        // list.
        int unlocked = replaced ? s.list[size_t(s.index)] : s.local[size_t(s.index)];
        if (unlocked <= 0) return qe::Format("{0} {1} 未解锁", s.name, s.index);
    }
    // The two lists are copied only when the snapshot's daily time is today; for another day
    // SyncServerData resets the tasks without reading them, so their length does not matter.
    if (MyTimeUtils::IsToday(d.LastDailyTimeMs)) {
        if (d.TaskClaimStateLst.size() < size_t(kTaskCount)) return "TaskClaimStateLst 元素不足";
        if (d.GiftStateLst.size() < size_t(kGiftCount)) return "GiftStateLst 元素不足";
    }
    if (d.BuildUsedValue < 0 || d.BuildUsedValue > kBuildFlagYes) return "BuildUsedValue 超出范围";
    if (d.BuildGuideValue < 0 || d.BuildGuideValue > kBuildFlagYes) return "BuildGuideValue 超出范围";
    // 0 means the city is not carried and is allowed through; SyncBuildData then keeps the current
    // one.
    if (d.BuildSceneId != 0 && !IsKnownBuildScene(d.BuildSceneId))
        return qe::Format("BuildSceneId {0} 不是已知的城市", d.BuildSceneId);
    // One bad key or state rejects the whole snapshot, whereas SyncBuildData on its own would skip
    // or zero just that entry.
    for (const auto& [key, state] : d.BuildStateDict) {
        int id = 0;
        if (!ParseId(key, id) || !IsKnownBuildId(id))
            return "BuildStateDict 的建筑 \"" + key + "\" 不在目录中";
        if (state < 0 || state > kMaxBuildState)
            return qe::Format("建筑 {0} 的状态 {1} 超出 0..3", key, state);
    }
    return {};
}

// Parsing and checking work on the local `d`, and the first setter runs only after both. The order
// matters because the steps below write one after another and nothing here rolls them back.
bool DataMgr::SyncServerData(const std::string& gameData) {
    ServerData d;
    std::string error;
    if (ServerData::FromJson(gameData, d, error)) error = CheckServerData(d);
    if (!error.empty()) {
        MyLog::Error("====>服务器数据未同步: " + error);
        return false;
    }

    if (MyTimeUtils::IsToday(d.DailyVideoOrShareTimeMs)) {
        MyWxPrefs::SetDailyVideoOrShareTimeMs(d.DailyVideoOrShareTimeMs);
        MyWxPrefs::SetDailyVideoOrShareCount(d.DailyVideoOrShareCount);
    } else {
        // A count from another day is worthless today, so it restarts at 0 under the present time
        // rather than keeping the old stamp.
        MyWxPrefs::SetDailyVideoOrShareTimeMs(MyTimeUtils::Now());
        MyWxPrefs::SetDailyVideoOrShareCount(0);
    }
    MyWxPrefs::SetWatchAdSuccessCount(d.WatchAdSuccessCount);
    SetCoin(d.Coin);
    SetLevel(d.Level);
    SetSound(d.Sound);
    SetVibrate(d.Vibrate);

    const std::pair<const std::vector<int>*, SkinType> lists[] = {{&d.CarSkinLst, SkinType::Car},
                                                                  {&d.PersonSkinLst, SkinType::Person},
                                                                  {&d.ParticleSkinLst, SkinType::Particle}};
    for (const auto& [list, type] : lists) {
        auto* arr = SkinArray(type);
        // Only the first ten entries are taken from a longer list, and a shorter one leaves the
        // local array whole instead of mixing the two. This is the same size rule CheckServerData
        // used to pick the array for its unlock test.
        if (list->size() >= arr->size()) std::copy_n(list->begin(), arr->size(), arr->begin());
        SaveArray(SkinKey(type), *arr);
    }
    SetCarIndex(d.CarIndex);
    SetPersonIndex(d.PersonIndex);
    SetParticleIndex(d.ParticleIndex);

    // Set before the branch because this day decides whether the snapshot's task progress is still
    // valid.
    _lastDailyTimeMs = d.LastDailyTimeMs;
    MyWxPrefs::SetLong("LastDailyTimeSign", _lastDailyTimeMs);
    if (MyTimeUtils::IsToday(_lastDailyTimeMs)) {
        _taskVO = d.TaskVo;
        // The counters go through the deferred write, while the claim states, gift experience and
        // gift boxes below are stored at once.
        SaveTaskVO();
        // Copies exactly `kTaskCount` entries with no look at the list's size; CheckServerData
        // refused a shorter list for a snapshot of today. The gift list below rests on the same
        // check.
        std::copy_n(d.TaskClaimStateLst.begin(), kTaskCount, _taskClaimState.begin());
        SaveArray("TaskClaimStateSign", _taskClaimState);
        _curGiftExp = d.CurGiftExp;
        MyWxPrefs::SetInt("TaskCurGiftExpSign", _curGiftExp);
        std::copy_n(d.GiftStateLst.begin(), kGiftCount, _giftStateArr.begin());
        SaveArray("TaskTotalGiftArraySign", _giftStateArr);
    } else {
        ResetTaskData();
    }
    ApplyBuildFields(d);
    return true;
}

// The snapshot was checked whole before it is applied, so every id and state here is a catalogue one.
void DataMgr::ApplyBuildFields(const ServerData& d) {
    SyncBuildData(d.BuildSceneId, d.BuildUsedValue, d.BuildGuideValue, d.BuildStateDict);
}
