#pragma once
// Loads assets by loader key and keeps each one alive under its key until released. Requests for a key
// that is still loading wait for that one load; requests for a resident key are answered inside the call.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Component.h"

class AssetRefMgrString : public qe::Component {
public:
    using Asset = std::shared_ptr<const qe::Asset>;
    using Callback = std::function<void(Asset)>;

    static inline AssetRefMgrString* Instance = nullptr;

    /// `cb` gets the asset (null when the load failed); it runs before GetRes returns when the key is
    /// resident.
    void GetRes(const std::string& resKey, Callback cb);
    /// The resident asset of `resKey` as a T, or null when it is no T. A key not loaded yet logs an error and
    /// throws std::runtime_error.
    template <class T>
    std::shared_ptr<const T> SyncGetRes(const std::string& resKey) const {
        return std::dynamic_pointer_cast<const T>(SyncGetAsset(resKey));
    }
    /// Lets go of a resident key and drops the callbacks still waiting for it; a load in flight is let go
    /// of as soon as it completes, unless the key is asked for again before then.
    void Release(const std::string& resKey);
    /// A sprite load of its own: not shared with GetRes, never released.
    void GetSprite(const std::string& key, std::function<void(std::shared_ptr<const qe::SpriteAsset>)> cb);

    bool IsLiving(const std::string& resKey) const { return m_LivingResDict.contains(resKey); }
    bool IsLoading(const std::string& resKey) const { return m_LoadingHandles.contains(resKey); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    Asset SyncGetAsset(const std::string& resKey) const;
    void Load(const std::string& resKey);
    void Completed(const std::string& resKey, const qe::AssetHandle& handle);
    qe::AssetLoader* Loader() const;

    std::map<std::string, qe::AssetHandle> m_LivingResDict;
    std::map<std::string, qe::AssetHandle> m_LoadingHandles;
    std::map<std::string, std::deque<Callback>> m_QueuedRequests;
    std::set<std::string> m_ReleaseOnArrival;
};
