// The page's GL context: WebGL 2 on the canvas "#canvas", whose pixel size the web front end keeps at the
// page's size times the device pixel ratio.
#include "engine/render/gl/GlContext.h"

#include <emscripten/html5.h>

namespace qe {

namespace {

class WebGlContext : public GlContext {
public:
    explicit WebGlContext(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle) : handle_(handle) {}
    ~WebGlContext() override { emscripten_webgl_destroy_context(handle_); }
    unsigned Framebuffer() const override { return 0; }
    int Width() const override {
        int w = 0, h = 0;
        emscripten_get_canvas_element_size("#canvas", &w, &h);
        return w;
    }
    int Height() const override {
        int w = 0, h = 0;
        emscripten_get_canvas_element_size("#canvas", &w, &h);
        return h;
    }

private:
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle_;
};

}  // namespace

bool GlContext::DisplayAvailable() {
    return true;
}

std::unique_ptr<GlContext> GlContext::OpenWindow(int, int, const std::string&, std::string* error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = false;
    attrs.depth = true;
    attrs.stencil = true;
    attrs.antialias = false;  // the renderer's own anti-aliasing pass does it
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context("#canvas", &attrs);
    if (handle <= 0) {
        *error = "this browser has no WebGL 2";
        return nullptr;
    }
    emscripten_webgl_make_context_current(handle);
    return std::make_unique<WebGlContext>(handle);
}

std::unique_ptr<GlContext> GlContext::OpenOffscreen(int, int, std::string* error) {
    *error = "the browser build draws only into its page";
    return nullptr;
}

}  // namespace qe
