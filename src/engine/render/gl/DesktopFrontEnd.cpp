/*
 * Runs the game on a desktop, in a window or offscreen. Setup opens the GL context, starts the
 * renderer and routes window events to the input; then each turn of the loop polls events, steps
 * the world, renders, takes the screenshot if due and presents. The result is 0 after a normal end
 * and 1 when setup or the screenshot fails. The context is declared before the renderer, so it is
 * destroyed after it.
 */
#include "engine/render/gl/DesktopFrontEnd.h"

#include <chrono>

#include <epoxy/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/audio/openal/OpenAlAudio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DesktopInput.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"

namespace qe {

namespace {

DesktopInput* InputOf(GLFWwindow* w) {
    return static_cast<DesktopInput*>(glfwGetWindowUserPointer(w));
}

// Window and framebuffer sizes are both passed on because they differ on high-density screens.
void SyncSize(GLFWwindow* w) {
    int ww, wh, fw, fh;
    glfwGetWindowSize(w, &ww, &wh);
    glfwGetFramebufferSize(w, &fw, &fh);
    InputOf(w)->OnResize(ww, wh, fw, fh);
}

void WireWindow(GLFWwindow* w, DesktopInput& input) {
    // The pointer goes in first because each callback, and SyncSize below, finds the input through
    // it. The input must therefore outlive event polling.
    glfwSetWindowUserPointer(w, &input);
    glfwSetCursorPosCallback(w, [](GLFWwindow* win, double x, double y) { InputOf(win)->OnCursor(x, y); });
    glfwSetMouseButtonCallback(w,
                               [](GLFWwindow* win, int b, int a, int) { InputOf(win)->OnMouseButton(b, a); });
    glfwSetScrollCallback(w, [](GLFWwindow* win, double dx, double dy) { InputOf(win)->OnScroll(dx, dy); });
    glfwSetKeyCallback(w, [](GLFWwindow* win, int k, int, int a, int) { InputOf(win)->OnKey(k, a); });
    glfwSetWindowFocusCallback(w, [](GLFWwindow* win, int f) { InputOf(win)->OnFocus(f == GLFW_TRUE); });
    // Minimising counts as losing focus and restoring as gaining it.
    glfwSetWindowIconifyCallback(w, [](GLFWwindow* win, int i) { InputOf(win)->OnFocus(i != GLFW_TRUE); });
    glfwSetFramebufferSizeCallback(w, [](GLFWwindow* win, int, int) { SyncSize(win); });
    glfwSetWindowSizeCallback(w, [](GLFWwindow* win, int, int) { SyncSize(win); });
    // GLFW reports only changes, so the starting size is passed on by hand.
    SyncSize(w);
}

}  // namespace

int RunDesktop(World& world, const FrontEndOptions& options) {
    // A negative frame count runs without end and so has no last frame to capture.
    if (!options.screenshot.empty() && options.frames < 1) {
        Log::Error("Front end: a screenshot needs at least one frame (--frames N, N >= 1)");
        return 1;
    }
    std::string error;
    std::unique_ptr<GlContext> context;
    if (options.offscreen) {
        context = GlContext::OpenOffscreen(options.width, options.height, &error);
    } else {
        // The options give pixels: a width of 1280 at scale 2 asks for a 640-wide window.
        int ww = int(float(options.width) / options.windowScale),
            wh = int(float(options.height) / options.windowScale);
        context = GlContext::OpenWindow(ww, wh, options.title, &error);
    }
    if (!context) {
        Log::Error("Front end: " + error);
        return 1;
    }
    GlRenderer renderer(*context);
    if (!renderer.Init(&error)) {
        Log::Error("Front end: " + error);
        return 1;
    }
    renderer.SetQuality(options.quality);
    DesktopInput input(world);
    if (GLFWwindow* w = context->Window())
        WireWindow(w, input);
    else
        input.OnResize(options.width, options.height, context->Width(), context->Height());

    // No output device is no error: the silent backend stays.
    if (auto audio = OpenAlAudio::Open()) Audio::SetBackend(std::move(audio));
    // Declared after the renderer and the context, so every return below drops the audio backend
    // before they are destroyed.
    struct SilenceAtExit {
        ~SilenceAtExit() { Audio::SetBackend(nullptr); }
    } silenceAtExit;

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (options.keepRunning && !options.keepRunning()) break;
        if (GLFWwindow* w = context->Window()) {
            glfwPollEvents();
            // A minimised game is paused, as on a phone: no frames until it comes back.
            while (glfwGetWindowAttrib(w, GLFW_ICONIFIED) && !glfwWindowShouldClose(w)) {
                glfwWaitEvents();
                // Resetting the clock keeps the time spent minimised out of the next step.
                last = Clock::now();
            }
            if (glfwWindowShouldClose(w)) break;
        }
        auto now = Clock::now();
        // A fixed step ignores real time, so each frame advances 1/60 s however long it took;
        // `beforeStep` may still replace the value.
        float dt = options.fixedStep ? 1.0f / 60.0f : std::chrono::duration<float>(now - last).count();
        last = now;
        if (options.beforeStep) dt = options.beforeStep(dt);
        world.Step(dt);
        renderer.Render(world);
        // With 3 frames this is true at frame 2. The capture comes before Present because a buffer
        // swap can leave the back buffer undefined.
        if (!options.screenshot.empty() && frame + 1 == options.frames) {
            glFinish();
            if (!renderer.Screenshot(options.screenshot)) return 1;
            Log::Info("Screenshot written to " + options.screenshot);
        }
        context->Present();
    }
    return 0;
}

}  // namespace qe
