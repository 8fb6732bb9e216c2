/*
 * Drives the city camera through simulated wheel and drag input and through its own flights, then
 * checks where the camera object ends up. The fixture builds a world holding a main camera and an
 * input object, and the tests advance it by steps or seconds because queued input takes effect
 * only as the world runs. The last test needs no camera control: it projects a building to the
 * screen and feeds that point to the controller's static pick.
 */
#include "game/city/ControlCamera.h"

#include <gtest/gtest.h>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/city/MyController.h"

namespace {

// A camera over the city's ground and the pointer controller as the scene's input surface.
class ControlCameraScene : public ::testing::Test {
protected:
    void SetUp() override {
        qe::EventSystem::Of(world);
        qe::Object* camObj = world.CreateObject("Main Camera");
        camObj->SetTag(qe::Camera::kMainTag);
        camObj->transform().SetPosition({20, 30, -10});
        // Pitch and yaw are both non-zero, so the camera's up vector has x, y and z parts and the
        // wheel test can check them separately.
        camObj->transform().SetRotation(qe::FromEuler({45, -43, 0}));
        cam = camObj->AddComponent<qe::Camera>();
        control = world.CreateObject("Input")->AddComponent<ControlCamera>();
        run.Step();
    }
    qe::Vec3 CameraPos() const { return cam->GetObject().transform().Position(); }
    void Scroll(float dy) {
        world.input.QueueScroll({{360, 640}, {0, dy}});
        run.Step();
    }

    qe::World world;
    qe::HeadlessRunner run{world};
    qe::Camera* cam = nullptr;
    ControlCamera* control = nullptr;
};

TEST_F(ControlCameraScene, TheWheelStepsAlongTheCameraUpAndStopsPastFiveSteps) {
    qe::Vec3 up = cam->GetObject().transform().Up();
    qe::Vec3 start = CameraPos();
    // Five of the seven notches count and the last two are refused, leaving seeScale at 5.
    for (int i = 0; i < 7; ++i) Scroll(1);
    EXPECT_EQ(control->seeScale, 5) << "widening is refused once past 4";
    qe::Vec3 moved = CameraPos() - start;
    // A notch subtracts the x and z of up but adds a whole 1 to the height, not up.y, so five
    // notches raise the camera by exactly 5.
    EXPECT_NEAR(moved.x, -5 * up.x, 1e-4f);
    EXPECT_NEAR(moved.y, 5, 1e-4f);
    EXPECT_NEAR(moved.z, -5 * up.z, 1e-4f);
    // Going from 5 to -5 takes ten notches; the other two are refused at the lower end.
    for (int i = 0; i < 12; ++i) Scroll(-1);
    EXPECT_EQ(control->seeScale, -5);
    EXPECT_NEAR(CameraPos().y, start.y - 5, 1e-4f);
}

TEST_F(ControlCameraScene, DraggingWaitsForItsOwnFlightAndKeepsInsideTheBounds) {
    qe::Vec3 start = CameraPos();
    run.Drag({300, 600}, {500, 600}, 8);
    EXPECT_EQ(CameraPos(), start) << "no flight of its own has ended yet";

    // Ending a flight started by MoveTo sets moveFinish, which is what lets the next drag move the
    // camera. The flight ends at the target plus the fixed offset mPos.
    control->MoveTo({10, 0, 10});
    run.Seconds(3);
    ASSERT_TRUE(control->moveFinish);
    qe::Vec3 there = CameraPos();
    EXPECT_NEAR(there.x, 10 + ControlCamera::mPos.x, 1e-3f);
    EXPECT_NEAR(there.z, 10 + ControlCamera::mPos.z, 1e-3f);
    run.Drag({300, 600}, {340, 600}, 4);
    EXPECT_NE(CameraPos(), there);
    EXPECT_EQ(CameraPos().y, there.y) << "a drag moves over the ground only";

    control->MoveTo({89, 0, 50});
    run.Seconds(5);
    // Starting within 4 units of the upper x limit gives the drags a bound to run into.
    ASSERT_GT(CameraPos().x, ControlCamera::CameraMaxX - 4);
    // The four end points pull left, right, down and up, five times each, so the camera is pushed
    // towards all four limits.
    for (qe::Vec2 to : {qe::Vec2{0, 600}, qe::Vec2{700, 600}, qe::Vec2{300, 0}, qe::Vec2{300, 1270}}) {
        for (int i = 0; i < 5; ++i) run.Drag({300, 600}, to, 10);
        qe::Vec3 p = CameraPos();
        EXPECT_GT(p.x, ControlCamera::CameraMinX);
        EXPECT_LT(p.x, ControlCamera::CameraMaxX);
        EXPECT_GT(p.z, ControlCamera::CameraMinZ);
        EXPECT_LT(p.z, ControlCamera::CameraMaxZ);
    }
}

TEST_F(ControlCameraScene, APointPicksTheBuildingObjectAboveATaggedCollider) {
    qe::Object* building = world.CreateObject("BuildPar1");
    // Thirty units straight ahead puts the building in the middle of the view, where its 4-unit
    // box is hit by the ray but the corner point (10, 10) misses it.
    building->transform().SetPosition(CameraPos() + cam->GetObject().transform().Forward() * 30.0f);
    qe::Object* floor = building->CreateChild("Floor");
    floor->AddComponent<qe::Collider>()->size = {4, 4, 4};
    run.Step();
    qe::Vec3 at = cam->WorldToScreen(building->transform().Position());
    EXPECT_EQ(MyController::PickBuild(*cam, {at.x, at.y}), nullptr) << "not tagged";
    floor->SetTag(MyController::kBuildTag);
    // The tag and collider are on the child, yet the pick returns the parent building.
    EXPECT_EQ(MyController::PickBuild(*cam, {at.x, at.y}), building);
    EXPECT_EQ(MyController::PickBuild(*cam, {10, 10}), nullptr) << "nothing there";
}

}  // namespace
