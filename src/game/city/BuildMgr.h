#pragma once
// The city of one visit of the city scene: makes the current city's building objects under the placement
// root and answers what they and the panels ask (prerequisites met, area complete, next building to show,
// where the upgrade sign sits). The scene's application object makes it and calls Init.
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/resources/AssetRefMgrString.h"

class BuildItem;
class BuildUpPanel;
class DataMgr;
class ResMgr;
class UIMgr;

class BuildMgr {
public:
    /// Where the city's objects go and what they load with; all belong to the city scene.
    struct Scene {
        qe::Object* place = nullptr;  ///< the placement root
        ResMgr* resMgr = nullptr;
        UIMgr* uiMgr = nullptr;
    };
    /// What the city scene does for the buildings and the upgrade panel; each runs only when set.
    struct SceneHooks {
        std::function<void(qe::Vec3)> moveTo;   ///< fly the camera focus to a point under the placement root
        std::function<void(bool)> setControl;   ///< camera gestures on / off
        std::function<void(int id)> cutRibbon;  ///< the ribbon cutting of a completed building
    };

    BuildMgr(Scene scene, DataMgr& data);
    ~BuildMgr();
    BuildMgr(const BuildMgr&) = delete;
    BuildMgr& operator=(const BuildMgr&) = delete;

    /// The city manager of the open city scene, or null.
    static BuildMgr* Current() { return current; }

    int nowSelectBuildScene = 1;
    std::map<int, qe::Ref<BuildItem>> nowBuildUseObjDic;
    std::set<int> haveSets;
    std::map<int, int> areaIdsDic;
    std::array<qe::Vec2, 4> allOffsetUpSign{};
    SceneHooks hooks;

    /// Loads the ground and the environment, then makes every building object of the city.
    void Init();
    void AddUnlockId(int id) { haveSets.insert(id); }
    bool CheckHaveSets(int id) const { return haveSets.contains(id); }
    /// Moves the camera to the first building of the city still to raise (the first one when all are done).
    void GetNextUnlockBuildId();
    void RefreshBuildItemForState(int id, int state);
    /// Unlocks every locked building whose level and prerequisites are now met; the camera goes to the first.
    void RefreshBuildItemForUp();
    /// After the coins changed: the buildings still to finish, but `exceptId`, re-choose their affordable /
    /// not affordable signs.
    void CoinInsteadSign(int exceptId = 0);
    /// Opens the upgrade panel for building `id` and hands it to `opened`; nothing while one is open or
    /// loading. False when nothing opens.
    bool OpenUpPanel(int id, std::function<void(BuildUpPanel&)> opened = {});
    /// Upgrade-sign offset of footprint type 1..4 (type 1's for anything else).
    qe::Vec2 GetOffSet(int type) const;
    BuildItem* GetBuildItem(int id) const;
    /// Whether the area of building `id` is complete once `id` is.
    bool CheckSelfAreaFinalUnlock(int id) const;
    /// The other building objects of the area of `id`, in catalogue order.
    std::deque<BuildItem*> AreaOtherScaleChange(int id) const;

    // The scene services, for the building objects and the upgrade panel.
    DataMgr& Data() const { return data_; }
    ResMgr* GetResMgr() const { return scene_.resMgr; }
    UIMgr* GetUIMgr() const { return scene_.uiMgr; }
    qe::Object* AllBuildPar() const { return allBuildPar_.Get(); }
    /// Loads a catalogued resource by name through the scene's resource manager; a name no catalogue holds
    /// is logged and never answered.
    void AsyncLoad(const std::string& name, AssetRefMgrString::Callback cb) const;
    /// Loads a stage model through the city-resource loader, which lets it go when the city closes.
    void LoadBuildCity(const std::string& name, AssetRefMgrString::Callback cb) const;
    void MoveTo(qe::Vec3 point) const;
    void SetControl(bool on) const;
    void CutRibbon(int id) const;

private:
    void CreateGround();
    /// A new instance of a loaded template under `parent` at local zero, scale 1, no rotation; null when the
    /// asset is no template or the parent is gone.
    static qe::Object* Place(const AssetRefMgrString::Asset& asset, qe::Object* parent);
    qe::Vec3 BuildPosition(int id) const;

    static inline BuildMgr* current = nullptr;
    bool upPanelLoading_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Scene scene_;
    DataMgr& data_;
    qe::Ref<qe::Object> place_;
    qe::Ref<qe::Object> allBuildPar_;
};
