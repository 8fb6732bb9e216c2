/*
 * Keeps loaded assets in a map by key and lets requests for a key in flight share one load. GetRes
 * answers from the map or queues the callback and starts a load; Completed moves the key from
 * loading to resident and answers the queue. Release undoes either state, leaving a mark for a
 * load it cannot stop.
 */
#include "game/resources/AssetRefMgrString.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/shell/MyLog.h"

void AssetRefMgrString::OnCreate() {
    Instance = this;
    if (!GetObject().Parent()) GetWorld().DontDestroyOnLoad(&GetObject());
}

void AssetRefMgrString::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

qe::AssetLoader* AssetRefMgrString::Loader() const {
    return qe::AssetLoader::Current();
}

void AssetRefMgrString::GetRes(const std::string& resKey, Callback cb) {
    if (auto it = m_LivingResDict.find(resKey); it != m_LivingResDict.end()) {
        cb(it->second.Result());
        return;
    }
    // Queued before the load starts, because Completed answers only what it finds in the queue.
    m_QueuedRequests[resKey].push_back(std::move(cb));
    if (!m_LoadingHandles.contains(resKey)) Load(resKey);
}

void AssetRefMgrString::Load(const std::string& resKey) {
    qe::AssetLoader* loader = Loader();
    if (!loader) {
        MyLog::Error("resKey:" + resKey + " 无法加载: 没有资源加载器!");
        return;
    }
    qe::Ref<AssetRefMgrString> self(this);
    m_LoadingHandles[resKey] = loader->Load(resKey, [self, resKey](const qe::AssetHandle& handle) {
        if (self) self->Completed(resKey, handle);
    });
}

void AssetRefMgrString::Completed(const std::string& resKey, const qe::AssetHandle& handle) {
    m_LoadingHandles.erase(resKey);
    // Let go before anyone asked again: nobody is left to use it.
    if (m_ReleaseOnArrival.erase(resKey) && !m_QueuedRequests.contains(resKey)) {
        qe::AssetHandle held = handle;
        if (qe::AssetLoader* loader = Loader()) loader->Release(held);
        return;
    }
    // Stored without a success check, so a failed load is resident too and later requests get its
    // null result until Release. It goes in before the callbacks run, so they can already use
    // SyncGetRes.
    m_LivingResDict[resKey] = handle;
    if (auto it = m_QueuedRequests.find(resKey); it != m_QueuedRequests.end()) {
        // Taken out of the map first, so a callback that calls GetRes or Release cannot change the
        // list being walked.
        std::deque<Callback> waiting = std::move(it->second);
        m_QueuedRequests.erase(it);
        for (Callback& cb : waiting) cb(handle.Result());
    } else {
        MyLog::Error("should contain at least one!!");
    }
}

AssetRefMgrString::Asset AssetRefMgrString::SyncGetAsset(const std::string& resKey) const {
    auto it = m_LivingResDict.find(resKey);
    if (it == m_LivingResDict.end()) {
        std::string message = "resKey:" + resKey + " 还未被缓存!";
        MyLog::Error(message);
        throw std::runtime_error(message);
    }
    return it->second.Result();
}

void AssetRefMgrString::Release(const std::string& resKey) {
    if (auto it = m_LivingResDict.find(resKey); it != m_LivingResDict.end()) {
        if (qe::AssetLoader* loader = Loader()) loader->Release(it->second);
        m_LivingResDict.erase(it);
    }
    // GetRes, Release, GetRes during one load: the mark is set and the queue emptied, the second
    // GetRes queues again, and Completed clears the mark but keeps the asset.
    if (m_LoadingHandles.contains(resKey)) m_ReleaseOnArrival.insert(resKey);
    m_QueuedRequests.erase(resKey);
}

void AssetRefMgrString::GetSprite(const std::string& key,
                                  std::function<void(std::shared_ptr<const qe::SpriteAsset>)> cb) {
    qe::AssetLoader* loader = Loader();
    if (!loader) {
        MyLog::Error("sprite:" + key + " 无法加载: 没有资源加载器!");
        return;
    }
    // The loader keeps its hold on the sprite for the rest of the run; nobody releases it.
    loader->Load(key,
                 [cb = std::move(cb)](const qe::AssetHandle& handle) { cb(handle.Get<qe::SpriteAsset>()); });
}
