/*
 * Builds one city and keeps the registry through which panels reach its buildings. Init records
 * the finished ids in haveSets first, then creates the building objects, while ground and
 * environment load on their own. haveSets answers prerequisite checks and areaIdsDic the questions
 * about areas. Hooks carry requests out to the scene, and they must be set before Init for its
 * closing camera move to take effect. This class's own load callbacks may run after the manager is
 * gone, so they test handles or the shared alive_ flag first.
 */
#include "game/city/BuildMgr.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/city/BuildItem.h"
#include "game/city/BuildUpPanel.h"
#include "game/data/DataMgr.h"
#include "game/hud/PanelOpener.h"
#include "game/meta/AddCoinPanel.h"
#include "game/resources/ManualCache.h"
#include "game/resources/ResCache.h"
#include "game/resources/ResMgr.h"
#include "game/shell/MyLog.h"
#include "game/ui/UIMgr.h"

namespace {
constexpr float kBuildHeight = 0.1f;
}

BuildMgr::BuildMgr(Scene scene, DataMgr& data) : scene_(scene), data_(data), place_(scene.place) {
    allOffsetUpSign = {qe::Vec2{-125, 82}, qe::Vec2{-298, 40}, qe::Vec2{-297, 177}, qe::Vec2{-180, 220}};
    nowSelectBuildScene = data.GetBuildSceneId();
    // Id 0 is no building; with it in the set CheckHaveSets(0) holds, so a prerequisite of 0
    // counts as met.
    haveSets.insert(0);
    current = this;
    // A coin-shop payout in the city changes what every plot can afford.
    AddCoinPanel::sCoinInsteadSign = [] {
        // Goes through `current`, not a captured `this`, so a payout with no city open does
        // nothing.
        if (current) current->CoinInsteadSign();
    };
}

BuildMgr::~BuildMgr() {
    *alive_ = false;
    // A later manager may have replaced this one; its pointer and payout callback must then stay
    // in place.
    if (current == this) {
        current = nullptr;
        AddCoinPanel::sCoinInsteadSign = {};
    }
}

void BuildMgr::Init() {
    qe::Object* place = place_.Get();
    if (!place) {
        MyLog::Error("====> 城市没有放置节点, 建筑无法生成");
        return;
    }
    CreateGround();
    std::vector<int> list = data_.GetSceneBuildList(nowSelectBuildScene);
    areaIdsDic = data_.GetNowSceneIdAndArea();
    // Before any building object exists, so that every one sees the full set.
    for (int id : list)
        if (data_.GetBuildStateById(id) == DataMgr::kMaxBuildState) haveSets.insert(id);

    qe::Object* par = place->CreateChild("AllBuildPar");
    allBuildPar_ = par;
    qe::Ref<qe::Object> parRef(par);
    AsyncLoad("CitySceneEnv" + std::to_string(nowSelectBuildScene),
              [parRef](AssetRefMgrString::Asset asset) { Place(asset, parRef.Get()); });

    for (int id : list) {
        qe::Object* o = par->CreateChild("BuildPar" + std::to_string(id));
        auto* item = o->AddComponent<BuildItem>();
        // The manager is set and the item registered before SetIdThenProduce, so whatever runs
        // from there can already find both.
        item->SetMgr(this);
        nowBuildUseObjDic[id] = item;
        item->SetIdThenProduce(id);
    }
    GetNextUnlockBuildId();
}

void BuildMgr::CreateGround() {
    qe::Ref<qe::Object> placeRef = place_;
    AsyncLoad("BuildInScene" + std::to_string(nowSelectBuildScene),
              [placeRef](AssetRefMgrString::Asset asset) { Place(asset, placeRef.Get()); });
}

qe::Object* BuildMgr::Place(const AssetRefMgrString::Asset& asset, qe::Object* parent) {
    auto tpl = std::dynamic_pointer_cast<const qe::TemplateAsset>(asset);
    if (!parent || !tpl || !tpl->root || !parent->GetWorld()) return nullptr;
    qe::Object* o = parent->GetWorld()->Instantiate(*tpl->root, parent);
    o->transform().SetLocalPosition({0, 0, 0});
    o->transform().SetLocalRotation(qe::Quat(1, 0, 0, 0));
    o->transform().SetLocalScale({1, 1, 1});
    return o;
}

// Scans this city's own list, so it holds for cities whose ids do not start at 1.
void BuildMgr::GetNextUnlockBuildId() {
    std::vector<int> list = data_.GetSceneBuildList(nowSelectBuildScene);
    if (list.empty()) return;
    // The first id is the fallback when no building qualifies. With ids 11, 12, 13 in states
    // kMaxBuildState, -1 and 0, the finished and the negative one are skipped and the camera goes
    // to 13.
    int next = list.front();
    for (int id : list) {
        int s = data_.GetBuildStateById(id);
        if (s >= 0 && s < DataMgr::kMaxBuildState) {
            next = id;
            break;
        }
    }
    MoveTo(BuildPosition(next));
}

qe::Vec3 BuildMgr::BuildPosition(int id) const {
    const BuildData* d = data_.GetBuildDataById(id);
    // The record's buildPosY is used as z: (12, 30) becomes (12, 0.1, 30). An unknown id gives the
    // origin.
    return d ? qe::Vec3{d->buildPosX, kBuildHeight, d->buildPosY} : qe::Vec3{0, 0, 0};
}

void BuildMgr::RefreshBuildItemForState(int id, int state) {
    if (BuildItem* item = GetBuildItem(id)) item->SetNewState(state);
}

void BuildMgr::RefreshBuildItemForUp() {
    int first = 0;
    for (auto& [id, ref] : nowBuildUseObjDic) {
        BuildItem* item = ref.Get();
        // The check comes before `first == 0` so that it runs for every live item; the other way
        // round, unlocking would stop after one success. The map is sorted, so `first` ends as the
        // lowest id that succeeded, with 0 meaning none.
        if (item && item->SingleCheckFrontId() && first == 0) first = id;
    }
    if (first != 0) MoveTo(BuildPosition(first));
}

void BuildMgr::CoinInsteadSign(int exceptId) {
    for (auto& [id, ref] : nowBuildUseObjDic)
        if (BuildItem* item = ref.Get(); item && id != exceptId && !haveSets.contains(id))
            item->RefreshUpSignState();
}

bool BuildMgr::OpenUpPanel(int id, std::function<void(BuildUpPanel&)> opened) {
    // The flag covers the time between the request and the panel's arrival, when Instance may
    // still be null; without it two quick taps could load two panels.
    if (upPanelLoading_ || BuildUpPanel::Instance || !scene_.uiMgr) return false;
    if (!ResCache::Instance || !ResCache::Instance->Contains(BuildItem::kUpPanel)) {
        MyLog::Error(std::string("====> 资源 ") + BuildItem::kUpPanel + " 不在资源目录中, 未加载");
        return false;
    }
    upPanelLoading_ = true;
    // The callback owns a share of this flag: the destructor writes false to it, and the callback
    // tests it before touching a member.
    std::shared_ptr<bool> alive = alive_;
    scene_.uiMgr->AsyncLoadUIRes(
        BuildItem::kUpPanel, UIType::Panel, [this, alive, id, opened](qe::Object* o) {
            if (!o) return;
            auto* panel = o->GetComponent<BuildUpPanel>();
            // A panel that arrives after the city closed, or beside an open one, is not shown.
            if (!*alive || !panel || (BuildUpPanel::Instance && BuildUpPanel::Instance != panel)) {
                if (*alive) upPanelLoading_ = false;
                if (o->GetWorld()) o->GetWorld()->Destroy(o);
                return;
            }
            upPanelLoading_ = false;
            PanelOpener::Stretch(o);
            // The panel gets its building before `opened` sees it, so the caller can work with a
            // filled panel.
            panel->SetData(id);
            if (opened) opened(*panel);
        });
    return true;
}

qe::Vec2 BuildMgr::GetOffSet(int type) const {
    // Type 3 reads entry 2, {-297, 177}; types 0 and 5 both fall back to {-125, 82}.
    if (type < 1 || type > int(allOffsetUpSign.size())) return allOffsetUpSign[0];
    return allOffsetUpSign[size_t(type - 1)];
}

BuildItem* BuildMgr::GetBuildItem(int id) const {
    auto it = nowBuildUseObjDic.find(id);
    return it == nowBuildUseObjDic.end() ? nullptr : it->second.Get();
}

// Looks only at the other buildings, so the answer is the same whether or not the state of `id` is
// saved yet. An area with a single building counts as complete; an id outside this city gives
// false.
bool BuildMgr::CheckSelfAreaFinalUnlock(int id) const {
    auto self = areaIdsDic.find(id);
    if (self == areaIdsDic.end()) return false;
    for (const auto& [other, area] : areaIdsDic)
        if (other != id && area == self->second && data_.GetBuildStateById(other) != DataMgr::kMaxBuildState)
            return false;
    return true;
}

std::deque<BuildItem*> BuildMgr::AreaOtherScaleChange(int id) const {
    std::deque<BuildItem*> items;
    auto self = areaIdsDic.find(id);
    if (self == areaIdsDic.end()) return items;
    // Walking the map gives ascending ids, which becomes the bounce order of the parade; buildings
    // whose object is gone are left out.
    for (const auto& [other, area] : areaIdsDic)
        if (other != id && area == self->second)
            if (BuildItem* item = GetBuildItem(other)) items.push_back(item);
    return items;
}

void BuildMgr::AsyncLoad(const std::string& name, AssetRefMgrString::Callback cb) const {
    if (!scene_.resMgr || !ResCache::Instance || !ResCache::Instance->Contains(name)) {
        MyLog::Error("====> 资源 " + name + " 不在资源目录中, 未加载");
        return;
    }
    scene_.resMgr->AsyncLoad(name, std::move(cb));
}

void BuildMgr::LoadBuildCity(const std::string& name, AssetRefMgrString::Callback cb) const {
    ManualCache* manual = ManualCache::Instance;
    if (!manual || !manual->Contains(name)) {
        MyLog::Error("====> 资源 " + name + " 不在手动资源目录中, 未加载");
        return;
    }
    manual->LoadBuildCity(name, std::move(cb));
}

void BuildMgr::MoveTo(qe::Vec3 point) const {
    if (hooks.moveTo) hooks.moveTo(point);
}

void BuildMgr::SetControl(bool on) const {
    if (hooks.setControl) hooks.setControl(on);
}

void BuildMgr::CutRibbon(int id) const {
    if (hooks.cutRibbon) hooks.cutRibbon(id);
}
