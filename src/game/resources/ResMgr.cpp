/*
 * Turns a resource name into a loader key through ResCache, then hands that key to
 * AssetRefMgrString, which returns the asset at once or through a callback. Both singletons must
 * exist before any call; a missing one raises std::logic_error here instead of a null dereference.
 */
#include "game/resources/ResMgr.h"

#include <stdexcept>

#include "game/resources/ResCache.h"

AssetRefMgrString& ResMgr::Refs() {
    if (!AssetRefMgrString::Instance) throw std::logic_error("AssetRefMgrString is not running");
    return *AssetRefMgrString::Instance;
}

static std::string KeyOf(const std::string& name) {
    if (!ResCache::Instance) throw std::logic_error("ResCache is not running");
    return ResCache::Instance->GetValue(name);
}

std::shared_ptr<const qe::TemplateAsset> ResMgr::Load(const std::string& name) const {
    return Refs().SyncGetRes<qe::TemplateAsset>(KeyOf(name));
}

std::shared_ptr<const qe::MaterialAsset> ResMgr::LoadMat(const std::string& name) const {
    return Refs().SyncGetRes<qe::MaterialAsset>(KeyOf(name));
}

void ResMgr::AsyncLoad(const std::string& name, AssetRefMgrString::Callback cb) const {
    Refs().GetRes(KeyOf(name), std::move(cb));
}
