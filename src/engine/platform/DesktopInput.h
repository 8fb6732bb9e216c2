#pragma once
// Turns desktop window events (GLFW's codes) into the world's pointer, scroll and key events: the left mouse
// button is finger 0, Escape is the back key, losing focus pauses the application. Needs no window.
#include "engine/core/Math.h"

namespace qe {

class World;

class DesktopInput {
public:
    explicit DesktopInput(World& world) : world_(world) {}

    /// Window size in screen units and framebuffer size in pixels (they differ on high-DPI screens).
    void OnResize(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight);
    /// Cursor in window units from the top-left, as GLFW reports it.
    void OnCursor(double x, double y);
    void OnMouseButton(int button, int action);
    void OnScroll(double dx, double dy);
    void OnKey(int key, int action);
    void OnFocus(bool focused);
    /// The window is closing or iconified: a held finger is lifted.
    void ReleasePointer();

    /// Cursor in pixels, origin bottom-left.
    Vec2 CursorPixels() const { return cursor_; }
    bool PointerHeld() const { return held_; }

private:
    World& world_;
    Vec2 cursor_{0, 0};
    Vec2 pixelsPerUnit_{1, 1};
    int framebufferHeight_ = 0;
    bool held_ = false;
    bool focused_ = true;
};

}  // namespace qe
