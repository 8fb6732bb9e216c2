// The city half of the player data: the two city catalogues, one stored state per building, the current
// city and the build button's check.
#include <charconv>

#include "engine/core/Log.h"
#include "game/city/BuildCatalog.h"
#include "game/data/DataMgr.h"
#include "game/data/MyWxPrefs.h"
#include "game/hud/HomePanel.h"
#include "game/resources/ResCache.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/MyLog.h"

namespace {

constexpr float kAreaHeight = 0.1f;
constexpr const char* kBuildSceneSign = "BuildSceneSign";

// An id of 12 gives "BuildHousesSign12". Loading and saving both build their key here, so changing
// the format would make stored states read as absent, which means 0.
std::string HouseKey(int id) {
    return DataMgr::kBuildHousesSign + std::to_string(id);
}

// The whole text must be a decimal number that fits an int: "12" passes, while "12a" fails because
// parsing stops before the end, and "" and "+5" fail as well.
bool ParseId(const std::string& text, int& id) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, id);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

// Clears all results of an earlier load first, so every exit leaves either a complete catalogue or
// an empty one, never a mixture.
void DataMgr::InitBuildData() {
    allBuildDataDic.clear();
    allAreaArrays.clear();
    buildCatalogError.clear();
    // Without catalogue texts (a bare data manager) there is simply no city.
    ResCache* res = ResCache::Instance;
    if (!res || (res->m_buildCatalogText.empty() && res->m_buildSceneAreaCatalogText.empty())) return;
    // Both catalogues go in together or not at all: buildings without their areas cannot be shown.
    try {
        BuildCatalog::Load(res->m_buildCatalogText, res->m_buildCatalogKey, res->m_buildSceneAreaCatalogText,
                           res->m_buildSceneAreaCatalogKey, allBuildDataDic, allAreaArrays);
    } catch (const BuildCatalog::Error& e) {
        // The stored states stay untouched, so a fixed catalogue brings the player's city back.
        buildCatalogError = e.what();
        MyLog::Error("====> 城市目录无法使用, 城市暂不开放: " + buildCatalogError);
        // The load writes straight into these two members, so anything it had filled in before
        // throwing has to go.
        allBuildDataDic.clear();
        allAreaArrays.clear();
    }
}

// The area catalogue is read with the buildings' (they are checked against each other).
void DataMgr::InitAreaData() {}

int DataMgr::ValidBuildState(int state, const std::string& key) {
    if (state >= 0 && state <= kMaxBuildState) return state;
    MyLog::Error(qe::Format("====> 建筑状态 \"{0}\" = {1} 不在 0..3 之内, 按 0 读取", key, state));
    return 0;
}

// Needs the catalogue loaded and `buildSceneId` already read. Every catalogue id gets an entry
// here, absent keys as 0, and IsBuildSceneComplete relies on that because it looks states up with
// `at`.
void DataMgr::GetSaveBuildState() {
    // Without a catalogue nothing is known about cities, and the stored one is kept.
    if (!allBuildDataDic.empty() && !IsKnownBuildScene(buildSceneId)) {
        MyLog::Error(
            qe::Format("====> \"{0}\" = {1} 不是目录中的城市, 按 1 读取", kBuildSceneSign, buildSceneId));
        // Corrected in memory only; the stored city stays as it was until ChooseBuildScene writes
        // a new one.
        buildSceneId = 1;
    }
    allBuildStateDic.clear();
    for (const auto& [id, data] : allBuildDataDic) {
        std::string key = HouseKey(id);
        allBuildStateDic[id] = ValidBuildState(MyWxPrefs::GetInt(key, 0), key);
    }
}

void DataMgr::GetAllBuildRealData() {
    // Sized by the number of buildings, not by the highest id. With ids 1, 2 and 5 there are three
    // slots: 1 and 2 fill the first two, the third stays 0 and 5 is skipped.
    allBuildStateArray.assign(allBuildDataDic.size(), 0);
    for (const auto& [id, state] : allBuildStateDic) {
        if (id < 1 || id > int(allBuildStateArray.size())) {
            if (DontDestroy::bLogDebug) MyLog::Error("=====> 数组越界......");
            continue;
        }
        allBuildStateArray[size_t(id - 1)] = state;
    }
}

void DataMgr::FixedBuildData() {
    for (const auto& [id, state] : allBuildStateDic)
        if (state > 0) {
            buildGuide = true;
            return;
        }
}

int DataMgr::GetBuildStateById(int id) const {
    auto it = allBuildStateDic.find(id);
    if (it == allBuildStateDic.end()) {
        MyLog::Error(qe::Format("====> 建筑 {0} 不在目录中", id));
        return -1;
    }
    return it->second;
}

const BuildData* DataMgr::GetBuildDataById(int id) const {
    auto it = allBuildDataDic.find(id);
    if (it == allBuildDataDic.end()) {
        MyLog::Error(qe::Format("====> 建筑 {0} 不在目录中", id));
        return nullptr;
    }
    return &it->second;
}

// Both checks come before the first change, so a refused call leaves the map, the array and the
// store agreeing with each other.
void DataMgr::SetBuildState(int id, int state) {
    if (!IsKnownBuildId(id)) {
        MyLog::Error(qe::Format("====> 建筑 {0} 不在目录中, 状态 {1} 未保存", id, state));
        return;
    }
    if (state < 0 || state > kMaxBuildState) {
        MyLog::Error(qe::Format("====> 建筑 {0} 的状态 {1} 不在 0..3 之内, 未保存", id, state));
        return;
    }
    allBuildStateDic[id] = state;
    // The array is empty until GetAllBuildRealData has filled it, which then picks up the new
    // state from the map. An id beyond its size lives in the map and the store alone.
    if (!allBuildStateArray.empty() && id <= int(allBuildStateArray.size()))
        allBuildStateArray[size_t(id - 1)] = state;
    MyWxPrefs::SetInt(HouseKey(id), state);
}

// The catalogue is a map keyed by id, so the list comes out in ascending id order, and
// CheckAllBuildList walks it in that order.
std::vector<int> DataMgr::GetSceneBuildList(int scene) const {
    std::vector<int> ids;
    for (const auto& [id, data] : allBuildDataDic)
        if (data.belong == scene) ids.push_back(id);
    return ids;
}

std::map<int, int> DataMgr::GetNowSceneIdAndArea() const {
    std::map<int, int> areas;
    for (const auto& [id, data] : allBuildDataDic)
        if (data.belong == buildSceneId) areas[id] = data.areaId;
    return areas;
}

qe::Vec3 DataMgr::GetAreaPos(int areaId) const {
    // The catalogue's centre is a point on the ground plane: its Y becomes the third coordinate,
    // and the fixed height takes the second.
    for (const AreaData& a : allAreaArrays)
        if (a.cityId == buildSceneId && a.areaId == areaId) return {a.centerPosX, kAreaHeight, a.centerPosY};
    MyLog::Error(qe::Format("场景:{0}  区域:{1}还未设置", buildSceneId, areaId));
    return {0, 0, 0};
}

bool DataMgr::CheckBuildFront(const std::set<int>& have, int id) const {
    const BuildData* data = GetBuildDataById(id);
    if (!data) return false;
    // A prerequisite of 0 stands for none and is skipped, so a list holding only zeros, or
    // nothing, is met at once.
    for (int need : data->needUnlockIds)
        if (need != 0 && !have.contains(need)) return false;
    return true;
}

// Walks the current city only: buildings of other cities cannot be reached from here.
void DataMgr::CheckAllBuildList() {
    if (!App::Instance()) return;
    HomePanel* home = HomePanel::Instance;
    if (!home) return;
    // Until GetAllBuildRealData has run, or when there is no catalogue, the array is empty and
    // control drops to the stop call at the end.
    if (!allBuildStateArray.empty()) {
        std::vector<int> list = GetSceneBuildList(buildSceneId);
        std::set<int> have{0};
        // Only complete buildings count as prerequisites; one at state 1 or 2 does not. Since the
        // list covers the current city alone, a prerequisite in another city is never met here.
        for (int id : list)
            if (allBuildStateDic[id] == kMaxBuildState) have.insert(id);
        const int level = GetLevel();
        const int coins = GetCoin();
        for (int id : list) {
            int state = allBuildStateDic[id];
            if (state == kMaxBuildState) continue;
            const BuildData& data = allBuildDataDic.at(id);
            // Buildings follow their level order, so the first one still out of reach ends the walk.
            if (state == 0 && data.needLevel >= level) break;
            // The current state indexes the price of the next step: a building at state 1 costs
            // `cost[1]` to reach 2. Complete buildings were skipped above, so the index stays
            // within 0..2. One affordable building is enough to settle the answer.
            if (CheckBuildFront(have, id) && data.cost[size_t(state)] <= coins) {
                home->CheckCoinEnoughUpBuild();
                return;
            }
        }
    }
    home->StopBuildBtnChange();
}

// Keys are text, so they sort as text: "10" comes before "2".
std::map<std::string, int> DataMgr::GetBuildStateDict() const {
    std::map<std::string, int> dict;
    for (const auto& [id, state] : allBuildStateDic) dict[std::to_string(id)] = state;
    return dict;
}

void DataMgr::SyncBuildData(int buildSceneIdValue, int buildUsedValue, int buildGuideValue,
                            const std::map<std::string, int>& buildStateDict) {
    if (buildSceneIdValue != 0) {
        if (IsKnownBuildScene(buildSceneIdValue))
            buildSceneId = buildSceneIdValue;
        else
            MyLog::Error(qe::Format("====> 服务器数据的城市 {0} 不在目录中, 未采用", buildSceneIdValue));
    }
    // The flags travel as 1 for no and 2 for yes, which leaves 0 free to mean "not carried" and
    // keep the local value.
    if (buildUsedValue != 0) buildUsed = buildUsedValue == 2;
    if (buildGuideValue != 0) buildGuide = buildGuideValue == 2;
    for (const auto& [key, state] : buildStateDict) {
        int id = 0;
        if (!ParseId(key, id) || !IsKnownBuildId(id)) {
            MyLog::Error("====> 服务器数据的建筑 \"" + key + "\" 不在目录中, 未采用");
            continue;
        }
        // An out-of-range state has become 0 by the time SetBuildState sees it, so it is stored as
        // 0 and not refused.
        SetBuildState(id, ValidBuildState(state, kBuildHousesSign + key));
    }
}

bool DataMgr::IsKnownBuildScene(int sceneId) const {
    // Without a catalogue the only city known is the one the player is in.
    if (allBuildDataDic.empty()) return sceneId == buildSceneId;
    for (const auto& [id, data] : allBuildDataDic)
        if (data.belong == sceneId) return true;
    return false;
}

// The empty-list test is needed because the loop would otherwise find nothing unfinished and
// report an unknown city as complete.
bool DataMgr::IsBuildSceneComplete(int sceneId) const {
    std::vector<int> list = GetSceneBuildList(sceneId);
    if (list.empty()) return false;
    for (int id : list)
        if (allBuildStateDic.at(id) != kMaxBuildState) return false;
    return true;
}

// Earlier cities are found through the buildings' own city numbers, so gaps do not matter: with
// cities 1 and 3, choosing 3 asks only for 1. Without a catalogue the loop has nothing to check
// and only the current city passes.
bool DataMgr::CanChooseBuildScene(int sceneId) const {
    if (!IsKnownBuildScene(sceneId)) return false;
    for (const auto& [id, data] : allBuildDataDic)
        if (data.belong < sceneId && !IsBuildSceneComplete(data.belong)) return false;
    return true;
}

bool DataMgr::ChooseBuildScene(int sceneId) {
    if (!CanChooseBuildScene(sceneId)) return false;
    buildSceneId = sceneId;
    MyWxPrefs::SetInt(kBuildSceneSign, sceneId);
    return true;
}
