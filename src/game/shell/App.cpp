/*
 * Runs the puzzle scene's start, serves level files and pars from caches keyed by file number, and
 * answers skin and task questions from the scene's lists. OnCreate publishes the statics, OnStart
 * runs the start steps in a fixed order, and OnDestroy lets the managers go. Player data is
 * borrowed from the persistent object, so the paths that need it do nothing or count as 0 while
 * that object is absent.
 */
#include "game/shell/App.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/data/DataMgr.h"
#include "game/data/MyWxPrefs.h"
#include "game/hud/PanelOpener.h"
#include "game/level/LevelPar.h"
#include "game/level/LevelSolution.h"
#include "game/platform/SoundMgr.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/GraphicsUtils.h"
#include "game/shell/MyObjectExt.h"

namespace {
constexpr int kNoTarget = 10000;
}

void App::OnCreate() {
    obj = &GetObject();
    place = GetObject().Find("3D/Place");
    instance = this;
    maxSkinLevel = INT_MIN;
    canToMove = true;
    LevelDataDic.clear();
    // A scene file fills only the two lists of the camera table.
    if (m_CameraParams._myDictionary.empty()) m_CameraParams.OnAfterDeserialize();
}

void App::OnStart() {
    if (DontDestroy::Instance && DontDestroy::Instance->m_CollectCameraParam &&
        sStartSteps.ensureCameraAdapter)
        sStartSteps.ensureCameraAdapter(*this);
    GetLevelPar(1);  // the par table is read here, not in the middle of a level
    GameInit();
    StartRoutine(OnlineTime());
    if (GraphicsUtils::ShouldAA())
        if (qe::Camera* main = qe::Camera::Main(GetWorld())) main->antiAliasing = true;
}

void App::OnDestroy() {
    // A later App may already have taken over the statics; clearing them here would take away its
    // managers.
    if (instance != this) return;
    instance = nullptr;
    obj = nullptr;
    place = nullptr;
    // Released in the reverse of the order in which GameInit runs the creating steps.
    sLevelMgr.reset();
    sUIMgr.reset();
    sResMgr.reset();
}

void App::GameInit() {
    // All three manager steps run before GameStart, so the home panel and the level open with the
    // managers already set up.
    for (auto* step : {&sStartSteps.createResMgr, &sStartSteps.createUIMgr, &sStartSteps.createLevelMgr})
        if (*step) (*step)(*this);
    GameStart();
}

void App::GameStart() {
    if (sStartSteps.openHomePanel) sStartSteps.openHomePanel(*this);
    // What became of a broken or unwritable store is told once, on the first screen that can show it.
    if (std::string notice = MyWxPrefs::TakeNotice(); !notice.empty()) PanelOpener::Tip(notice);
    if (sStartSteps.loadLevel) sStartSteps.loadLevel(*this);
    GetMaxSkinLevel();
}

::DataMgr* App::DataMgr() {
    return DontDestroy::Instance ? DontDestroy::Instance->GetDataMgr() : nullptr;
}

::SoundMgr* App::SoundMgr() {
    return ::SoundMgr::Instance;
}

// The wait comes first, so only full ticks count: after 150 seconds in the scene 120 have been
// added. Each tick is saved at once.
qe::Routine App::OnlineTime() {
    for (;;) {
        co_await qe::WaitSeconds(kOnlineTickSeconds);
        if (::DataMgr* data = DataMgr()) {
            data->GetTaskVO().onlineSeconds += int(kOnlineTickSeconds);
            data->SaveTaskVO();
        }
    }
}

int App::LevelFileNumber(int level) {
    if (level <= MaxLevel) return level;
    // The cycle past 500 is 499 files long. Level 501 leaves 1 and gives file 2, 998 leaves 498
    // and gives file 499, 999 leaves 0 and gives file 500, and 1000 starts again at file 2.
    int r = (level - MaxLevel) % (MaxLevel - 1);
    return r == 0 ? MaxLevel : r + 1;
}

// Cached by file number, so levels 2 and 501 share one entry. Map nodes do not move, so a returned
// pointer stays good while other levels are added, until the map is cleared or App goes. Failures
// are not cached: each further call tries the file again and logs again.
const LevelDataSO* App::GetLevelData(int level) {
    int n = LevelFileNumber(level);
    if (auto it = LevelDataDic.find(n); it != LevelDataDic.end()) return &it->second;
    std::string path = qe::Format("levels/lv_{0}", n);
    std::optional<std::string> text = MyObjectExt::SyncLoadText(*this, path);
    if (!text) {
        qe::Log::Error(qe::Format("level file {0} is missing", path));
        return nullptr;
    }
    try {
        return &LevelDataDic.emplace(n, LevelDataSO::FromJson(*text, path)).first->second;
    } catch (const LevelFileError& e) {
        qe::Log::Error(e.what());
        return nullptr;
    }
}

int App::GetLevelPar(int level) {
    if (!levelParRead) {
        // Set before the read, so a missing or malformed file is tried and logged once, after
        // which every level answers 0.
        levelParRead = true;
        std::optional<std::string> text = MyObjectExt::SyncLoadText(*this, LevelPar::kSolutionsFile);
        try {
            if (!text) throw std::runtime_error(qe::Format("{0} is missing", LevelPar::kSolutionsFile));
            for (const auto& [n, solution] : LevelSolution::LoadAll(*text, LevelPar::kSolutionsFile))
                LevelParDic[n] = int(solution.moves.size());
        } catch (const std::exception& e) {
            qe::Log::Error(qe::Format("no par for any level: {0}", e.what()));
        }
    }
    auto it = LevelParDic.find(LevelFileNumber(level));
    return it != LevelParDic.end() ? it->second : 0;
}

// The index given to `fn` is the position in the skin's own full list, not a count of level skins,
// because Unlock is called with it: if only cars 0 and 2 unlock by level, `fn` gets 0 and 2.
template <class Fn>
void App::ForEachLevelSkin(Fn fn) const {
    const std::pair<SkinType, const std::vector<SkinInfo>*> lists[] = {
        {SkinType::Particle, &m_Particles}, {SkinType::Car, &m_Cars}, {SkinType::Person, &m_Persons}};
    for (const auto& [kind, list] : lists)
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].unlockType == UnlockType::Level) fn(kind, (*list)[i], int(i));
}

// With skins at 5, 10 and 20, level 10 gives 20, or 10 with `bigAndSame`. `found` lets a real
// unlock level above 10000 still replace the starting value.
int App::GetTarget(float level, bool bigAndSame) const {
    int target = kNoTarget;
    bool found = false;
    ForEachLevelSkin([&](SkinType, const SkinInfo& s, int) {
        bool above = bigAndSame ? float(s.count) >= level : float(s.count) > level;
        if (above && (!found || s.count < target)) {
            target = s.count;
            found = true;
        }
    });
    return target;
}

// Only ever raises maxSkinLevel, so it relies on the INT_MIN set in OnCreate; without level skins
// the value stays INT_MIN.
void App::GetMaxSkinLevel() {
    ForEachLevelSkin(
        [this](SkinType, const SkinInfo& s, int) { maxSkinLevel = std::max(maxSkinLevel, s.count); });
}

void App::CheckAndUnLockLevelSome(int level) {
    ::DataMgr* data = DataMgr();
    if (!data) return;
    ForEachLevelSkin([&](SkinType kind, const SkinInfo& s, int index) {
        if (s.count <= level) data->Unlock(kind, index);
    });
}

std::vector<int> App::GetHaveTaskComplete() const {
    std::vector<int> done;
    for (const TaskSO& task : m_Tasks)
        if (GetTaskValue(task.id) >= task.total) done.push_back(task.id);
    return done;
}

int App::GetTaskValue(int id) const {
    ::DataMgr* data = DataMgr();
    if (!data) return 0;
    const TaskVO& vo = data->GetTaskVO();
    switch (id) {
        case 0:
            return vo.smallCar;
        case 1:
            return vo.midCar;
        case 2:
            return vo.bigCar;
        case 3:
            return vo.smallCar + vo.midCar + vo.bigCar;
        case 4:
            // Whole minutes, rounded down: 119 seconds give 1.
            return vo.onlineSeconds / 60;
        default:
            qe::Log::Error(qe::Format("error taskSO.id:{0}", id));
            return 0;
    }
}
