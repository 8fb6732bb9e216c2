#pragma once
// The by-name front end of the resource catalogues; each scene's application object makes one.
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "game/resources/AssetRefMgrString.h"

class ResMgr {
public:
    /// A resident object template by name (null when the name's asset is no template). Throws for a name in
    /// no catalogue and for one not loaded yet.
    std::shared_ptr<const qe::TemplateAsset> Load(const std::string& name) const;
    /// A resident material by name, as Load.
    std::shared_ptr<const qe::MaterialAsset> LoadMat(const std::string& name) const;
    /// Any catalogued resource by name; `cb` may run inside the call. Throws for a name in no catalogue.
    void AsyncLoad(const std::string& name, AssetRefMgrString::Callback cb) const;

private:
    void AsyncLoadMat(const std::string& name, AssetRefMgrString::Callback cb) const {
        AsyncLoad(name, std::move(cb));
    }
    static AssetRefMgrString& Refs();
};
