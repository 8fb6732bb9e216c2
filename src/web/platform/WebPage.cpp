/*
 * Passes calls between the game and the page's JavaScript: the WebPage functions forward to the
 * page, while quillon_web_back, exported by EMSCRIPTEN_KEEPALIVE, runs the action that OnBack
 * stored, or nothing if there is none.
 */
#include "web/platform/WebPage.h"

#include <emscripten.h>

#include <utility>

// In src/web/page/quillon_library.js.
extern "C" {
void quillon_page_unlock_audio();
void quillon_page_watch_back();
void quillon_page_frame_drawn(double workMs, double intervalMs);
void quillon_page_show_error(const char* message);
void quillon_page_show_closed();
}

namespace {

std::function<void()>& BackAction() {
    static std::function<void()> action;
    return action;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void quillon_web_back() {
    if (BackAction()) BackAction()();
}

namespace WebPage {

void UnlockAudio() {
    quillon_page_unlock_audio();
}

void OnBack(std::function<void()> action) {
    // Read before the assignment, so replacing an existing action does not ask the page to watch
    // again.
    bool first = !BackAction();
    BackAction() = std::move(action);
    if (first) quillon_page_watch_back();
}

void FrameDrawn(double workMs, double intervalMs) {
    quillon_page_frame_drawn(workMs, intervalMs);
}

void ShowError(const std::string& message) {
    quillon_page_show_error(message.c_str());
}

void ShowClosed() {
    quillon_page_show_closed();
}

}  // namespace WebPage
