#pragma once
// The desktop host's own screens drawn over the game: the rewarded-video stand-in with its countdown and
// close button, the quit question, and the privacy and terms texts.
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace qe {
class Object;
class World;
}  // namespace qe
class DesktopHost;

class HostOverlay {
public:
    /// Above every canvas of the game.
    static constexpr int kSortingOrder = 30000;

    /// Builds the (hidden) screens on a canvas of their own that survives scene loads.
    HostOverlay(qe::World& world, DesktopHost& host);
    ~HostOverlay();
    HostOverlay(const HostOverlay&) = delete;
    HostOverlay& operator=(const HostOverlay&) = delete;

    /// Shows what the host is showing and updates the countdown; the host calls it every frame.
    void Refresh();

    qe::Button* videoClose() const { return videoClose_.Get(); }
    qe::Button* quitYes() const { return quitYes_.Get(); }
    qe::Button* quitNo() const { return quitNo_.Get(); }
    qe::Button* documentClose() const { return documentClose_.Get(); }
    qe::Text* countdown() const { return countdown_.Get(); }

private:
    qe::World& world_;
    DesktopHost& host_;
    qe::Ref<qe::Object> root_, video_, quit_, document_;
    qe::Ref<qe::Button> videoClose_, quitYes_, quitNo_, documentClose_;
    qe::Ref<qe::Text> countdown_, documentText_;
};
