#include "web/platform/WebPage.h"

#include <emscripten.h>

#include <utility>

namespace {

std::function<void()>& BackAction() {
    static std::function<void()> action;
    return action;
}

EM_JS(void, PageUnlockAudio, (), {
    if (typeof AL == = "undefined" || !AL.contexts) return;
    for (const id in AL.contexts) {
        const ctx = AL.contexts[id];
        if (ctx&& ctx.audioCtx&& ctx.audioCtx.state != = "running") ctx.audioCtx.resume();
    }
});

EM_JS(void, PageWatchBack, (), {
    history.replaceState({quillon : "base"}, "");
    history.pushState({quillon : "game"}, "");
    window.addEventListener(
        "popstate", function() {
            history.pushState({quillon : "game"}, "");
            Module.ccall("quillon_web_back", null, [], []);
        });
});

EM_JS(void, PageFrameDrawn, (double workMs, double intervalMs), {
    if (Module.onFrame) Module.onFrame(workMs, intervalMs);
});

EM_JS(void, PageShowError, (const char* message), {
    if (Module.showError) Module.showError(UTF8ToString(message));
});

EM_JS(void, PageShowClosed, (), {
    if (Module.showClosed) Module.showClosed();
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void quillon_web_back() {
    if (BackAction()) BackAction()();
}

namespace WebPage {

void UnlockAudio() {
    PageUnlockAudio();
}

void OnBack(std::function<void()> action) {
    bool first = !BackAction();
    BackAction() = std::move(action);
    if (first) PageWatchBack();
}

void FrameDrawn(double workMs, double intervalMs) {
    PageFrameDrawn(workMs, intervalMs);
}

void ShowError(const std::string& message) {
    PageShowError(message.c_str());
}

void ShowClosed() {
    PageShowClosed();
}

}  // namespace WebPage
