/*
 * Translates resource names into loader keys through a parsed list and swaps whole sets of them in
 * and out. OnCreate fills the dictionary that the lookups and loads below depend on. Loading a car
 * skin or terrain set goes through LoadAll, which counts the answers from AssetRefMgrString and
 * then runs one completion step: record the new set, call the caller, release the old one. City
 * resources follow a simpler path, with their names collected until they are released together.
 */
#include "game/resources/ManualCache.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/resources/ResCatalog.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/MyLog.h"

void ManualCache::OnCreate() {
    Instance = this;
    if (!GetObject().Parent()) GetWorld().DontDestroyOnLoad(&GetObject());
    if (m_manualListKey.empty()) return;
    qe::AssetLoader* loader = qe::AssetLoader::Current();
    std::optional<std::string> text = loader ? loader->ReadText(m_manualListKey) : std::nullopt;
    if (!text) {
        fault_ = m_manualListKey + ": cannot be read";
        MyLog::Error("====> 资源目录 " + m_manualListKey + " 读取失败!");
        return;
    }
    // A list that does not parse is logged and kept in fault_; the exception does not leave
    // OnCreate, and m_dict stays empty.
    try {
        m_dict = ResCatalog::Parse(*text, m_manualListKey);
    } catch (const ResCatalog::Error& e) {
        fault_ = e.what();
        MyLog::Error(e.what());
    }
}

void ManualCache::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::vector<std::string> ManualCache::GetCarResKeys(int carIndex) {
    // Names count skins from 1. Index 0 gives PackBigCar1, PackMidCar1, PackSmallCar1, Car1_0 to
    // Car1_6 and then the shared CarSafe_0 to CarSafe_6.
    int n = carIndex + 1;
    std::vector<std::string> names;
    for (const char* pattern : {"PackBigCar{0}", "PackMidCar{0}", "PackSmallCar{0}"})
        names.push_back(qe::Format(pattern, n));
    for (int i = 0; i < 7; ++i) names.push_back(qe::Format("Car{0}_{1}", n, i));
    // The colour-blind palette serves every skin, so a switch in the settings needs no load.
    for (int i = 0; i < 7; ++i) names.push_back(qe::Format("CarSafe_{0}", i));
    return names;
}

std::vector<std::string> ManualCache::GetTerrainSceneRes(const std::string& type) {
    std::vector<std::string> names;
    for (const char* part : {"PackRoadBendLeftDown", "PackRoadBendRightDown", "PackRoadBendRightTop",
                             "PackRoadStraightHor", "PackRoadStraightVer", "Down", "Left", "Top", "Ground"})
        names.push_back(type + part);
    // Here the type sits inside the name: "City" gives CityGround above but PackCityParkGround
    // here.
    names.push_back("Pack" + type + "ParkGround");
    return names;
}

std::string ManualCache::GetResKey(const std::string& name) const {
    auto it = m_dict.find(name);
    if (it == m_dict.end()) {
        if (DontDestroy::bUIDebug) MyLog::Error("====> 资源名字 " + name + " 错误!");
        throw std::out_of_range("unknow key:" + name + "!");
    }
    return it->second;
}

void ManualCache::LoadAll(const std::vector<std::string>& names, std::function<void()> done) {
    std::vector<std::string> keys;
    for (const std::string& name : names) {
        // A name missing from the list is a packaging fault the content check reports; the swap goes on
        // without it.
        if (auto it = m_dict.find(name); it != m_dict.end())
            keys.push_back(it->second);
        else if (DontDestroy::bUIDebug)
            MyLog::Error("====> 资源名字 " + name + " 错误!");
        else
            MyLog::Error("unknow key:" + name + "!");
    }
    // With no key there is no answer to count down, so `done` has to be called directly.
    if (keys.empty()) {
        done();
        return;
    }
    // Starts at the full count because GetRes can answer inside the call. With three keys and the
    // first one resident, the count goes from 3 to 2 at once and `done` still waits for the other
    // two. A failed load answers as well, so it does not hold up the rest.
    auto left = std::make_shared<size_t>(keys.size());
    auto finish = std::make_shared<std::function<void()>>(std::move(done));
    for (const std::string& key : keys) {
        AssetRefMgrString::Instance->GetRes(key, [left, finish](AssetRefMgrString::Asset) {
            if (--*left == 0) (*finish)();
        });
    }
}

void ManualCache::ReleaseAll(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (auto it = m_dict.find(name); it != m_dict.end()) AssetRefMgrString::Instance->Release(it->second);
}

void ManualCache::LoadCarRes(int carIndex, std::function<void()> cb) {
    // Going from skin 0 to skin 2 notes 0 here, loads the names of skin 3, sets the current index
    // to 2, runs `cb` and then releases the names of skin 1 except the shared ones. On the first
    // load the old index is -1 and nothing is released.
    _oldLoadedCarIndex = _curLoadedCarIndex;
    qe::Ref<ManualCache> self(this);
    LoadAll(GetCarResKeys(carIndex), [self, carIndex, cb = std::move(cb)] {
        if (!self) return;
        self->_curLoadedCarIndex = carIndex;
        if (cb) cb();
        // Checked again because `cb` may have destroyed this component. The old set goes only
        // after `cb`, which gives the caller the chance to move over to the new one.
        if (self && self->_oldLoadedCarIndex >= 0 && self->_oldLoadedCarIndex != self->_curLoadedCarIndex) {
            // What both sets share (the colour-blind paints) stays.
            std::vector<std::string> old = GetCarResKeys(self->_oldLoadedCarIndex);
            std::vector<std::string> kept = GetCarResKeys(self->_curLoadedCarIndex);
            std::erase_if(old,
                          [&](const std::string& n) { return std::ranges::find(kept, n) != kept.end(); });
            self->ReleaseAll(old);
            self->_oldLoadedCarIndex = -1;
        }
    });
}

void ManualCache::LoadTerrainScene(const std::string& type, std::function<void()> cb) {
    _oldSceneType = _curSceneType;
    qe::Ref<ManualCache> self(this);
    LoadAll(GetTerrainSceneRes(type), [self, type, cb = std::move(cb)] {
        if (!self) return;
        self->_curSceneType = type;
        if (cb) cb();
        if (self && !self->_oldSceneType.empty() && self->_oldSceneType != self->_curSceneType) {
            // No filter for shared names is needed as with the cars: each terrain name contains
            // its type.
            self->ReleaseAll(GetTerrainSceneRes(self->_oldSceneType));
            self->_oldSceneType.clear();
        }
    });
}

// Needs a finished load of the name. An unknown name throws std::out_of_range, a name not resident
// throws std::runtime_error, and an asset of another type gives null.
std::shared_ptr<const qe::TemplateAsset> ManualCache::SyncGet(const std::string& name) const {
    return AssetRefMgrString::Instance->SyncGetRes<qe::TemplateAsset>(GetResKey(name));
}

std::shared_ptr<const qe::MaterialAsset> ManualCache::SyncGetMat(const std::string& name) const {
    return AssetRefMgrString::Instance->SyncGetRes<qe::MaterialAsset>(GetResKey(name));
}

void ManualCache::LoadBuildCity(const std::string& name, AssetRefMgrString::Callback cb) {
    _buildKeys.insert(name);
    AssetRefMgrString::Instance->GetRes(GetResKey(name), std::move(cb));
}

void ManualCache::ReleaseBuildCityRes() {
    for (const std::string& name : _buildKeys) AssetRefMgrString::Instance->Release(GetResKey(name));
    _buildKeys.clear();
}
