/*
 * Reads the catalogue texts when the component is created, then runs the start-up as a chain.
 * OnStart parses and starts LoadTemplateList; the last answer to its requests starts
 * LoadMainScene, which has car and terrain loaded before it calls StartLoadResQueue and changes
 * the scene. The queue half requests the priority names first and, after their last answer, the
 * whole queue list. A fault found in OnStart ends the chain before its first request.
 */
#include "game/resources/ResCache.h"

#include <memory>
#include <stdexcept>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/data/DataMgr.h"
#include "game/resources/AssetRefMgrString.h"
#include "game/resources/ManualCache.h"
#include "game/resources/ResCatalog.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/MyLog.h"
#include "game/shell/Promise.h"

void ResCache::OnCreate() {
    Instance = this;
    // Only a root object is handed over here. The component has to outlive the change to
    // kMainScene, because the queue list is still being requested behind it.
    if (!GetObject().Parent()) GetWorld().DontDestroyOnLoad(&GetObject());
    _resListText = ReadCatalogText(m_resListKey);
    _resQueueListText = ReadCatalogText(m_resQueueListKey);
    m_buildCatalogText = ReadCatalogText(m_buildCatalogKey);
    m_buildSceneAreaCatalogText = ReadCatalogText(m_buildSceneAreaCatalogKey);
}

void ResCache::OnDestroy() {
    // A newer ResCache may have taken Instance over in its own OnCreate; the old one's end must
    // not clear that.
    if (Instance == this) Instance = nullptr;
}

std::string ResCache::ReadCatalogText(const std::string& key) const {
    if (key.empty()) return {};
    qe::AssetLoader* loader = qe::AssetLoader::Current();
    std::optional<std::string> text = loader ? loader->ReadText(key) : std::nullopt;
    if (!text) {
        MyLog::Error("====> 资源目录 " + key + " 读取失败!");
        return {};
    }
    return *text;
}

void ResCache::OnStart() {
    // Without its catalogues the game cannot open the puzzle scene: the loading screen says why and
    // the start-up stops there, before any name is looked up in a list that did not read.
    try {
        m_dict = ResCatalog::Parse(_resListText, m_resListKey);
        // Parsed here only to find faults early: the result is dropped, and m_resQueueDict stays
        // empty until StartLoadResQueue parses the same text again.
        if (!m_resQueueListKey.empty()) ResCatalog::Parse(_resQueueListText, m_resQueueListKey);
    } catch (const ResCatalog::Error& e) {
        fault_ = e.what();
    }
    if (fault_.empty() && ManualCache::Instance) fault_ = ManualCache::Instance->CatalogFault();
    if (!fault_.empty()) {
        MyLog::Error("====> 游戏无法开始: " + fault_);
        return;
    }
    StartRoutine(LoadTemplateList());
    if (DataMgr* data = DontDestroy::Instance ? DontDestroy::Instance->GetDataMgr() : nullptr) {
        data->FixedDailyTaskData();
        data->FixedBuildData();
        data->GetAllBuildRealData();
    }
}

std::string ResCache::GetValue(const std::string& name) const {
    // The template list wins when both lists hold a name. Names of the queue list are found only
    // after StartLoadResQueue has filled m_resQueueDict; before that they throw like unknown ones.
    if (auto it = m_dict.find(name); it != m_dict.end()) return it->second;
    if (auto it = m_resQueueDict.find(name); it != m_resQueueDict.end()) return it->second;
    throw std::out_of_range("unknow key:" + name + "!");
}

qe::Routine ResCache::LoadTemplateList() {
    // Waiting a frame lets OnStart finish its DataMgr calls before the first request goes out.
    co_await qe::NextFrame();
    AssetRefMgrString* refs = AssetRefMgrString::Instance;
    const size_t total = m_dict.size();
    // Nothing to wait for: the start-up goes straight on rather than hanging on the loading screen.
    if (total == 0 || !refs) {
        if (!refs) MyLog::Error("====> 没有 AssetRefMgrString, 资源无法加载!");
        _percent = 1;
        StartRoutine(LoadMainScene());
        co_return;
    }
    // The counter is shared because the callbacks can outlive this routine. Each answer counts,
    // whatever asset it brings: with 4 entries _percent goes 0.25, 0.5, 0.75, 1, and the fourth
    // answer starts the main scene.
    auto complete = std::make_shared<size_t>(0);
    qe::Ref<ResCache> self(this);
    for (const auto& [name, key] : m_dict) {
        refs->GetRes(key, [self, complete, total](AssetRefMgrString::Asset) {
            if (!self) return;
            *complete += 1;
            self->_percent = float(*complete) / float(total);
            if (*complete == total) self->StartRoutine(self->LoadMainScene());
        });
    }
}

qe::Routine ResCache::LoadMainScene() {
    co_await qe::WaitSeconds(kMainSceneDelay);
    DataMgr* data = DontDestroy::Instance ? DontDestroy::Instance->GetDataMgr() : nullptr;
    ManualCache* manual = ManualCache::Instance;
    if (!data || !manual) {
        MyLog::Error("====> 缺少 DataMgr 或 ManualCache, 无法进入游戏!");
        co_return;
    }
    int carIndex = data->CarIndex();
    std::string type = data->GetTerrainType();
    qe::Ref<ResCache> self(this);
    Promise::All({Promise::Make([carIndex](Promise::Finish finish) {
                      if (ManualCache::Instance)
                          ManualCache::Instance->LoadCarRes(carIndex, std::move(finish));
                  }),
                  Promise::Make([type](Promise::Finish finish) {
                      if (ManualCache::Instance)
                          ManualCache::Instance->LoadTerrainScene(type, std::move(finish));
                  })},
                 [self] {
                     if (!self) return;
                     // Comes before LoadScene so that m_resQueueDict is filled, and GetValue knows
                     // the queue names, when the puzzle scene is asked for.
                     self->StartLoadResQueue();
                     self->GetWorld().LoadScene(kMainScene);
                 });
}

// Indices count from 0 and names from 1: level 1, person 0 and trail 2 give WinPanel, PackPerson1,
// PackEffect3 and the five common pieces. Level 2 with person 0 and trail 0 gives PackPerson1 and
// the five.
std::vector<std::string> ResCache::PriorityNames(int level, int personIndex, int particleIndex) {
    std::vector<std::string> names;
    if (level == 1) names.push_back("WinPanel");
    names.push_back(qe::Format("PackPerson{0}", personIndex + 1));
    if (particleIndex > 0) names.push_back(qe::Format("PackEffect{0}", particleIndex + 1));
    for (const char* n : {"ControlPole", "PackObstacle1", "PackObstacle2", "PackObstacle3", "PackParkSpace"})
        names.push_back(n);
    return names;
}

void ResCache::StartLoadResQueue() {
    try {
        m_resQueueDict = ResCatalog::Parse(_resQueueListText, m_resQueueListKey);
    } catch (const ResCatalog::Error& e) {
        MyLog::Error(e.what());
        return;
    }
    DataMgr* data = DontDestroy::Instance->GetDataMgr();
    std::vector<std::string> keys;
    for (const std::string& name :
         PriorityNames(data->GetLevel(), data->PersonIndex(), data->ParticleIndex())) {
        auto it = m_resQueueDict.find(name);
        if (it == m_resQueueDict.end()) {
            if (DontDestroy::bLogDebug) MyLog::Info("====> " + name + " 在不在 m_resQueueDict 中!");
            // A missing name is a packaging fault the content check catches; the rest still loads.
            MyLog::Error("unknow key:" + name + "!");
            continue;
        }
        keys.push_back(it->second);
    }
    StartRoutine(LoadResQueue(std::move(keys)));
}

// The keys are taken by value because the routine goes on after its caller has returned.
qe::Routine ResCache::LoadResQueue(std::vector<std::string> keys) {
    co_await qe::NextFrame();
    AssetRefMgrString* refs = AssetRefMgrString::Instance;
    if (!refs) co_return;
    if (keys.empty()) {
        LoadAllQueued();
        co_return;
    }
    auto left = std::make_shared<size_t>(keys.size());
    qe::Ref<ResCache> self(this);
    for (const std::string& key : keys) {
        refs->GetRes(key, [self, left](AssetRefMgrString::Asset) {
            // Counts down before self is tested, so the count stays right even if the component is
            // gone; only the answer that brings it to 0 requests the full list.
            if (--*left == 0 && self) self->LoadAllQueued();
        });
    }
}

void ResCache::LoadAllQueued() {
    AssetRefMgrString* refs = AssetRefMgrString::Instance;
    if (!refs) return;
    // Walks the whole queue list, so the priority names are requested a second time. Nothing waits
    // for these answers.
    for (const auto& [name, key] : m_resQueueDict) refs->GetRes(key, [](AssetRefMgrString::Asset) {});
}
