#pragma once
// An OpenGL 3.3 core context: a desktop window (GLFW) or an offscreen target on Mesa's surfaceless EGL.
#include <memory>
#include <string>

struct GLFWwindow;

namespace qe {

class GlContext {
public:
    virtual ~GlContext() = default;

    /// A visible window of `width` x `height` screen units; null with `error` set when none opens.
    static std::unique_ptr<GlContext> OpenWindow(int width, int height, const std::string& title,
                                                 std::string* error);
    /// A context with no display at all, drawing into a `width` x `height` pixel framebuffer.
    static std::unique_ptr<GlContext> OpenOffscreen(int width, int height, std::string* error);
    /// True when a window system is reachable (X11 or Wayland display set).
    static bool DisplayAvailable();

    /// Framebuffer the finished frame goes to.
    virtual unsigned Framebuffer() const = 0;
    virtual int Width() const = 0;   ///< pixels
    virtual int Height() const = 0;  ///< pixels
    /// Resizes an offscreen target; windows follow the user instead.
    virtual void Resize(int /*width*/, int /*height*/) {}
    virtual void Present() {}
    /// The window, or null offscreen.
    virtual GLFWwindow* Window() const { return nullptr; }
};

}  // namespace qe
