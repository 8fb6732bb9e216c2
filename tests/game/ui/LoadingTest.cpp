/*
 * Checks the loading bar and the smoke puffs of the Loading screen against a loader whose progress
 * the test sets by hand. SetUp builds the screen as a detached tree, wires its slider and smoke
 * template, and only then adds it to the world. The bar first plays a made-up start, then creeps
 * while the real share lags behind, and finally follows the real share.
 */
#include "game/ui/Loading.h"

#include <gtest/gtest.h>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/resources/ResCache.h"

namespace {

// The start-up loader's share as the test sets it; the start-up itself does not run.
class HeldCache : public ResCache {
public:
    // Left empty so that no real loading changes _percent behind the test's back.
    void OnStart() override {}
    void Set(float p) { _percent = p; }
};

class LoadingScreen : public ::testing::Test {
protected:
    void SetUp() override {
        cache = world.CreateObject("ResCache")->AddComponent<HeldCache>();
        auto screen = std::make_unique<qe::Object>("Loading");
        screen->AddComponent<qe::RectTransform>();
        qe::Object* bar = screen->AdoptChild(std::make_unique<qe::Object>("Bar"));
        bar->AddComponent<qe::RectTransform>();
        qe::Object* smoke = screen->AdoptChild(std::make_unique<qe::Object>("Smoke"));
        smoke->AddComponent<qe::RectTransform>();
        smoke->AddComponent<qe::Image>();
        smoke->transform().SetLocalPosition({200, -300, 0});
        // Puffs are clones of this object, so the template itself is kept out of sight.
        smoke->SetActive(false);
        loading = screen->AddComponent<Loading>();
        loading->m_Slider = bar->AddComponent<qe::Slider>();
        loading->m_pfSmoke = smoke;
        world.AddTree(std::move(screen));
    }
    float Bar() const { return loading->m_Slider->Value(); }
    int Puffs() const {
        int n = 0;
        // Clones carry the suffix in their name, which keeps the template out of the count.
        for (auto& c : loading->GetObject().Children()) n += c->IsAlive() && c->Name() == "Smoke(Clone)";
        return n;
    }

    qe::World world;
    qe::HeadlessRunner run{world, 1.0f / 60};
    HeldCache* cache = nullptr;
    Loading* loading = nullptr;
};

TEST_F(LoadingScreen, ShowsAFakeStartThenCreepsWhileLoadingStallsAndJumpsToTheRealShare) {
    cache->Set(0.3f);
    run.Frames(2);
    EXPECT_TRUE(loading->m_isFakeProgress);
    float last = 0;
    // Runs for as long as the made-up phase lasts and checks on each frame that the bar does not
    // slip back.
    while (loading->m_isFakeProgress) {
        run.Step();
        EXPECT_GE(Bar(), last);
        last = Bar();
    }
    const float fakeEnd = Bar();
    // The 2% of slack allows for the bar stopping slightly short of the lowest factor on the last
    // made-up frame.
    EXPECT_GE(fakeEnd, Loading::kFakeFactorMin * 0.98f);
    EXPECT_LE(fakeEnd, Loading::kFakeFactorMax);

    run.Frames(10);
    EXPECT_NEAR(Bar(), fakeEnd + 10 * Loading::kCreep, 1e-4) << "creeps, never back to the real 0.3";
    run.Frames(1000);
    // The bar moves in whole creeps, so it may come to rest up to one creep away from the limit,
    // and the next check keeps any overshoot below one creep.
    EXPECT_NEAR(Bar(), Loading::kCreepLimit, Loading::kCreep);
    EXPECT_LT(Bar(), Loading::kCreepLimit + Loading::kCreep);

    cache->Set(0.97f);
    run.Step();
    EXPECT_FLOAT_EQ(Bar(), 0.97f);
    cache->Set(1);
    run.Step();
    EXPECT_FLOAT_EQ(Bar(), 1);
}

TEST_F(LoadingScreen, SmokePuffsKeepComingAndEachOneGoes) {
    run.Step();
    EXPECT_EQ(Puffs(), 1) << "one at the start";
    run.Seconds(3);
    EXPECT_GE(Puffs(), 2);
    // A life of 0.81 s at one puff per 0.3 s makes 0.81 / 0.3 = 2.7, so two or three are alive at
    // any moment.
    EXPECT_LE(Puffs(), 3) << "each puff lives 0.81 s, one comes every 0.3 s";
    EXPECT_FALSE(loading->m_pfSmoke->ActiveSelf()) << "the template itself stays hidden";
}

}  // namespace
