/*
 * Opens screens by resource key in either the level or the city, and shows toasts. Open and
 * OpenNow both check Ready first, show the coming-soon tip if it fails, and otherwise load the
 * screen and stretch it over its parent.
 */
#include "game/hud/PanelOpener.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/city/BuildApp.h"
#include "game/resources/ResCache.h"
#include "game/shell/App.h"
#include "game/ui/ToastUtils.h"
#include "game/ui/UIMgr.h"

UIMgr* PanelOpener::UI() {
    // The level's UI manager is used while App exists; otherwise the city's takes over.
    return App::Instance() ? App::GetUIMgr() : BuildApp::GetUIMgr();
}

bool PanelOpener::Ready(const std::string& key) {
    return UI() && ResCache::Instance && ResCache::Instance->Contains(key);
}

void PanelOpener::Open(const std::string& key, UIType type, std::function<void(qe::Object*)> opened) {
    if (!Ready(key)) {
        Tip(kComingSoon);
        return;
    }
    UI()->AsyncLoadUIRes(key, type, [opened = std::move(opened)](qe::Object* screen) {
        // Stretched before the caller's callback, so opened sees the final layout and may override
        // it.
        Stretch(screen);
        if (opened) opened(screen);
    });
}

qe::Object* PanelOpener::OpenNow(const std::string& key, UIType type) {
    if (!Ready(key)) {
        Tip(kComingSoon);
        return nullptr;
    }
    qe::Object* screen = UI()->LoadUIRes(key, type);
    Stretch(screen);
    return screen;
}

void PanelOpener::Stretch(qe::Object* screen) {
    if (!screen) return;
    if (auto* rect = screen->GetComponent<qe::RectTransform>()) rect->StretchOverParent();
}

void PanelOpener::Tip(const std::string& text) {
    if (ToastUtils::Instance) ToastUtils::Instance->Tips(text);
}
