#pragma once
// Loads assets by key. "Assets/ui/Toast.json" is the file ui/Toast.json under the root (default:
// QUILLON_ASSETS_DIR, the repository's assets/ folder).
//
// Load() never completes inside the call: completions run on a later frame (in the world's frame step, or at
// the next Pump() for a loader without a world), on the main thread, in request order. Each load holds its
// key until its handle is released; an asset nobody holds is dropped, and the next load reads it again.
//
//   qe::AssetLoader loader(world);
//   auto h = loader.Load("Assets/ui/Toast.json", [&](const qe::AssetHandle& done) {
//       if (auto t = done.Get<qe::TemplateAsset>()) world.Instantiate(*t->root);
//   });
//   ...
//   loader.Release(h);
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/World.h"

namespace qe {

class AssetHandle;
namespace detail {
struct HandleState;
}

class AssetHandle {
public:
    AssetHandle() = default;

    bool IsValid() const { return state_ != nullptr; }
    const std::string& Key() const;
    /// Loaded or failed (a released handle is neither).
    bool IsDone() const;
    bool Succeeded() const;
    bool Failed() const;
    bool IsReleased() const;
    /// Why it failed: names the key, or the file and JSON path of each error.
    const std::string& Error() const;
    /// The asset, or null while pending, after a failure or once released.
    std::shared_ptr<const Asset> Result() const;
    /// The asset as a T, or null when it is no T.
    template <class T>
    std::shared_ptr<const T> Get() const {
        return std::dynamic_pointer_cast<const T>(Result());
    }

private:
    friend class AssetLoader;
    explicit AssetHandle(std::shared_ptr<detail::HandleState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::HandleState> state_;
};

class AssetLoader final : public WorldSystem {
public:
    using Callback = std::function<void(const AssetHandle&)>;

    /// The assets folder: the one given to SetDefaultRoot, else the repository's assets/.
    static std::string DefaultRoot();
    /// Points every later loader, and the sound and document paths, at a copy of the content.
    static void SetDefaultRoot(std::string root);

    /// A loader completed by Pump() calls.
    explicit AssetLoader(std::string root = DefaultRoot(), TypeRegistry& types = TypeRegistry::Global());
    /// A loader completed in `world`'s frame step; the world must outlive it. Names the world's unnamed
    /// layers after the registry's.
    explicit AssetLoader(World& world, std::string root = DefaultRoot(),
                         TypeRegistry& types = TypeRegistry::Global());
    ~AssetLoader() override;
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    /// The latest loader alive, or nullptr.
    static AssetLoader* Current();

    const std::string& Root() const { return root_; }
    void SetRoot(std::string root) { root_ = std::move(root); }
    TypeRegistry& Types() const { return types_; }
    /// The file behind a key, or empty when the key does not begin with "Assets/".
    std::string PathOf(std::string_view key) const;

    /// Starts a load; `done` runs once, on a later frame, unless the handle is released first.
    AssetHandle Load(std::string key, Callback done = {});
    /// Gives up the handle's hold (its callback, when still pending, never runs).
    void Release(AssetHandle& handle);
    /// Completes every request made before this call (a world's loader does it each frame).
    void Pump();
    size_t PendingCount() const { return queue_.size(); }
    /// How many handles hold `key`.
    int Holds(std::string_view key) const;
    /// True while some handle holds the loaded asset of `key`.
    bool IsResident(std::string_view key) const;

    /// Reads `key` now, past the queue and the holds: every error, and the asset keys its fields name.
    AssetReadResult ReadNow(const std::string& key) const;
    /// The resident asset of `key`, else `key` read now; null with `error` set when it cannot be had.
    std::shared_ptr<const Asset> LoadNow(const std::string& key, std::string* error = nullptr) const;
    /// A text resource read now: "levels/lv_1" (under the root; ".json", ".txt" or ".xml" may be left off)
    /// or an "Assets/..." key. None when there is no such file.
    std::optional<std::string> ReadText(std::string_view path) const;

    void Animate(float, float) override { Pump(); }

private:
    struct Entry {
        std::shared_ptr<const Asset> asset;
        int holds = 0;
    };
    struct ReadScope;

    int64_t Now() const;
    /// Why `key` has no file, or empty when it has one.
    std::string MissingFile(const std::string& key) const;
    AssetReadResult ReadKey(const std::string& key, ReadScope& scope) const;
    void Complete(detail::HandleState& h);
    void Drop(const std::string& key);

    std::string root_;
    TypeRegistry& types_;
    World* world_ = nullptr;
    AssetLoader* previous_ = nullptr;
    int64_t pumps_ = 0;
    std::unordered_map<std::string, Entry> entries_;
    std::deque<std::shared_ptr<detail::HandleState>> queue_;
};

}  // namespace qe
