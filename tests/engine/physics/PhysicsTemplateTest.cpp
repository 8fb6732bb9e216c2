/*
 * Runs a template from JSON file to physics: it loads a moving body with a trigger collider on a
 * child, places a copy in front of a wall and notes in which steps they touch. The velocity,
 * collider centre and size must all come through from the file for the steps to match.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TempAssets.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace {

// The body drives +1 per step; its nose sits 1.5 ahead of it, so the nose reaches the wall first.
const char* kCar = R"({
  "kind": "template", "name": "Car",
  "components": [{"type": "Rigidbody", "fields": {"velocity": [50, 0, 0], "isKinematic": false}}],
  "children": [{"name": "Nose", "components": [
    {"type": "Collider", "fields": {"center": [1.5, 0, 0], "size": [1, 1, 1], "isTrigger": true}}]}]
})";

// Enter and stay set the same flag, so a continuing contact counts in every step and not just the
// first.
struct TouchProbe : qe::Component {
    bool touched = false;
    void OnTriggerEnter(qe::Collider&) override { touched = true; }
    void OnTriggerStay(qe::Collider&) override { touched = true; }
};

TEST(PhysicsTemplate, InstanceOfATemplateDrivesAndTouchesAsItsFieldsSay) {
    TempAssets files;
    files.Write("t/Car.json", kCar);
    qe::World world;
    qe::AssetLoader loader{world, files.Root()};
    std::string error;
    auto car =
        std::dynamic_pointer_cast<const qe::TemplateAsset>(loader.LoadNow("Assets/t/Car.json", &error));
    ASSERT_TRUE(car) << error;

    qe::Object* wall = world.CreateObject("wall");
    wall->AddComponent<qe::Collider>()->size = qe::Vec3(2);
    auto* probe = wall->AddComponent<TouchProbe>();
    world.Instantiate(*car->root)->transform().SetLocalPosition(qe::Vec3(-4, 0, 0));
    // A frame of zero length moves nothing, so the car is still at -4 when the counted steps
    // begin.
    world.Step(0);
    std::vector<int> touching;
    for (int step = 1; step <= 6; ++step) {
        probe->touched = false;
        world.Step(qe::Time::kFixedDelta);
        if (probe->touched) touching.push_back(step);
    }
    // Nose centre at -4 + step + 1.5 meets the wall's half width 1 plus its own 0.5.
    EXPECT_EQ(touching, (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
