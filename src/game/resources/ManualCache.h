#pragma once
// The manual list: resources swapped by hand. The selected car skin's templates and materials and the
// current terrain set are kept resident one set at a time (the old set goes once the new one is in);
// city stage models are kept until the player leaves the city.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "game/resources/AssetRefMgrString.h"

class ManualCache : public qe::Component {
public:
    static inline ManualCache* Instance = nullptr;

    /// Scene setting: the loader key of the manual list.
    std::string m_manualListKey;

    /// The ten names of car skin `carIndex` (0-based): three car templates, then seven materials.
    static std::vector<std::string> GetCarResKeys(int carIndex);
    /// The ten names of terrain set `type` ("City", "Beach", "Ice").
    static std::vector<std::string> GetTerrainSceneRes(const std::string& type);

    /// Makes car skin `carIndex` resident, calls `cb`, then lets the previous skin go.
    void LoadCarRes(int carIndex, std::function<void()> cb);
    /// Makes terrain set `type` resident, calls `cb`, then lets the previous set go.
    void LoadTerrainScene(const std::string& type, std::function<void()> cb);
    std::shared_ptr<const qe::TemplateAsset> SyncGet(const std::string& name) const;
    std::shared_ptr<const qe::MaterialAsset> SyncGetMat(const std::string& name) const;
    /// A city resource, remembered so that ReleaseBuildCityRes lets it go.
    void LoadBuildCity(const std::string& name, AssetRefMgrString::Callback cb);
    void ReleaseBuildCityRes();

    bool Contains(const std::string& name) const { return m_dict.contains(name); }
    /// The key of a manual-list name, or "" for a name not in the list.
    std::string KeyOf(const std::string& name) const {
        auto it = m_dict.find(name);
        return it == m_dict.end() ? std::string() : it->second;
    }
    /// What is wrong with the list, when it did not read; empty when it did.
    const std::string& CatalogFault() const { return fault_; }
    int CurLoadedCarIndex() const { return _curLoadedCarIndex; }
    const std::string& CurSceneType() const { return _curSceneType; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    /// The key of a manual-list name; throws std::out_of_range for a name not in the list.
    std::string GetResKey(const std::string& name) const;
    /// Loads every name, then calls `done`.
    void LoadAll(const std::vector<std::string>& names, std::function<void()> done);
    void ReleaseAll(const std::vector<std::string>& names);

    int _curLoadedCarIndex = -1;
    int _oldLoadedCarIndex = -1;
    std::string _curSceneType;
    std::string _oldSceneType;
    std::map<std::string, std::string> m_dict;
    std::string fault_;
    std::set<std::string> _buildKeys;
};
