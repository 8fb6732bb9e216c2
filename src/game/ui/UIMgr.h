#pragma once
// Opens screens by resource name under the four layers of the scene's canvas ("2D"/"UICanvas" of the scene's
// application object). Screens opened synchronously are registered by name until closed; short-lived pops
// are queued and swept away by CleanPop at the start of each level.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/resources/ResMgr.h"
#include "game/ui/UIType.h"

class UIMgr {
public:
    using Callback = std::function<void(qe::Object*)>;

    /// The canvas of the puzzle scene's application object.
    UIMgr();
    /// The canvas of `app`, the application object of its scene (the city scene passes its own).
    explicit UIMgr(qe::Object* app);
    ~UIMgr() { *alive_ = false; }
    UIMgr(const UIMgr&) = delete;
    UIMgr& operator=(const UIMgr&) = delete;

    qe::Ref<qe::Object> uiCanvas;
    qe::Ref<qe::Object> deepTra, mainTra, panelTra, popTra;

    /// A new instance of `key` under the layer of `type`, at scale 1 and position 0, registered under `key`
    /// (an earlier instance under that key is forgotten, not destroyed). Throws when `key` is not resident.
    qe::Object* LoadUIRes(const std::string& key, UIType type);
    /// As LoadUIRes once the template has arrived, but neither cached nor registered: such screens close
    /// themselves.
    void AsyncLoadUIRes(const std::string& key, UIType type, Callback callback);
    /// A pop under the Panel layer for type Panel and the Deep layer otherwise, at scale 1, where the
    /// template puts it; queued for CleanPop.
    qe::Object* LoadUIPopRes(const std::string& key, UIType type);
    void AsyncLoadUIPopRes(const std::string& key, UIType type, Callback callback);
    /// Destroys every queued pop still alive and empties the queue.
    void CleanPop();
    /// Destroys the instance registered under `key`; nothing when there is none.
    void Close(const std::string& key);
    /// The instance registered under `name`, or null.
    qe::Object* GetInsObj(const std::string& name) const;
    /// Moves the home panel out of sight (still alive) or back.
    void HomeIsOpenAndNoVisible(bool hide);

    size_t PopCount() const { return popQueue.size(); }

private:
    qe::Object* Layer(UIType type) const;
    qe::Object* PopLayer(UIType type) const { return type == UIType::Panel ? panelTra.Get() : deepTra.Get(); }
    std::shared_ptr<const qe::TemplateAsset> CachedTemplate(const std::string& key);
    /// Calls `arrived` with the template of `key` once it is resident, while this manager lives.
    void FetchTemplate(const std::string& key, std::function<void(const qe::TemplateAsset&)> arrived);
    static qe::Object* Place(const qe::TemplateAsset& tpl, qe::Object* layer, bool resetPosition);

    ResMgr resMgr_;
    std::map<std::string, std::shared_ptr<const qe::TemplateAsset>> uiRes;
    std::map<std::string, qe::Ref<qe::Object>> uiIns;
    std::deque<qe::Ref<qe::Object>> popQueue;
    // Load callbacks outlive a scene's manager; they check this first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
