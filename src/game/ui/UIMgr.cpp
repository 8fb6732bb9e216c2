/*
 * Builds screens from templates and places them on the layers of one canvas. The direct loads keep
 * templates in uiRes, while the asynchronous ones go through FetchTemplate without that cache.
 * LoadUIRes records its screen by key in uiIns, where Close and GetInsObj find it. Pop-ups from
 * either way of loading join popQueue, which CleanPop empties. Other asynchronous screens are only
 * handed to their callback.
 */
#include "game/ui/UIMgr.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/App.h"
#include "game/shell/MyLog.h"

namespace {
constexpr const char* kHomePanel = "HomePanel";
const qe::Vec2 kOutOfSight{1000, 1000};
}  // namespace

UIMgr::UIMgr() : UIMgr(App::obj) {}

UIMgr::UIMgr(qe::Object* app) {
    // After either early return the layers stay unset, and Place then logs an error and gives null
    // for each request.
    if (!app) {
        MyLog::Error("UIMgr: no application object, so no UI canvas");
        return;
    }
    uiCanvas = app->Find("2D/UICanvas");
    if (!uiCanvas) {
        MyLog::Error(qe::Format("UIMgr: {0} has no child 2D/UICanvas", app->Name()));
        return;
    }
    deepTra = uiCanvas->Find("Deep");
    mainTra = uiCanvas->Find("Main");
    panelTra = uiCanvas->Find("Panel");
    popTra = uiCanvas->Find("Pop");
}

qe::Object* UIMgr::Layer(UIType type) const {
    switch (type) {
        case UIType::Deep:
            return deepTra.Get();
        case UIType::Main:
            return mainTra.Get();
        case UIType::Panel:
            return panelTra.Get();
        case UIType::Pop:
            return popTra.Get();
    }
    return nullptr;
}

qe::Object* UIMgr::Place(const qe::TemplateAsset& tpl, qe::Object* layer, bool resetPosition) {
    if (!layer || !tpl.root) {
        MyLog::Error(qe::Format("UIMgr: no layer for {0}", tpl.key));
        return nullptr;
    }
    qe::Object* ins = layer->GetWorld()->Instantiate(*tpl.root, layer);
    ins->transform().SetLocalScale({1, 1, 1});
    // Ordinary screens are centred on their layer; pop-ups pass false and keep the position
    // Instantiate gives them.
    if (resetPosition) ins->transform().SetLocalPosition({0, 0, 0});
    return ins;
}

std::shared_ptr<const qe::TemplateAsset> UIMgr::CachedTemplate(const std::string& key) {
    if (auto it = uiRes.find(key); it != uiRes.end()) return it->second;
    auto tpl = resMgr_.Load(key);
    // A catalogued screen whose file is broken: the loader has said what is wrong with the file; the
    // caller gets no screen and the game goes on without it.
    if (!tpl) {
        MyLog::Error(qe::Format("UIMgr: {0} is not an object template", key));
        return nullptr;
    }
    uiRes[key] = tpl;
    return tpl;
}

qe::Object* UIMgr::LoadUIRes(const std::string& key, UIType type) {
    auto tpl = CachedTemplate(key);
    if (!tpl) return nullptr;
    qe::Object* ins = Place(*tpl, Layer(type), true);
    // Place may have given null; GetInsObj then returns null for the key, and Close just drops the
    // entry.
    uiIns[key] = ins;
    return ins;
}

qe::Object* UIMgr::LoadUIPopRes(const std::string& key, UIType type) {
    auto tpl = CachedTemplate(key);
    if (!tpl) return nullptr;
    qe::Object* ins = Place(*tpl, PopLayer(type), false);
    if (ins) popQueue.emplace_back(ins);
    return ins;
}

void UIMgr::FetchTemplate(const std::string& key, std::function<void(const qe::TemplateAsset&)> arrived) {
    std::weak_ptr<bool> alive = alive_;
    resMgr_.AsyncLoad(key, [alive, key, arrived = std::move(arrived)](AssetRefMgrString::Asset a) {
        auto alivePtr = alive.lock();
        // The callers' lambdas hold a plain this, so arrived must not run once the manager's alive
        // flag is gone or false.
        if (!alivePtr || !*alivePtr) return;
        auto tpl = std::dynamic_pointer_cast<const qe::TemplateAsset>(a);
        if (!tpl) {
            MyLog::Error(qe::Format("UIMgr: {0} did not arrive as an object template", key));
            return;
        }
        arrived(*tpl);
    });
}

void UIMgr::AsyncLoadUIRes(const std::string& key, UIType type, Callback callback) {
    FetchTemplate(key, [this, type, callback = std::move(callback)](const qe::TemplateAsset& tpl) {
        qe::Object* ins = Place(tpl, Layer(type), true);
        if (ins && callback) callback(ins);
    });
}

void UIMgr::AsyncLoadUIPopRes(const std::string& key, UIType type, Callback callback) {
    FetchTemplate(key, [this, type, callback = std::move(callback)](const qe::TemplateAsset& tpl) {
        qe::Object* ins = Place(tpl, PopLayer(type), false);
        if (!ins) return;
        // Queued before the callback runs, so a CleanPop made from inside the callback covers this
        // pop-up too.
        popQueue.emplace_back(ins);
        if (callback) callback(ins);
    });
}

void UIMgr::CleanPop() {
    while (!popQueue.empty()) {
        qe::Ref<qe::Object> pop = popQueue.front();
        popQueue.pop_front();
        // A pop-up that has already been destroyed gives null here and simply leaves the queue.
        if (qe::Object* o = pop.Get()) o->GetWorld()->Destroy(o);
    }
}

void UIMgr::Close(const std::string& key) {
    auto it = uiIns.find(key);
    if (it == uiIns.end()) return;
    if (qe::Object* o = it->second.Get()) o->GetWorld()->Destroy(o);
    uiIns.erase(it);
}

qe::Object* UIMgr::GetInsObj(const std::string& name) const {
    auto it = uiIns.find(name);
    return it == uiIns.end() ? nullptr : it->second.Get();
}

// Moves the home panel aside instead of deactivating it, so it stays active while out of sight.
// Showing it again puts it at (0, 0), not at an earlier position. Only a panel loaded through
// LoadUIRes is found; otherwise nothing happens.
void UIMgr::HomeIsOpenAndNoVisible(bool hide) {
    qe::Object* home = GetInsObj(kHomePanel);
    if (!home) return;
    if (auto* rect = home->GetComponent<qe::RectTransform>())
        rect->SetAnchoredPosition(hide ? kOutOfSight : qe::Vec2{0, 0});
}
