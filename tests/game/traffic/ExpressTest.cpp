/*
 * Checks the Express bubble that floats over a car, using the game's own UI templates in a
 * headless world. Open loads a template, places it on the canvas and hands it the car; from then
 * on the bubble follows physics steps, appearing once it is placed, pulsing, and destroying itself
 * at the end or when its car is gone. KeepOnScreen is also tested alone with plain numbers. Tests
 * hold the bubble through a Ref, since the Express pointer is of no use once the object is
 * destroyed.
 */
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
        // Registers the game's component types before any template is loaded, so that Express can
        // be found by name when one is built.
        RegisterGameTypes(qe::TypeRegistry::Global());
        qe::Object* cam = world.CreateObject("Main Camera");
        cam->SetTag(qe::Camera::kMainTag);
        cam->AddComponent<qe::Camera>();
        // Moved back along z so that the car at z 0 is in front of the camera.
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
        // Anchoring to the bottom-left corner makes the anchored position count from the same
        // origin as screen coordinates, which the tests compare it with.
        o->GetComponent<qe::RectTransform>()->SetAnchors({0, 0}, {0, 0});
        Express* e = o->GetComponent<Express>();
        // Called before any step has run, so the first step can already place the bubble.
        e->StartMove(car);
        return e;
    }

    // Tells a hidden bubble from a destroyed one: while hidden, the object exists but none of its
    // graphics is enabled.
    static bool AnyGraphicShown(const Express& e) {
        for (auto* g : e.GetObject().GetComponentsInChildren<qe::Graphic>(true))
            if (g->Enabled()) return true;
        return false;
    }

    qe::World world;
    // A fixed step of 0.02 s makes the length of the pulse predictable.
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
    // Converts screen pixels to canvas units, as the canvas is 720 units wide whatever the screen
    // width.
    float k = 720.0f / float(world.screenWidth);
    EXPECT_NEAR(at.x, screen.x * k, 1e-3);
    EXPECT_NEAR(at.y, screen.y * k, 1e-3);

    float smallest = 1;
    // The time limit ends the loop even if the bubble never goes away.
    while (bubble && world.time.time < 5) {
        smallest = std::min(smallest, bubble->transform().LocalScale().x);
        run.Step();
    }
    EXPECT_FALSE(bubble);
    // Three shrinks from 1.0 to below 0.7 and two growths back, about 31 steps of 0.02 s each.
    EXPECT_NEAR(world.time.time, 3.15, 0.1);
    // The scale turns around just after passing 0.7, so it may fall short by about one step, near
    // 0.01, but no further.
    EXPECT_GT(smallest, 0.68f);
    EXPECT_TRUE(car) << "the car is untouched";
}

TEST_F(Bubble, GoesOnTheNextPhysicsStepOnceItsCarIsDestroyed) {
    Express* e = Open("ExpressWin3");
    ASSERT_TRUE(e);
    qe::Ref<qe::Object> bubble(&e->GetObject());
    run.Step();
    world.Destroy(car);
    // A single step is enough; the bubble does not play out its pulses first.
    run.Step();
    EXPECT_FALSE(bubble);
}

TEST(BubblePlace, StaysInsideTheViewAndUnderTheTopBar) {
    // lo and hi are the bubble's extents around its position. In a view 720 wide, x may therefore
    // run from 0 + 100 to 720 - 100 = 620, and y starts at 20.
    const qe::Vec2 view{720, 1280}, lo{-100, -20}, hi{100, 160};
    // The highest allowed position: the bubble's upper extent must end below the top bar.
    const float top = view.y - Express::kTopBar - hi.y;
    struct Case {
        qe::Vec2 at, want;
        const char* why;
    } cases[] = {
        {{360, 600}, {360, 600}, "inside: untouched"},  {{30, 600}, {100, 600}, "off the left edge"},
        {{700, 600}, {620, 600}, "off the right edge"}, {{360, 1200}, {360, top}, "under the top bar"},
        {{360, -50}, {360, 20}, "below the bottom"},    {{-80, 2000}, {100, top}, "a corner"},
    };
    for (const Case& c : cases) {
        qe::Vec2 got = Express::KeepOnScreen(c.at, view, lo, hi);
        EXPECT_NEAR(got.x, c.want.x, 1e-4f) << c.why;
        EXPECT_NEAR(got.y, c.want.y, 1e-4f) << c.why;
    }
    // The limits cross here: the right edge asks for x of at most 100 - 100 = 0 while the left
    // asks for at least 100. The left and bottom limits win.
    qe::Vec2 tiny = Express::KeepOnScreen({50, 50}, {100, 300}, lo, hi);
    EXPECT_EQ(tiny, qe::Vec2(100, 20)) << "too small a view keeps the left and bottom edges in";
}

TEST_F(Bubble, ACarAtTheScreensCornerKeepsItsBubbleInView) {
    Express* e = Open("ExpressWaitCar0");
    ASSERT_TRUE(e);
    // Far up and to the right of the view, so both the right edge and the top bar limit the
    // bubble.
    car->transform().SetPosition({1000, 1000, 0});
    run.Step();
    qe::Vec2 at = e->GetComponent<qe::RectTransform>()->AnchoredPosition();
    float k = 720.0f / float(world.screenWidth);
    qe::Vec2 view{720, float(world.screenHeight) * k};
    // The children make up the visible area, so their own offsets are added to the bubble's
    // position instead of checking that position alone.
    for (const auto& child : e->GetObject().Children()) {
        auto* r = child->GetComponent<qe::RectTransform>();
        // Stops the test here, as the lines below use the pointer.
        ASSERT_NE(r, nullptr);
        EXPECT_GE(at.x + r->OffsetMin().x, -1e-3f) << child->Name();
        EXPECT_LE(at.x + r->OffsetMax().x, view.x + 1e-3f) << child->Name();
        EXPECT_LE(at.y + r->OffsetMax().y, view.y - Express::kTopBar + 1e-3f) << child->Name();
    }
}

}  // namespace
