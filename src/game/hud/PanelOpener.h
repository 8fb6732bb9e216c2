#pragma once
// Opens screens by name through the open scene's UI manager (puzzle or city). A screen whose template is not
// in the catalogues yet answers with a toast instead, so every button of the HUD is safe to press.
#include <functional>
#include <string>

#include "game/ui/UIType.h"

namespace qe {
class Object;
}

class UIMgr;

class PanelOpener {
public:
    /// The UI manager of the scene that is open: the puzzle's, else the city's; null between scenes.
    static UIMgr* UI();
    static constexpr const char* kComingSoon = "该功能即将开放，敬请期待";

    /// True when `key` names a catalogued screen the UI manager can open.
    static bool Ready(const std::string& key);
    /// Opens `key` on `type` stretched over the layer and hands it to `opened`; toasts when not Ready.
    static void Open(const std::string& key, UIType type, std::function<void(qe::Object*)> opened = {});
    /// The synchronous opener for screens of the template list; null (after the toast) when not Ready.
    static qe::Object* OpenNow(const std::string& key, UIType type);
    /// Anchors (0,0)-(1,1), offsets zero.
    static void Stretch(qe::Object* screen);
    /// The toast, when the scene has one.
    static void Tip(const std::string& text);
};
