// The city's self-running ambience: the birds' hand-over from leg to leg, the cars on the avenues, and the
// bobbing clouds and surf.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/World.h"
#include "game/city/BirdControl.h"
#include "game/city/BuildCarRun.h"
#include "game/city/CloudControl.h"
#include "game/city/SeaWave.h"
#include "game/city/SeaWave1.h"

namespace {

// Every test gets its own world. The parent stands away from the origin, so a component that mixed
// up local and world positions would miss the local coordinates compared below.
class Ambience : public ::testing::Test {
protected:
    void SetUp() override {
        place = world.CreateObject("Place");
        place->transform().SetPosition({10, 0, 5});
    }
    float Now() const { return float(world.time.time); }
    qe::Object* Under(const char* name) {
        qe::Object* o = world.CreateObject(name);
        o->SetParent(place, false);
        return o;
    }

    qe::World world;
    // Declared after `world` because members are built in declaration order and the runner is
    // constructed from it.
    qe::HeadlessRunner run{world, 0.02f};
    qe::Object* place = nullptr;
};

struct Flight {
    int line;
    std::array<float, 4> legStarts;  ///< seconds after the start
    float gone;
};

TEST_F(Ambience, EachBirdLegHandsOverTwoSecondsBeforeItEndsAndTheBirdGoesAtTheLastHandOver) {
    // Line 5 is not in the city's table: its two middle legs are under ten units, so they hand over at once.
    const BirdControl::FlyLine shortLegs{qe::Vec3{0, 6, 0}, {0, 6, 20}, {0, 6, 25}, {0, 6, 31}, {0, 6, 51}};
    const Flight flights[] = {
        {0, {0, 5.796f, 11.651f, 18.455f}, 26.073f},
        {1, {0, 5.244f, 11.136f, 18.180f}, 26.182f},
        {2, {0, 6.516f, 11.561f, 16.899f}, 24.750f},
        {4, {0, 8.469f, 12.469f, 18.236f}, 24.475f},
        {5, {0, 2, 2, 2}, 4},
    };
    for (const Flight& f : flights) {
        SCOPED_TRACE(f.line);
        qe::Object* o = Under("FlyBird");
        qe::Ref<qe::Object> bird(o);
        auto* fly = o->AddComponent<BirdControl>();
        BirdControl::FlyLine points = f.line < 5 ? fly->birdFlyLine[size_t(f.line)] : shortLegs;
        // The substitute line goes into slot 0 before SetStart, which picks a line by its index in
        // the table.
        if (f.line == 5) fly->birdFlyLine[0] = shortLegs;
        fly->SetStart(f.line == 5 ? 0 : f.line);
        const float start = Now();
        EXPECT_EQ(o->transform().LocalPosition(), points[0]);
        qe::Vec3 heading = glm::normalize(points[1] - points[0]);
        EXPECT_GT(glm::dot(o->transform().Forward(), heading), 0.999f) << "faces the end of its first leg";

        // -1 means not begun. The loop below fills every leg up to the current one, so legs passed
        // within a single frame share one time instead of being missed. `bird` is tested first
        // because `fly` must not be read once the object is gone.
        std::array<float, 4> began{-1, -1, -1, -1};
        float gone = -1;
        // The 40 s cap ends the loop for a bird that never leaves; `gone` then stays -1 and fails
        // the last check.
        while (gone < 0 && Now() - start < 40) {
            for (int leg = 1; bird && leg <= fly->leg; ++leg)
                if (began[size_t(leg - 1)] < 0) began[size_t(leg - 1)] = Now() - start;
            run.Step();
            if (!bird) gone = Now() - start;
        }
        // Each wait ends on a frame boundary, so a flight may run a frame late per hand-over.
        for (size_t i = 0; i < began.size(); ++i)
            EXPECT_NEAR(began[i], f.legStarts[i], 0.1f) << "leg " << i + 1;
        // Four hand-overs, each one 0.02 s frame late, add up to 0.08 s, which fits the 0.1 s
        // allowed.
        EXPECT_NEAR(gone, f.gone, 0.1f);
    }
}

// The start is compared exactly, so it has to be a line's first point unchanged. Twenty flights
// are started to give the random choice several chances to go wrong.
TEST_F(Ambience, ARandomFlightKeepsToOneOfTheLines) {
    for (int i = 0; i < 20; ++i) {
        qe::Object* o = Under("FlyBird");
        auto* fly = o->AddComponent<BirdControl>();
        fly->RandomStart();
        qe::Vec3 at = o->transform().LocalPosition();
        EXPECT_TRUE(std::any_of(fly->birdFlyLine.begin(), fly->birdFlyLine.end(),
                                [&](const BirdControl::FlyLine& l) { return l[0] == at; }));
        EXPECT_EQ(fly->leg, 1);
    }
}

TEST_F(Ambience, AnAvenueCarDrivesPastTheCityAndIsReleased) {
    // The first run ends at -57.9 + 237.9 = 180, and the third starts there, so a single step
    // finishes it. The southbound run covers 1565 * 0.12 = 187.8 units and ends near -60.
    struct Run {
        float startZ;
        bool north;
        int steps;  ///< physics steps until it is gone
    };
    // From the first northbound lane's start it travels 237.9 units (1983 steps of 0.12).
    for (Run r : {Run{-57.9f, true, 1983}, Run{127.8f, false, 1565}, Run{180.0f, true, 1}}) {
        SCOPED_TRACE(r.startZ);
        qe::Object* o = Under("BuildRunCar0");
        qe::Ref<qe::Object> car(o);
        o->transform().SetLocalPosition({1.3f, 0.45f, r.startZ});
        auto* drive = o->AddComponent<BuildCarRun>();
        drive->CarToMove(r.north);
        int steps = 0;
        // FixedUpdate is called by hand to count exact steps without running the world. The
        // condition reads `isRun` after the final call, so the car must outlive that call; its
        // release is checked after the world step below.
        while (drive->isRun && steps < 5000) {
            drive->FixedUpdate();
            ++steps;
        }
        EXPECT_EQ(steps, r.steps);
        run.Step();
        EXPECT_FALSE(car) << "released once past the limit";
    }

    // In the world it moves once per physics step, along its own lane only.
    qe::Object* o = Under("BuildRunCar1");
    o->transform().SetLocalPosition({34.29f, 0.45f, 0});
    o->AddComponent<BuildCarRun>()->CarToMove(false);
    run.Seconds(1);
    // One second holds about 50 physics steps, so the car ends near -6; two steps either way are
    // allowed for where the second begins and ends.
    EXPECT_NEAR(o->transform().LocalPosition().z, -50 * BuildCarRun::speed, 2 * BuildCarRun::speed);
    EXPECT_FLOAT_EQ(o->transform().LocalPosition().x, 34.29f);
}

TEST_F(Ambience, CloudsAndSurfSwingBetweenTheirPlaceAndAnOffsetWithoutDrifting) {
    struct Swing {
        const char* what;
        std::function<void(qe::Object&)> add;
        int axis;
        float dis, seconds;
    };
    // The second wave is held to SeaWave's distance and time, so changing one surf component alone
    // fails here.
    const Swing swings[] = {
        {"cloud", [](qe::Object& o) { o.AddComponent<CloudControl>(); }, 1, CloudControl::dis,
         CloudControl::costTime},
        {"wave", [](qe::Object& o) { o.AddComponent<SeaWave>(); }, 0, SeaWave::dis, SeaWave::time},
        {"second wave", [](qe::Object& o) { o.AddComponent<SeaWave1>(); }, 0, SeaWave::dis, SeaWave::time},
    };
    for (const Swing& s : swings) {
        SCOPED_TRACE(s.what);
        qe::Object* o = Under(s.what);
        const qe::Vec3 home{3, 14, -7};
        o->transform().SetLocalPosition(home);
        s.add(*o);
        const float start = Now();
        float lowest = 1e9f, highest = -1e9f, firstTop = -1;
        int tops = 0;
        bool atTop = false;
        // Each way takes `seconds`, so six of them make three swings, with tops at 1, 3 and 5
        // times `seconds`. The extra half second lets the last return finish and must stay too
        // short to reach a fourth top.
        while (Now() - start < 6 * s.seconds + 0.5f) {
            run.Step();
            qe::Vec3 p = o->transform().LocalPosition();
            float off = p[s.axis] - home[s.axis];
            lowest = std::min(lowest, off);
            highest = std::max(highest, off);
            // A top counts only on the frame it is entered, so an offset resting there for several
            // frames is one top. `++tops` runs last in the condition and therefore only on such an
            // entry.
            bool top = std::abs(off - s.dis) < 1e-4f;
            if (top && !atTop && ++tops == 1) firstTop = Now() - start;
            atTop = top;
            for (int k = 0; k < 3; ++k) {
                if (k == s.axis) continue;
                EXPECT_FLOAT_EQ(p[k], home[k]);
            }
        }
        EXPECT_NEAR(firstTop, s.seconds, 0.05f);
        EXPECT_EQ(tops, 3) << "three swings out and back";
        EXPECT_NEAR(highest, s.dis, 1e-4f);
        EXPECT_NEAR(lowest, 0, 1e-4f);
    }
}

}  // namespace
