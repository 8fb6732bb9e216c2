/*
 * Connects a world to the page's canvas, input events and animation frames. StartWebFrontEnd
 * builds one WebRun and hands its address to the browser callbacks and to the frame loop, which
 * share it from then on. The callbacks turn browser events into pointer, key and scroll input,
 * either through DesktopInput or, for touches, straight into the world's input queue. Frame then
 * matches the canvas to its layout size, steps the world and draws it. The WebRun therefore has to
 * be complete before the callbacks are registered and must stay at its address afterwards.
 */
#include "web/platform/WebFrontEnd.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/audio/Audio.h"
#include "engine/audio/openal/OpenAlAudio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DesktopInput.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "web/platform/WebPage.h"

namespace qe {

namespace {

constexpr const char* kCanvas = "#canvas";
// A frame after a long stall (a background tab, a debugger) counts as this much game time at most.
constexpr float kLongestFrame = 0.1f;

struct WebRun {
    World* world = nullptr;
    WebFrontEndOptions options;
    // Declared before the renderer, which is built on it: members are destroyed in reverse order,
    // so the renderer goes first.
    std::unique_ptr<GlContext> context;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<DesktopInput> input;
    // The layout size last reported to the input. Starting at zero makes the first SyncSize with a
    // laid-out canvas report its size.
    double cssWidth = 0, cssHeight = 0;
    float ratio = 1;
    // Time of the previous frame in milliseconds, from emscripten_get_now.
    double last = 0;
    std::map<long, int> touches;  // browser touch id -> our finger id
};

WebRun* gRun = nullptr;

// Keeps the drawing buffer in step with the layout size and tells the input about changes. It uses
// run.input, which must exist by the first call.
void SyncSize(WebRun& run) {
    double cw = 0, ch = 0;
    emscripten_get_element_css_size(kCanvas, &cw, &ch);
    // A canvas without layout, such as a hidden one, keeps its previous size.
    if (cw < 1 || ch < 1) return;
    // maxPixelRatio must be at least 1 for the clamp to be valid. With a limit of 2, a 390 by 844
    // canvas on a ratio 3 screen gets 780 by 1688 pixels.
    float ratio = std::clamp(float(emscripten_get_device_pixel_ratio()), 1.0f, run.options.maxPixelRatio);
    int pw = int(std::lround(cw * ratio)), ph = int(std::lround(ch * ratio));
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    // Done on a real change alone, since setting a canvas's size clears it even when the size is
    // the same.
    if (w != pw || h != ph) emscripten_set_canvas_element_size(kCanvas, pw, ph);
    if (w != pw || h != ph || cw != run.cssWidth || ch != run.cssHeight) {
        run.cssWidth = cw;
        run.cssHeight = ch;
        run.ratio = ratio;
        run.input->OnResize(int(std::lround(cw)), int(std::lround(ch)), pw, ph);
    }
}

// Scales CSS pixels to the world's screen and flips y, which the browser counts from the top. On a
// 1280 by 720 screen shown at 640 by 360, a touch at (100, 50) becomes (200, 620). The floor of 1
// avoids dividing by zero before a size is known.
Vec2 TouchPixels(const WebRun& run, const EmscriptenTouchPoint& t) {
    float sx = float(run.world->screenWidth) / float(std::max(1.0, run.cssWidth));
    float sy = float(run.world->screenHeight) / float(std::max(1.0, run.cssHeight));
    return {float(t.targetX) * sx, float(run.world->screenHeight) - float(t.targetY) * sy};
}

// Returns the lowest id not in use. If fingers 0 and 1 are down and 0 lifts, the next touch
// becomes 0 again.
int FreeFinger(const WebRun& run) {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const auto& [browser, ours] : run.touches) used |= ours == id;
        if (!used) return id;
    }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto& run = *static_cast<WebRun*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists touches that did not change; they are skipped so they queue nothing
        // twice.
        if (!t.isChanged) continue;
        Vec2 at = TouchPixels(run, t);
        auto it = run.touches.find(t.identifier);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (it != run.touches.end()) continue;
            int finger = FreeFinger(run);
            run.touches[t.identifier] = finger;
            // Moves and ends of an unknown touch fall through both branches, as happens to touches
            // that OnVisibility has already lifted.
            run.world->input.QueuePointer({finger, PointerPhase::Down, at});
        } else if (it != run.touches.end()) {
            bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
            run.world->input.QueuePointer({it->second, up ? PointerPhase::Up : PointerPhase::Move, at});
            if (up) run.touches.erase(it);
        }
    }
    WebPage::UnlockAudio();
    return EM_TRUE;  // no scrolling, no mouse events made up from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto& run = *static_cast<WebRun*>(user);
    // The window's handler is registered for the capture phase and so runs before this one. If the
    // pointer is no longer held, there is nothing to release and the cursor stays where it was.
    if (type == EMSCRIPTEN_EVENT_MOUSEUP && !run.input->PointerHeld()) return EM_FALSE;
    run.input->OnCursor(e->targetX, e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0) {
        run.input->OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
        WebPage::UnlockAudio();
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0) {
        run.input->OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    }
    return EM_TRUE;
}

// A release outside the canvas still lifts the finger.
EM_BOOL OnWindowMouseUp(int, const EmscriptenMouseEvent* e, void* user) {
    auto& run = *static_cast<WebRun*>(user);
    if (e->button == 0) run.input->ReleasePointer();
    return EM_FALSE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* user) {
    auto& run = *static_cast<WebRun*>(user);
    // Pixel deltas of about a hundred per notch become GLFW's one per notch.
    double scale = e->deltaMode == DOM_DELTA_PIXEL ? 0.01 : e->deltaMode == DOM_DELTA_LINE ? 1.0 / 3 : 1;
    // Browser deltas grow downwards and GLFW's upwards, hence the minus: 100 pixels or 3 lines
    // down both become -1.
    run.input->OnScroll(-e->deltaX * scale, -e->deltaY * scale);
    return EM_TRUE;
}

// Maps the browser's key names; anything else is GLFW_KEY_UNKNOWN, which OnKey leaves to the
// browser.
int GlfwKey(const char* key) {
    std::string k = key;
    if (k == "Escape") return GLFW_KEY_ESCAPE;
    if (k == " ") return GLFW_KEY_SPACE;
    if (k == "Enter") return GLFW_KEY_ENTER;
    if (k == "ArrowLeft") return GLFW_KEY_LEFT;
    if (k == "ArrowRight") return GLFW_KEY_RIGHT;
    if (k == "ArrowUp") return GLFW_KEY_UP;
    if (k == "ArrowDown") return GLFW_KEY_DOWN;
    if (k == "F1") return GLFW_KEY_F1;
    if (k == "F2") return GLFW_KEY_F2;
    if (k == "F3") return GLFW_KEY_F3;
    return GLFW_KEY_UNKNOWN;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    auto& run = *static_cast<WebRun*>(user);
    int key = GlfwKey(e->key);
    if (key == GLFW_KEY_UNKNOWN) return EM_FALSE;
    // Auto-repeat is not passed on, but still consumed, so a held arrow or space key does not
    // scroll the page.
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && e->repeat) return EM_TRUE;
    run.input->OnKey(key, type == EMSCRIPTEN_EVENT_KEYDOWN ? GLFW_PRESS : GLFW_RELEASE);
    WebPage::UnlockAudio();
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto& run = *static_cast<WebRun*>(user);
    // Runs both when the page is hidden and when it returns.
    run.input->OnFocus(!e->hidden);
    for (const auto& [browser, finger] : run.touches)
        run.world->input.QueuePointer({finger, PointerPhase::Up, run.input->CursorPixels()});
    // The browser may not report the end of these touches, so all fingers were lifted above; a
    // stale id would keep its finger taken.
    run.touches.clear();
    // Leaves the time before this change out of the next frame's interval.
    run.last = emscripten_get_now();
    return EM_FALSE;
}

void Frame(void* user) {
    auto& run = *static_cast<WebRun*>(user);
    // Without a keepRunning function the frames go on until the page closes.
    if (run.options.keepRunning && !run.options.keepRunning()) {
        emscripten_cancel_main_loop();
        WebPage::ShowClosed();
        return;
    }
    SyncSize(run);
    double now = emscripten_get_now();
    double interval = now - run.last;
    run.last = now;
    // Milliseconds become seconds: 16 ms steps 0.016, a stall of 5000 ms steps 0.1. FrameDrawn
    // below still gets the uncapped interval.
    run.world->Step(std::min(float(interval / 1000.0), kLongestFrame));
    run.renderer->Render(*run.world);
    WebPage::FrameDrawn(emscripten_get_now() - now, interval);
}

void Wire(WebRun& run) {
    emscripten_set_mousedown_callback(kCanvas, &run, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, &run, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, &run, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &run, EM_TRUE, OnWindowMouseUp);
    emscripten_set_wheel_callback(kCanvas, &run, EM_TRUE, OnWheel);
    emscripten_set_touchstart_callback(kCanvas, &run, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, &run, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, &run, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, &run, EM_TRUE, OnTouch);
    // Keys are taken from the document, so the canvas does not need focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, &run, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, &run, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(&run, EM_TRUE, OnVisibility);
}

}  // namespace

bool StartWebFrontEnd(World& world, WebFrontEndOptions options, std::string* error) {
    auto run = std::make_unique<WebRun>();
    run->world = &world;
    run->options = std::move(options);
    run->context = GlContext::OpenWindow(world.screenWidth, world.screenHeight, "Quillon", error);
    // Both early returns come before Wire, so no callback holds a pointer to the WebRun that is
    // freed here.
    if (!run->context) return false;
    run->renderer = std::make_unique<GlRenderer>(*run->context);
    if (!run->renderer->Init(error)) return false;
    run->renderer->SetQuality(run->options.quality);
    run->input = std::make_unique<DesktopInput>(world);
    SyncSize(*run);
    Wire(*run);
    WebPage::OnBack([&world] {
        // Back has no separate release, so press and release are queued together.
        world.input.QueueKey({Key::Escape, true});
        world.input.QueueKey({Key::Escape, false});
    });
    // Browsers start sound only after a gesture; the backend opens now and resumes on the first one.
    if (auto audio = OpenAlAudio::Open()) Audio::SetBackend(std::move(audio));
    // Set just before the loop, so the first frame does not count the time spent starting up.
    run->last = emscripten_get_now();
    gRun = run.release();  // lives as long as the page
    // 0 asks for the browser's animation frames; false makes the call return instead of staying in
    // the loop.
    emscripten_set_main_loop_arg(Frame, gRun, 0, false);
    return true;
}

}  // namespace qe
