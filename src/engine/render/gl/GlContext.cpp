/*
 * Opens the OpenGL 3.3 core context that drawing needs, either through a GLFW window or through
 * EGL without any window system. The two classes hide the difference behind GlContext: one draws
 * to the window's own framebuffer, the other to a framebuffer object it makes itself. Both openers
 * leave the context current on the calling thread, or return null with an error text. The object
 * owns the library state behind it, so GL objects made in the context must be deleted before it is
 * destroyed.
 */
#include "engine/render/gl/GlContext.h"

#include <cstdlib>

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace qe {

namespace {

class WindowContext : public GlContext {
public:
    explicit WindowContext(GLFWwindow* w) : window_(w) {}
    ~WindowContext() override {
        // glfwTerminate shuts down the whole library, so a second window open at the same time
        // would be lost with this one.
        glfwDestroyWindow(window_);
        glfwTerminate();
    }
    unsigned Framebuffer() const override { return 0; }
    int Width() const override {
        int w, h;
        glfwGetFramebufferSize(window_, &w, &h);
        return w;
    }
    int Height() const override {
        int w, h;
        glfwGetFramebufferSize(window_, &w, &h);
        return h;
    }
    void Present() override { glfwSwapBuffers(window_); }
    GLFWwindow* Window() const override { return window_; }

private:
    GLFWwindow* window_;
};

class OffscreenContext : public GlContext {
public:
    OffscreenContext(EGLDisplay d, EGLContext c) : display_(d), context_(c) {}
    ~OffscreenContext() override {
        // The GL objects go first, while the context is still current; once eglMakeCurrent has
        // released it, GL calls have no context to act on.
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(2, rb_);
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        eglTerminate(display_);
    }
    unsigned Framebuffer() const override { return fbo_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Resize(int width, int height) override {
        // A new size replaces the storage of both renderbuffers, so the old image is gone and the
        // next frame must be drawn in full. The framebuffer stays bound afterwards.
        if (fbo_ && width == width_ && height == height_) return;
        width_ = width;
        height_ = height;
        if (!fbo_) {
            glGenFramebuffers(1, &fbo_);
            glGenRenderbuffers(2, rb_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, rb_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, rb_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb_[1]);
    }

private:
    EGLDisplay display_;
    EGLContext context_;
    GLuint fbo_ = 0;
    GLuint rb_[2] = {0, 0};
    int width_ = 0, height_ = 0;
};

}  // namespace

bool GlContext::DisplayAvailable() {
    // Reads the variables without trying to connect; one that is set but empty counts as missing.
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

std::unique_ptr<GlContext> GlContext::OpenWindow(int width, int height, const std::string& title,
                                                 std::string* error) {
    if (!glfwInit()) {
        *error = "GLFW could not start (no display?)";
        return nullptr;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    GLFWwindow* w = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!w) {
        *error = "no OpenGL 3.3 core window could be opened";
        glfwTerminate();
        return nullptr;
    }
    glfwMakeContextCurrent(w);
    // Buffer swaps wait for one screen refresh. The setting belongs to the current context, so it
    // comes after glfwMakeContextCurrent.
    glfwSwapInterval(1);
    return std::make_unique<WindowContext>(w);
}

std::unique_ptr<GlContext> GlContext::OpenOffscreen(int width, int height, std::string* error) {
    // The core EGL 1.5 entry point cannot be resolved before a display exists; the extension one can.
    EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
        *error = "no surfaceless EGL display (Mesa EGL missing?)";
        return nullptr;
    }
    // EGL creates OpenGL ES contexts unless told otherwise, so desktop OpenGL is bound before
    // eglCreateContext.
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attrs[] = {EGL_CONTEXT_MAJOR_VERSION,
                            3,
                            EGL_CONTEXT_MINOR_VERSION,
                            3,
                            EGL_CONTEXT_OPENGL_PROFILE_MASK,
                            EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                            EGL_NONE};
    EGLContext c = eglCreateContext(d, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attrs);
    if (c == EGL_NO_CONTEXT || !eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, c)) {
        *error = "no OpenGL 3.3 core context on the surfaceless EGL display";
        if (c != EGL_NO_CONTEXT) eglDestroyContext(d, c);
        eglTerminate(d);
        return nullptr;
    }
    auto ctx = std::make_unique<OffscreenContext>(d, c);
    // With no surface there is no default framebuffer to draw to, so the target is made right
    // away; this needs the context current.
    ctx->Resize(width, height);
    return ctx;
}

}  // namespace qe
