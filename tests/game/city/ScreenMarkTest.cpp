// The marks that follow a building on screen: the upgrade sign's bob, the bubble, the scissors and the
// balloons of a ribbon cutting, all placed by the shared projection.
#include <gtest/gtest.h>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/city/Balloon.h"
#include "game/city/BalloonControl.h"
#include "game/city/BuildExpress.h"
#include "game/city/CutRibbonControl.h"
#include "game/city/UpSignControl.h"

namespace {

// Sets up a tilted camera and one building on a 1440 by 2560 screen. The tests attach one mark
// component at a time and compare its RectTransform with the place that Expected works out
// independently.
class ScreenMark : public ::testing::Test {
protected:
    void SetUp() override {
        world.screenWidth = 1440;
        world.screenHeight = 2560;
        qe::Object* camObj = world.CreateObject("Main Camera");
        camObj->SetTag(qe::Camera::kMainTag);
        camObj->transform().SetPosition({3, 12, -16});
        camObj->transform().SetRotation(qe::FromEuler({35, 0, 0}));
        cam = camObj->AddComponent<qe::Camera>();
        building = world.CreateObject("BuildPar1");
        building->transform().SetPosition({5, 0.1f, 4});
    }
    /// Where a mark with these offsets (before the size factor k / distance) belongs.
    qe::Vec2 Expected(float k, qe::Vec2 offset, float& scale) const {
        qe::Vec3 at = building->transform().Position();
        qe::Vec3 screen = cam->WorldToScreen(at);
        // The size factor shrinks with distance. Here the camera is about 23.36 units from the
        // building, so k = 28 gives a scale near 1.2.
        scale = k / glm::length(cam->GetObject().transform().Position() - at);
        // Screen pixels are halved into UI units, so the 1440 by 2560 screen spans 720 by 1280.
        // The offset is scaled too: (-125, 83) at 1.2 becomes roughly (-150, 99.5).
        return qe::Vec2{screen.x, screen.y} * 0.5f + offset * scale;
    }
    static qe::Object* Mark(qe::World& w, const char* name) {
        qe::Object* o = w.CreateObject(name);
        // The RectTransform goes on before the mark's own component, and it is where the tests
        // read the anchored position.
        o->AddComponent<qe::RectTransform>();
        return o;
    }

    qe::World world;
    qe::HeadlessRunner run{world};
    qe::Camera* cam = nullptr;
    qe::Object* building = nullptr;
};

TEST_F(ScreenMark, TheUpgradeSignBobsPastItsLimitsAndSitsAtItsScaledOffset) {
    qe::Object* o = Mark(world, "UpSignCan");
    auto* sign = o->AddComponent<UpSignControl>();
    sign->StartMove(building, {-125, 82});
    float highest = 0, lowest = 0;
    // At one unit a call the sign climbs for 51 calls and falls for 52, so 120 calls see both
    // turning points.
    for (int i = 0; i < 120; ++i) {
        sign->Bob();
        highest = std::max(highest, sign->nowY);
        lowest = std::min(lowest, sign->nowY);
    }
    EXPECT_EQ(highest, 51) << "turns down once above 50";
    EXPECT_EQ(lowest, -1) << "turns up once below 0";

    // StartMove begins the bob again from 0, which is why nowY is 1 after a single step and not a
    // continuation of the loop above.
    sign->StartMove(building, {-125, 82});
    run.Step();
    float scale = 0;
    qe::Vec2 want = Expected(28, {-125, 82 + sign->nowY}, scale);
    EXPECT_FLOAT_EQ(sign->nowY, 1);
    EXPECT_FLOAT_EQ(o->transform().LocalScale().x, scale);
    qe::Vec2 got = o->GetComponent<qe::RectTransform>()->AnchoredPosition();
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

TEST_F(ScreenMark, TheBubbleSitsToItsSideRisesAndGoes) {
    for (bool left : {true, false}) {
        SCOPED_TRACE(left);
        qe::Object* o = Mark(world, "MaxLevelExpress");
        // The Ref turns false once the object is destroyed, so the test can ask about the bubble
        // after it has gone; the raw pointer could not be used for that.
        qe::Ref<qe::Object> ref(o);
        auto* bubble = o->AddComponent<BuildExpress>();
        bubble->StartMove(building, left);
        // The sideways offset varies between 25 and 44 in size, so the test checks its range and
        // sign, then uses the actual value for the expected position.
        EXPECT_GE(std::abs(bubble->offsetX), 25);
        EXPECT_LE(std::abs(bubble->offsetX), 44);
        EXPECT_EQ(bubble->offsetX < 0, left);
        run.Step();
        float scale = 0;
        // One step has lifted the bubble by 1.5, hence the y offset.
        qe::Vec2 want = Expected(42, {bubble->offsetX, 1.5f}, scale);
        qe::Vec2 got = o->GetComponent<qe::RectTransform>()->AnchoredPosition();
        EXPECT_NEAR(got.x, want.x, 1e-3f);
        EXPECT_NEAR(got.y, want.y, 1e-3f);
        // These 38 frames and the step before make 39, and 39 * 1.5 = 58.5. The 40th reaches 60,
        // and the second of the next two frames leaves room for the object to go.
        run.Frames(38);
        EXPECT_TRUE(ref) << "still rising at 58.5";
        run.Frames(2);
        EXPECT_FALSE(ref) << "gone at 60";
    }
}

TEST_F(ScreenMark, TheScissorsSitOnTheBuildingAtAHundredTimesTheSizeFactor) {
    qe::Object* o = Mark(world, "db_scissors");
    auto* scissors = o->AddComponent<CutRibbonControl>();
    // No step runs between SetData and the checks, so SetData itself has to place the mark.
    scissors->SetData(building);
    float scale = 0;
    qe::Vec2 want = Expected(28, {0, 0}, scale);
    qe::Vec2 got = o->GetComponent<qe::RectTransform>()->AnchoredPosition();
    EXPECT_NEAR(got.x, want.x, 1e-3f) << "placed at once, never a frame at the corner";
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_FLOAT_EQ(o->transform().LocalScale().x, 100 * scale);

    // The new place also changes the distance, from about 23.36 to 29.44, so Expected must be
    // worked out again for the position to match.
    building->transform().SetPosition({-4, 0.1f, 10});
    run.Step();
    want = Expected(28, {0, 0}, scale);
    got = o->GetComponent<qe::RectTransform>()->AnchoredPosition();
    EXPECT_NEAR(got.x, want.x, 1e-3f) << "follows the building";
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

TEST_F(ScreenMark, TheBalloonsRiseForFourFifthsOfASecondThenBurst) {
    qe::Object* o = Mark(world, "Balloom2DEffect1");
    // The balloons are parented before BalloonControl is added, because its list is already
    // expected to hold them right after AddComponent.
    for (int i = 0; i < 3; ++i) Mark(world, "Balloon")->SetParent(o, false);
    for (auto& child : o->Children()) child->AddComponent<Balloon>();
    qe::Ref<qe::Object> ref(o);
    auto* burst = o->AddComponent<BalloonControl>();
    ASSERT_EQ(burst->balloons.size(), 3u);
    run.Seconds(0.3f);  // the element waits where it was made until it is given its building
    EXPECT_EQ(burst->nowUp, 0);

    burst->SetData(building);
    const float start = float(world.time.time);
    struct Row {
        float at;       ///< seconds after SetData
        float nowUp;    ///< 5 per 0.02 s, give or take the step under way
        bool balloons;  ///< still there
    };
    // The rise is 5 per 0.02 s: 0.1 s is 5 steps or 25, and 0.4 s is 20 steps or 100. It reaches
    // 200 at 0.8 s and stays there, so the last two rows expect the same height with no balloons.
    for (Row row : {Row{0.1f, 25, true}, Row{0.4f, 100, true}, Row{0.76f, 190, true}, Row{0.84f, 200, false},
                    Row{2.0f, 200, false}}) {
        SCOPED_TRACE(row.at);
        // Row times count from SetData, not from the previous row. The small slack keeps float
        // rounding from costing an extra frame.
        run.Until([&] { return float(world.time.time) - start >= row.at - 1e-4f; }, 3);
        EXPECT_NEAR(burst->nowUp, row.nowUp, 5);
        int alive = 0;
        // Counts the references that still point to a live balloon; the loop below checks the same
        // thing from the parent's side.
        for (auto& b : burst->balloons) alive += bool(b);
        EXPECT_EQ(alive > 0, row.balloons);
        int children = 0;
        for (auto& c : o->Children()) children += c->IsAlive();
        EXPECT_EQ(children > 0, row.balloons) << "burst balloons leave the element";
        float scale = 0;
        qe::Vec2 want = Expected(28, {0, burst->nowUp}, scale);
        qe::Vec2 got = o->GetComponent<qe::RectTransform>()->AnchoredPosition();
        EXPECT_NEAR(got.y, want.y, 1e-2f);
        // The element is drawn at 0.6 of the size factor, while its offset uses the whole factor.
        EXPECT_FLOAT_EQ(o->transform().LocalScale().x, 0.6f * scale);
    }
    EXPECT_TRUE(ref) << "the emptied element stays";
}

TEST_F(ScreenMark, ABalloonSwaysThroughItsEightTiltsAndStartsOver) {
    qe::Object* o = Mark(world, "Balloon");
    // Sets the time spent on one tilt to half a second, matching the wait in the loop.
    o->AddComponent<Balloon>()->time = 0.5f;
    run.Step();
    // The second round shows that the first tilt follows the last one.
    for (int round = 0; round < 2; ++round)
        for (qe::Vec3 tilt : Balloon::kTilts) {
            run.Seconds(0.5f);
            qe::Vec3 now = qe::ToEuler(o->transform().LocalRotation());
            for (int k = 0; k < 3; ++k) {
                // The remainder folds the difference into -180 to 180, so 350 and -10 degrees
                // count as the same angle.
                float d = std::remainder(now[k] - tilt[k], 360.0f);
                EXPECT_NEAR(d, 0, 1.5f) << "round " << round << " axis " << k;
            }
        }
}

}  // namespace
