#include "game/shell/App.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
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
}

void App::OnStart() {
    if (DontDestroy::Instance && DontDestroy::Instance->m_CollectCameraParam && sStartSteps.ensureCameraAdapter)
        sStartSteps.ensureCameraAdapter(*this);
    GameInit();
    if (GraphicsUtils::ShouldAA())
        if (qe::Camera* main = qe::Camera::Main(GetWorld())) main->antiAliasing = true;
}

void App::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    obj = nullptr;
    place = nullptr;
}

void App::GameInit() {
    for (auto* step : {&sStartSteps.createResMgr, &sStartSteps.createUIMgr, &sStartSteps.createLevelMgr})
        if (*step) (*step)(*this);
    GameStart();
}

void App::GameStart() {
    if (sStartSteps.openHomePanel) sStartSteps.openHomePanel(*this);
    if (sStartSteps.loadLevel) sStartSteps.loadLevel(*this);
    GetMaxSkinLevel();
}

int App::LevelFileNumber(int level) {
    if (level <= MaxLevel) return level;
    int r = (level - MaxLevel) % (MaxLevel - 1);
    return r == 0 ? MaxLevel : r + 1;
}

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

template <class Fn>
void App::ForEachLevelSkin(Fn fn) const {
    for (const auto* list : {&m_Particles, &m_Cars, &m_Persons})
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].unlockType == UnlockType::Level) fn((*list)[i], int(i));
}

int App::GetTarget(float level, bool bigAndSame) const {
    int target = kNoTarget;
    bool found = false;
    ForEachLevelSkin([&](const SkinInfo& s, int) {
        bool above = bigAndSame ? float(s.count) >= level : float(s.count) > level;
        if (above && (!found || s.count < target)) {
            target = s.count;
            found = true;
        }
    });
    return target;
}

void App::GetMaxSkinLevel() {
    ForEachLevelSkin([this](const SkinInfo& s, int) { maxSkinLevel = std::max(maxSkinLevel, s.count); });
}
