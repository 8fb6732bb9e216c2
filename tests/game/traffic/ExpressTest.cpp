#include "game/traffic/Express.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetLoader.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/resources/RegisterGameTypes.h"

namespace {

class Bubble : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes(qe::TypeRegistry::Global());
        qe::Object* cam = world.CreateObject("Main Camera");
        cam->SetTag(qe::Camera::kMainTag);
        cam->AddComponent<qe::Camera>();
        cam->transform().SetPosition({0, 0, -10});
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<qe::Canvas>();
        canvas->AddComponent<qe::RectTransform>();
        car = world.CreateObject("Car");
        car->transform().SetPosition({1, 2, 0});
    }

    Express* Open(const char* name) {
        std::string error;
        auto tpl = std::dynamic_pointer_cast<const qe::TemplateAsset>(loader.LoadNow(
            std::string("Assets/Quillon/GameRes/NormaleRes/UI/Express/") + name + ".json", &error));
        EXPECT_TRUE(tpl) << error;
        if (!tpl) return nullptr;
        qe::Object* o = world.Instantiate(*tpl->root, canvas);
        o->GetComponent<qe::RectTransform>()->SetAnchors({0, 0}, {0, 0});
        Express* e = o->GetComponent<Express>();
        e->StartMove(car);
        return e;
    }

    static bool AnyGraphicShown(const Express& e) {
        for (auto* g : e.GetObject().GetComponentsInChildren<qe::Graphic>(true))
            if (g->Enabled()) return true;
        return false;
    }

    qe::World world;
    qe::HeadlessRunner run{world, 0.02f};
    qe::AssetLoader loader{world};
    qe::Object* canvas = nullptr;
    qe::Object* car = nullptr;
};

TEST_F(Bubble, ShowsOnlyOnceItStandsOverItsCarThenPulsesThreeTimesAndGoes) {
    Express* e = Open("ExpressWaitCar0");
    ASSERT_TRUE(e);
    qe::Ref<qe::Object> bubble(&e->GetObject());
    EXPECT_FALSE(AnyGraphicShown(*e)) << "hidden until placed";
    run.Step();
    ASSERT_TRUE(AnyGraphicShown(*e));
    qe::Vec3 screen = qe::Camera::Main(world)->WorldToScreen(car->transform().Position());
    qe::Vec2 at = e->GetComponent<qe::RectTransform>()->AnchoredPosition();
    float k = 720.0f / float(world.screenWidth);
    EXPECT_NEAR(at.x, screen.x * k, 1e-3);
    EXPECT_NEAR(at.y, screen.y * k, 1e-3);

    float smallest = 1;
    while (bubble && world.time.time < 5) {
        smallest = std::min(smallest, bubble->transform().LocalScale().x);
        run.Step();
    }
    EXPECT_FALSE(bubble);
    // Three shrinks from 1.0 to below 0.7 and two growths back, about 31 steps of 0.02 s each.
    EXPECT_NEAR(world.time.time, 3.15, 0.1);
    EXPECT_GT(smallest, 0.68f);
    EXPECT_TRUE(car) << "the car is untouched";
}

TEST_F(Bubble, GoesOnTheNextPhysicsStepOnceItsCarIsDestroyed) {
    Express* e = Open("ExpressWin3");
    ASSERT_TRUE(e);
    qe::Ref<qe::Object> bubble(&e->GetObject());
    run.Step();
    world.Destroy(car);
    run.Step();
    EXPECT_FALSE(bubble);
}

}  // namespace
