/*
 * Checks that a swipe computed for a car works when it is played. A Lot sets up a world with a
 * camera, an input surface and the cars a case needs; SwipeAim::Aim picks the press and drag
 * points, run.Drag sends them as pointer events, and PickingSurface records which car the press
 * hit and how the drag began. The last test covers cars that cannot be touched, for which no swipe
 * may come back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "bot/SwipeAim.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiScene.h"

namespace {

// What the swipe input sees of a gesture: the car its ray picks at the press, and the first drag's movement.
class PickingSurface : public qe::GameInputSurface {
public:
    qe::Object* picked = nullptr;
    // Optional, so that no drag at all can be told from a drag of zero length.
    std::optional<qe::Vec2> firstDrag;
    qe::Camera* camera = nullptr;

    void OnPointerDown(qe::PointerEventData& e) override {
        qe::Ray ray = camera->ScreenToRay(e.position);
        auto hit = qe::Physics::Of((*GetObject().GetWorld()))
                       .Raycast(ray.origin, ray.direction, SwipeAim::kPickLength,
                                (*GetObject().GetWorld()).layers.Mask({"Car"}));
        // A press that meets nothing tagged Car clears the pick, so the result belongs to the
        // latest press.
        picked = hit && hit->collider->GetObject().CompareTag("Car") ? &hit->collider->GetObject() : nullptr;
    }
    void OnDrag(qe::PointerEventData& e) override {
        // Measured from the press position, so it includes the distance covered before the drag
        // was recognised. Later drag events leave it as it is.
        if (!firstDrag) firstDrag = e.position - e.pressPosition;
    }
};

struct Lot : qe::test::UiScene {
    qe::Camera* camera = nullptr;
    PickingSurface* surface = nullptr;

    Lot() {
        // Must be the layer number that Car() gives its objects, because the surface looks the
        // layer up by this name.
        world.layers.SetName(8, "Car");
        qe::Physics::Of(world);
        qe::Object* cam = world.CreateObject("Main Camera");
        camera = cam->AddComponent<qe::Camera>();
        camera->fieldOfView = 45;
        // The game's look down onto the lot, from 40 units back.
        cam->transform().SetRotation(qe::FromEuler({55.978f, -8.323f, 0.395f}));
        // Needs the rotation set first, since Forward() comes from it. Stepping back along the
        // view direction keeps the world origin in the middle of the picture.
        cam->transform().SetPosition(-cam->transform().Forward() * 40.0f);
        surface = world.CreateObject("GameInput")->AddComponent<PickingSurface>();
        surface->camera = camera;
    }

    // The name is just a label: whatever is built here has the Car tag and layer, so the surface
    // can pick a blocker as readily as the target.
    qe::Collider* Car(qe::Vec3 at, qe::Vec3 size, std::string name = "Car") {
        qe::Object* o = world.CreateObject(std::move(name));
        o->SetTag("Car");
        o->SetLayer(8);
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<qe::Collider>();
        c->size = size;
        c->isTrigger = true;
        return c;
    }

    // Projects the point and the point one dir further on, and returns the unit direction between
    // them on screen. Perspective makes this depend on where the car stands, so it cannot be taken
    // from dir alone.
    qe::Vec2 ScreenDir(qe::Vec3 at, qe::Vec3 dir) const {
        qe::Vec3 a = camera->WorldToScreen(at), b = camera->WorldToScreen(at + dir);
        return glm::normalize(qe::Vec2(b.x - a.x, b.y - a.y));
    }
};

TEST(SwipeAim, TheSwipeInputPicksTheCarAndSeesTheDragAlongItsAxis) {
    struct Case {
        qe::Vec3 size;
        qe::Vec3 dir;
        bool hiddenCentre;  ///< a tall box stands between the camera and the car's middle
    } cases[] = {
        {{3, 1.2f, 2}, {1, 0, 0}, false},
        {{3, 1.2f, 2}, {-1, 0, 0}, false},
        {{2, 1.2f, 5}, {0, 0, 1}, false},
        {{2, 1.2f, 5}, {0, 0, -1}, true},
    };
    for (const Case& c : cases) {
        Lot lot;
        qe::Collider* target = lot.Car({0, 0.6f, 0}, c.size);
        if (c.hiddenCentre) {
            // The camera is 40 units from the origin, so the factor is 4 / 40 = 0.1 and the
            // blocker sits 4 units from the car on the line of sight. A press at the car's middle
            // would pick the blocker, so the aim has to find another spot.
            qe::Vec3 towardCamera = lot.camera->Position() * (4.0f / glm::length(lot.camera->Position()));
            lot.Car(qe::Vec3(0, 0.6f, 0) + towardCamera, {1.5f, 1.5f, 1.5f}, "Blocker");
        }
        auto swipe = SwipeAim::Aim(lot.world, *lot.camera, *target, c.dir);
        // Stops the test here, because the lines below dereference the swipe.
        ASSERT_TRUE(swipe.has_value());
        lot.run.Drag(swipe->from, swipe->to, swipe->frames);
        EXPECT_EQ(lot.surface->picked, &target->GetObject());
        ASSERT_TRUE(lot.surface->firstDrag.has_value());
        EXPECT_GE(glm::length(*lot.surface->firstDrag), qe::EventSystem::kDragThreshold);
        // A dot product above 0.999 between unit vectors allows about 2.6 degrees between the drag
        // and the car's axis on screen.
        EXPECT_GT(glm::dot(glm::normalize(*lot.surface->firstDrag), lot.ScreenDir({0, 0.6f, 0}, c.dir)),
                  0.999f);
    }
}

TEST(SwipeAim, NoAimWhereNoPartOfTheCarCanBeTouched) {
    Lot covered;
    qe::Collider* under = covered.Car({0, 0.6f, 0}, {3, 1.2f, 2});
    // The car itself is in view, but the panel lies over it and would take the press.
    covered.Box(covered.canvas, "FullScreenPanel", {0, 0}, {720, 2000});
    EXPECT_FALSE(SwipeAim::Aim(covered.world, *covered.camera, *under, {1, 0, 0}).has_value());

    Lot behind;
    // Twice the camera's position is 80 units from the origin, which puts the car 40 units behind
    // the camera.
    qe::Collider* gone = behind.Car(behind.camera->Position() * 2.0f, {3, 1.2f, 2});
    EXPECT_FALSE(SwipeAim::Aim(behind.world, *behind.camera, *gone, {1, 0, 0}).has_value());
}

}  // namespace
