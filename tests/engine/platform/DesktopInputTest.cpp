/*
 * Feeds made-up window events into a DesktopInput and checks what reaches the world: pointer and
 * scroll events, key state, screen size and pause calls. The fixture registers a recorder with the
 * world's input and sets a window size first, because cursor positions are converted with that
 * size. Tests then call the On... handlers, run Dispatch, and read what the recorder or the key
 * queries hold.
 */
#include <gtest/gtest.h>

#include <vector>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/core/World.h"
#include "engine/platform/DesktopInput.h"

namespace {

using qe::PointerPhase;
using qe::Vec2;

struct Recorder : qe::InputListener {
    std::vector<qe::PointerEvent> pointers;
    std::vector<qe::ScrollEvent> scrolls;
    void OnPointer(const qe::PointerEvent& e) override { pointers.push_back(e); }
    void OnScroll(const qe::ScrollEvent& e) override { scrolls.push_back(e); }
};

struct PauseRecorder : qe::Component {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

class DesktopInputTest : public ::testing::Test {
protected:
    DesktopInputTest() {
        world.input.AddListener(&rec);
        // A 360 x 640 window on a screen with two pixels per unit.
        input.OnResize(360, 640, 720, 1280);
    }
    // Runs before the members are destroyed, so the listener is removed while both the world and
    // the recorder still exist.
    ~DesktopInputTest() override { world.input.RemoveListener(&rec); }
    // Declared before input, which is constructed from it.
    qe::World world;
    qe::DesktopInput input{world};
    Recorder rec;
};

// Units are doubled and y is flipped: cursor (10, 20) becomes x = 20, y = 1280 - 40 = 1240, and
// (100, 600) becomes (200, 80). The right button and the moves made with no left button held add
// no events.
TEST_F(DesktopInputTest, LeftButtonDragIsFingerZeroInPixelsFromTheBottomLeft) {
    EXPECT_EQ(world.screenWidth, 720);
    EXPECT_EQ(world.screenHeight, 1280);
    input.OnCursor(10, 20);  // hovering: no finger
    input.OnMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
    input.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    input.OnCursor(100, 600);
    input.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    input.OnCursor(5, 5);
    world.input.Dispatch();

    ASSERT_EQ(rec.pointers.size(), 3u);
    const struct {
        PointerPhase phase;
        Vec2 at;
    } expected[] = {
        {PointerPhase::Down, {20, 1240}}, {PointerPhase::Move, {200, 80}}, {PointerPhase::Up, {200, 80}}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rec.pointers[i].id, 0);
        EXPECT_EQ(rec.pointers[i].phase, expected[i].phase) << i;
        EXPECT_EQ(rec.pointers[i].position, expected[i].at) << i;
    }
}

TEST_F(DesktopInputTest, ScrollCarriesTheCursorAndKeysMapWithEscapeAsBack) {
    input.OnCursor(180, 320);
    input.OnScroll(0, -2);
    input.OnKey(GLFW_KEY_ESCAPE, GLFW_PRESS);
    input.OnKey(GLFW_KEY_ESCAPE, GLFW_REPEAT);
    input.OnKey(GLFW_KEY_SPACE, GLFW_PRESS);
    world.input.Dispatch();
    ASSERT_EQ(rec.scrolls.size(), 1u);
    // The position is scaled to pixels, but the scroll delta passes through unscaled.
    EXPECT_EQ(rec.scrolls[0].position, Vec2(360, 640));
    EXPECT_EQ(rec.scrolls[0].delta, Vec2(0, -2));
    EXPECT_TRUE(world.input.KeyDown(qe::Key::Escape));
    EXPECT_TRUE(world.input.KeyDown(qe::Key::Space));
    input.OnKey(GLFW_KEY_ESCAPE, GLFW_RELEASE);
    world.input.Dispatch();
    EXPECT_FALSE(world.input.KeyHeld(qe::Key::Escape));
}

TEST_F(DesktopInputTest, FocusLossPausesOnceAndLiftsAHeldFinger) {
    auto* pause = world.CreateObject("p")->AddComponent<PauseRecorder>();
    input.OnCursor(50, 50);
    input.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    input.OnFocus(false);
    input.OnFocus(false);
    input.OnFocus(true);
    world.input.Dispatch();
    EXPECT_EQ(pause->calls, (std::vector<bool>{true, false}));
    ASSERT_EQ(rec.pointers.size(), 2u);
    // No button release was sent; losing focus alone ended the drag.
    EXPECT_EQ(rec.pointers[1].phase, PointerPhase::Up);
    EXPECT_FALSE(input.PointerHeld());
}

TEST_F(DesktopInputTest, ResizeKeepsTheCursorMappingInStep) {
    input.OnResize(500, 500, 500, 500);
    input.OnCursor(100, 100);
    EXPECT_EQ(input.CursorPixels(), Vec2(100, 400));
    EXPECT_EQ(world.screenWidth, 500);
    // A zero size must not replace the last real one, so the width stays 500.
    input.OnResize(0, 0, 0, 0);  // minimised
    EXPECT_EQ(world.screenWidth, 500);
}

}  // namespace
