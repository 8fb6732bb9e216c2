/*
 * Rescales and flips cursor positions into bottom-left framebuffer pixels, tracks one held
 * pointer, and queues the results on the world's input. Resizing sets the scale and height that
 * later cursor moves use, so a valid size must arrive before the first cursor event. Buttons and
 * scrolling carry no position of their own and take the last cursor. Button release and focus loss
 * lift the pointer through the same method, so no Down gets two Ups.
 */
#include "engine/platform/DesktopInput.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/core/World.h"

namespace qe {

namespace {

Key MapKey(int key) {
    switch (key) {
        case GLFW_KEY_ESCAPE:
            return Key::Escape;
        case GLFW_KEY_SPACE:
            return Key::Space;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
            return Key::Enter;
        case GLFW_KEY_LEFT:
            return Key::Left;
        case GLFW_KEY_RIGHT:
            return Key::Right;
        case GLFW_KEY_UP:
            return Key::Up;
        case GLFW_KEY_DOWN:
            return Key::Down;
        case GLFW_KEY_F1:
            return Key::F1;
        case GLFW_KEY_F2:
            return Key::F2;
        case GLFW_KEY_F3:
            return Key::F3;
        default:
            return Key::Other;
    }
}

}  // namespace

void DesktopInput::OnResize(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight) {
    // A minimised window can report a zero size; keeping the last good scale also avoids dividing
    // by zero.
    if (windowWidth <= 0 || windowHeight <= 0 || framebufferWidth <= 0 || framebufferHeight <= 0) return;
    pixelsPerUnit_ = {float(framebufferWidth) / float(windowWidth),
                      float(framebufferHeight) / float(windowHeight)};
    framebufferHeight_ = framebufferHeight;
    world_.screenWidth = framebufferWidth;
    world_.screenHeight = framebufferHeight;
}

void DesktopInput::OnCursor(double x, double y) {
    // With a window 720 units high and a framebuffer of 1440 pixels the scale is 2, so y = 100
    // becomes 1440 - 200 = 1240.
    cursor_ = {float(x) * pixelsPerUnit_.x, float(framebufferHeight_) - float(y) * pixelsPerUnit_.y};
    if (held_) world_.input.QueuePointer({0, PointerPhase::Move, cursor_});
}

void DesktopInput::OnMouseButton(int button, int action) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    if (action == GLFW_PRESS && !held_) {
        held_ = true;
        world_.input.QueuePointer({0, PointerPhase::Down, cursor_});
    } else if (action == GLFW_RELEASE && held_) {
        ReleasePointer();
    }
}

void DesktopInput::ReleasePointer() {
    if (!held_) return;
    held_ = false;
    world_.input.QueuePointer({0, PointerPhase::Up, cursor_});
}

void DesktopInput::OnScroll(double dx, double dy) {
    world_.input.QueueScroll({cursor_, {float(dx), float(dy)}});
}

void DesktopInput::OnKey(int key, int action) {
    // Repeats are dropped, so a held key counts as one press.
    if (action == GLFW_REPEAT) return;
    world_.input.QueueKey({MapKey(key), action == GLFW_PRESS});
}

void DesktopInput::OnFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    // Lifted here because the button's release may go to another window, which would leave the
    // pointer held.
    if (!focused) ReleasePointer();
    world_.SetApplicationPaused(!focused);
}

}  // namespace qe
