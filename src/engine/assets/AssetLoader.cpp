/*
 * Serves assets by key through a queue of requests and a table of held entries. Load adds a hold
 * and queues a request; Pump later completes it, reading the file unless the key's asset is
 * already resident, and runs the callback. Release gives the hold back, and the last one erases
 * the entry. ReadNow and LoadNow bypass the queue, and neither adds to the table. While a file is
 * read, the templates it names are resolved recursively through a ReadScope shared by that one
 * read.
 */
#include "engine/assets/AssetLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"

namespace qe {

namespace detail {
// A handle leaves Pending once, for Loaded, Failed or Released; Loaded can still become Released.
// It owns one hold on its key while Pending or Loaded.
enum class HandleStatus { Pending, Loaded, Failed, Released };

struct HandleState {
    std::string key;
    HandleStatus status = HandleStatus::Pending;
    std::shared_ptr<const Asset> asset;
    std::string error;
    AssetLoader::Callback done;
    int64_t stamp = 0;  // the frame (or pump) it was requested in
};
}  // namespace detail

using detail::HandleStatus;

namespace {
constexpr std::string_view kKeyPrefix = "Assets/";
AssetLoader* gCurrent = nullptr;
const std::string kNoText;

// The key must already be known to start with the prefix, as substr throws on a shorter one;
// ReadKey calls this after MissingFile has passed the key.
std::string Shown(std::string_view key) {
    return "assets/" + std::string(key.substr(kKeyPrefix.size()));
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}
}  // namespace

// ---- handle ----

const std::string& AssetHandle::Key() const {
    return state_ ? state_->key : kNoText;
}
bool AssetHandle::IsDone() const {
    return state_ && (state_->status == HandleStatus::Loaded || state_->status == HandleStatus::Failed);
}
bool AssetHandle::Succeeded() const {
    return state_ && state_->status == HandleStatus::Loaded;
}
bool AssetHandle::Failed() const {
    return state_ && state_->status == HandleStatus::Failed;
}
bool AssetHandle::IsReleased() const {
    return state_ && state_->status == HandleStatus::Released;
}
const std::string& AssetHandle::Error() const {
    return state_ ? state_->error : kNoText;
}
std::shared_ptr<const Asset> AssetHandle::Result() const {
    return state_ ? state_->asset : nullptr;
}

// ---- loader ----

namespace {
std::string& DefaultRootSlot() {
    static std::string root = QUILLON_ASSETS_DIR;
    return root;
}
}  // namespace

std::string AssetLoader::DefaultRoot() {
    return DefaultRootSlot();
}

void AssetLoader::SetDefaultRoot(std::string root) {
    DefaultRootSlot() = root.empty() ? std::string(QUILLON_ASSETS_DIR) : std::move(root);
}

AssetLoader::AssetLoader(std::string root, TypeRegistry& types)
    : root_(std::move(root)), types_(types), previous_(gCurrent) {
    gCurrent = this;
}

AssetLoader::AssetLoader(World& world, std::string root, TypeRegistry& types)
    : AssetLoader(std::move(root), types) {
    world_ = &world;
    world.AddSystem(this);
    // Only layers the world left unnamed are filled in, so its own names win.
    for (int i = 0; i < Layers::kCount; ++i)
        if (world.layers.LayerToName(i).empty() && !types.layers.LayerToName(i).empty())
            world.layers.SetName(i, types.layers.LayerToName(i));
}

AssetLoader::~AssetLoader() {
    if (world_) world_->RemoveSystem(this);
    if (gCurrent == this) gCurrent = previous_;
}

AssetLoader* AssetLoader::Current() {
    return gCurrent;
}

std::string AssetLoader::PathOf(std::string_view key) const {
    if (!key.starts_with(kKeyPrefix) || key.size() == kKeyPrefix.size()) return {};
    return root_ + "/" + std::string(key.substr(kKeyPrefix.size()));
}

int64_t AssetLoader::Now() const {
    return world_ ? world_->time.frameCount : pumps_;
}

// The entry appears at once with a null asset, so two requests for one key give holds of 2 and
// share one successful read.
AssetHandle AssetLoader::Load(std::string key, Callback done) {
    auto h = std::make_shared<detail::HandleState>();
    h->key = std::move(key);
    h->done = std::move(done);
    h->stamp = Now();
    ++entries_[h->key].holds;
    queue_.push_back(h);
    return AssetHandle(h);
}

void AssetLoader::Release(AssetHandle& handle) {
    if (!handle.state_) return;
    detail::HandleState& h = *handle.state_;
    // A failed handle lost its hold in Complete, and a released one has none, so going on would
    // drop another handle's hold.
    if (h.status != HandleStatus::Pending && h.status != HandleStatus::Loaded) return;
    // A pending request stays in queue_; Pump sees the status and skips it.
    h.status = HandleStatus::Released;
    h.asset.reset();
    h.done = nullptr;
    Drop(h.key);
}

void AssetLoader::Drop(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    if (--it->second.holds <= 0) entries_.erase(it);
}

void AssetLoader::Pump() {
    // Without a world the count rises first: a load made before the first pump has stamp 0, which
    // is below 1 and completes now.
    if (!world_) ++pumps_;
    const int64_t now = Now();
    // Requests made by the callbacks below carry `now` and wait for the next pump.
    while (!queue_.empty() && queue_.front()->stamp < now) {
        std::shared_ptr<detail::HandleState> h = std::move(queue_.front());
        queue_.pop_front();
        if (h->status != HandleStatus::Pending) continue;
        Complete(*h);
        // The callback is moved out before it runs, so that it can release its own handle without
        // destroying the function being executed.
        if (auto done = std::move(h->done)) done(AssetHandle(h));
    }
}

void AssetLoader::Complete(detail::HandleState& h) {
    Entry& e = entries_[h.key];
    if (!e.asset) {
        std::string error;
        e.asset = LoadNow(h.key, &error);
        if (!e.asset) {
            h.status = HandleStatus::Failed;
            h.error = error;
            Log::Error(error);
            // This may erase the entry that e refers to, so e must not be used after it. If other
            // requests hold the key, the entry stays with a null asset and the next of them tries
            // the file again.
            Drop(h.key);
            return;
        }
    }
    h.asset = e.asset;
    h.status = HandleStatus::Loaded;
}

int AssetLoader::Holds(std::string_view key) const {
    auto it = entries_.find(std::string(key));
    return it == entries_.end() ? 0 : it->second.holds;
}

bool AssetLoader::IsResident(std::string_view key) const {
    auto it = entries_.find(std::string(key));
    return it != entries_.end() && it->second.asset != nullptr;
}

struct AssetLoader::ReadScope {
    std::vector<std::string> stack;  // templates being read, to catch one that includes itself
    // Templates already read in this scope, so one used many times is parsed once.
    std::unordered_map<std::string, std::shared_ptr<const TemplateAsset>> templates;
};

std::string AssetLoader::MissingFile(const std::string& key) const {
    std::string path = PathOf(key);
    if (path.empty()) return Format("not an asset key: \"{0}\" (keys begin with Assets/)", key);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return Format("asset not found: {0} (no file {1})", key, path);
    return {};
}

AssetReadResult AssetLoader::ReadKey(const std::string& key, ReadScope& scope) const {
    AssetReadResult r;
    if (std::string missing = MissingFile(key); !missing.empty()) {
        r.errors.push_back(std::move(missing));
        return r;
    }
    scope.stack.push_back(key);
    // Looks for a template among the resident assets, then in this scope, and only then on disk. A
    // file still on the stack is being read further up: with A including B and B including A, the
    // stack is A, B when A is asked for again, and the error stops the recursion.
    AssetReader reader(
        types_, [&](const std::string& inner, std::string& error) -> std::shared_ptr<const TemplateAsset> {
            if (auto it = entries_.find(inner); it != entries_.end())
                if (auto t = std::dynamic_pointer_cast<const TemplateAsset>(it->second.asset)) return t;
            if (auto it = scope.templates.find(inner); it != scope.templates.end()) return it->second;
            if (std::ranges::find(scope.stack, inner) != scope.stack.end()) {
                error = Format("template {0} includes itself", inner);
                return nullptr;
            }
            if (error = MissingFile(inner); !error.empty()) return nullptr;
            // The nested asset keys are not merged into r, so a key is listed under the file that
            // names it.
            AssetReadResult nested = ReadKey(inner, scope);
            auto t = std::dynamic_pointer_cast<const TemplateAsset>(nested.asset);
            if (!nested.errors.empty())
                error = Format("template {0} has errors, the first: {1}", inner, nested.errors.front());
            else if (!t)
                error = Format("{0} is not a template", inner);
            if (t) scope.templates[inner] = t;
            return t;
        });
    r = reader.ReadFile(PathOf(key), key, Shown(key));
    // Popped once read, so that siblings may use the same template again.
    scope.stack.pop_back();
    return r;
}

AssetReadResult AssetLoader::ReadNow(const std::string& key) const {
    ReadScope scope;
    return ReadKey(key, scope);
}

std::shared_ptr<const Asset> AssetLoader::LoadNow(const std::string& key, std::string* error) const {
    if (auto it = entries_.find(key); it != entries_.end() && it->second.asset) return it->second.asset;
    AssetReadResult r = ReadNow(key);
    if (!r.errors.empty()) {
        if (error) *error = Join(r.errors);
        return nullptr;
    }
    return r.asset;
}

std::optional<std::string> AssetLoader::ReadText(std::string_view path) const {
    std::string base = path.starts_with(kKeyPrefix) ? PathOf(path) : root_ + "/" + std::string(path);
    // The exact name is tried first; a folder called levels/lv_1 is passed over, and
    // levels/lv_1.json can still match.
    for (const char* ext : {"", ".json", ".txt", ".xml"}) {
        std::error_code ec;
        std::string file = base + ext;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    return std::nullopt;
}

}  // namespace qe
