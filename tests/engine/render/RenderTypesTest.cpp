/*
 * Follows component fields from JSON files to live components. SetUp writes a material and a
 * template to a temporary asset folder, the loader reads the template, and world.Instantiate
 * builds the objects from it. Field values are then compared on the components. Two further
 * templates cover failures: a missing material shows up when the object is created, a wrong enum
 * name already when the file is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TempAssets.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace {

// Mixes fields that are given with fields left out, so defaults are tested too: the viewport has
// no y or height, and Glass has a filter without a mesh name.
const char* kCar = R"({
  "kind": "template", "name": "Car",
  "components": [
    {"type": "MeshFilter", "fields": {"mesh": "Capsule"}},
    {"type": "MeshRenderer", "fields": {"material": "Assets/m/Red.json", "castShadows": false}},
    {"type": "ParticleSystem", "fields": {"loop": false, "rateOverTime": 0, "space": "World",
      "bursts": [{"time": 0, "count": 4}], "sizeOverLife": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}}}],
  "children": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
      "fieldOfView": 45, "farClip": 700, "antiAliasing": true, "viewport": {"x": 0.5, "width": 0.5},
      "cullingMask": ["Default"]}}]},
    {"name": "Sun", "components": [{"type": "Light", "fields": {"shadows": "Hard", "shadowStrength": 0.4}}]},
    {"name": "Glass", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer", "fields": {"color": "#80c0ff80"}}]}]
})";

class RenderTypes : public ::testing::Test {
protected:
    void SetUp() override {
        files.Write("m/Red.json", R"({"kind": "material", "color": "#ff0000", "lit": false})");
        files.Write("t/Car.json", kCar);
    }
    // Loads the template and creates one instance in world. A failed load or an asset of another
    // kind makes the cast give null; that is recorded with the loader's message, and null is
    // returned, so callers assert on the result before using it.
    qe::Object* Spawn() {
        std::string error;
        auto t =
            std::dynamic_pointer_cast<const qe::TemplateAsset>(loader.LoadNow("Assets/t/Car.json", &error));
        EXPECT_TRUE(t) << error;
        return t ? world.Instantiate(*t->root) : nullptr;
    }
    TempAssets files;
    qe::World world;
    // Needs both world and the folder of files, so it is declared after them.
    qe::AssetLoader loader{world, files.Root()};
};

TEST_F(RenderTypes, TemplateFieldsReachTheComponents) {
    qe::Object* car = Spawn();
    ASSERT_TRUE(car);
    EXPECT_EQ(car->GetComponent<qe::MeshFilter>()->Primitive(), qe::PrimitiveType::Capsule);
    auto* r = car->GetComponent<qe::MeshRenderer>();
    ASSERT_TRUE(r->material) << "the material file is read when the renderer is created";
    // Exact comparison works because the channels are 00 and ff, which map to 0 and 1 without
    // rounding.
    EXPECT_EQ(r->material->color, (qe::Color{1, 0, 0, 1}));
    EXPECT_FALSE(r->material->lit);
    EXPECT_FALSE(r->castShadows);

    auto* fx = car->GetComponent<qe::ParticleSystem>();
    EXPECT_EQ(fx->space, qe::SimulationSpace::World);
    // No frame has been run, so the burst at time 0 must have been emitted during Instantiate.
    EXPECT_EQ(fx->ParticleCount(), 4u) << "plays on creation with its burst";
    EXPECT_FLOAT_EQ(fx->sizeOverLife.Evaluate(0.5f), 0.5f);

    qe::Camera* cam = qe::Camera::Main(world);
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45);
    EXPECT_TRUE(cam->antiAliasing);
    // Only x and width come from the file; y 0 and height 1 are the defaults.
    EXPECT_EQ(cam->viewport, (qe::ViewRect{0.5f, 0, 0.5f, 1}));
    // Layer names become bits: Default is layer 0, so the mask is 1.
    EXPECT_EQ(cam->cullingMask, 1u);
    auto* sun = qe::Light::First(world);
    ASSERT_TRUE(sun);
    EXPECT_EQ(sun->shadows, qe::ShadowMode::Hard);

    auto* glass = car->Find("Glass")->GetComponent<qe::MeshRenderer>();
    ASSERT_TRUE(glass->material);
    // The last two digits of #80c0ff80 are the alpha, 128 of 255, about 0.5.
    EXPECT_TRUE(glass->material->transparent) << "a see-through colour makes a see-through material";
}

TEST_F(RenderTypes, InstancesShareTheirMaterialFile) {
    qe::Object* a = Spawn();
    qe::Object* b = Spawn();
    ASSERT_TRUE(a && b);
    // Equal pointers mean one shared material: a change made through one car shows on the other.
    EXPECT_EQ(a->GetComponent<qe::MeshRenderer>()->material, b->GetComponent<qe::MeshRenderer>()->material);
}

TEST_F(RenderTypes, MissingMaterialIsLoggedWithItsKeyAndLeavesNoMaterial) {
    files.Write("t/Bare.json", R"({"kind": "template", "name": "Bare", "components": [
        {"type": "MeshFilter"}, {"type": "MeshRenderer", "fields": {"material": "Assets/m/Gone.json"}}]})");
    std::string error;
    auto t = std::dynamic_pointer_cast<const qe::TemplateAsset>(loader.LoadNow("Assets/t/Bare.json", &error));
    // The template itself is valid; a bad material path does not stop it from loading.
    ASSERT_TRUE(t) << error;
    // Starts after the load, so the one error counted below comes from Instantiate.
    qe::LogCapture log;
    qe::Object* o = world.Instantiate(*t->root);
    EXPECT_EQ(o->GetComponent<qe::MeshRenderer>()->material, nullptr);
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "Assets/m/Gone.json"), 1);
}

TEST_F(RenderTypes, UnknownEnumNamesAreErrorsNamingTheField) {
    files.Write("t/Bad.json", R"({"kind": "template", "name": "Bad", "components": [
        {"type": "Light", "fields": {"shadows": "Blurry"}}]})");
    // ReadNow returns its errors in the result, so no log needs capturing here.
    qe::AssetReadResult r = loader.ReadNow("Assets/t/Bad.json");
    ASSERT_FALSE(r.errors.empty());
    EXPECT_NE(r.errors[0].find("shadows"), std::string::npos) << r.errors[0];
}

}  // namespace
