/*
 * Fires a car's smoke event in a real level scene and checks where the puff appears, that a
 * repeated event adds no second one, and that it goes away. The car's head flag picks the
 * SmokeHead or SmokeTail child as the source, and the tests find the puffs by name among the
 * world's root objects.
 */
#include "game/traffic/SmokeControl.h"

#include <gtest/gtest.h>

#include "game/level/LevelScene.h"
#include "game/shell/EventMgr.h"
#include "game/shell/EventType.h"
#include "game/traffic/Car.h"

namespace {

class Smoke : public LevelScene {
protected:
    std::vector<qe::Object*> Puffs() {
        std::vector<qe::Object*> out;
        // Puffs are roots of the world, not children of the car. A destroyed object may still be
        // listed, hence the check for being alive.
        for (const auto& root : world.Roots())
            if (root->IsAlive() && root->Name() == "SmokeEffect(Clone)") out.push_back(root.get());
        return out;
    }
};

TEST_F(Smoke, PuffsOnceFromTheEndTheCarNamesAndClearsAway) {
    files[4] = SmallLevel(4).ToJson();
    Boot();
    qe::Object* root = Rebuild(4);
    Car* car = root->Find("CarPar")->Child(1)->Child(0)->GetComponent<Car>();
    ASSERT_NE(car, nullptr);
    qe::Vec3 tail = car->GetObject().Find("SmokeTail")->transform().Position();
    // The two ends must lie well apart, or the position checks below could not tell a puff at the
    // tail from one at the head.
    ASSERT_GT(glm::distance(tail, car->GetObject().Find("SmokeHead")->transform().Position()), 1.0f);
    // The car's id is part of the event name, so the event addresses this one car.
    const std::string event = EventType::ShowSmokeEvent + std::to_string(car->id);

    car->head = false;
    EventMgr::Instance().Excute(event);
    EventMgr::Instance().Excute(event);
    run.Seconds(0.3f);
    auto puffs = Puffs();
    ASSERT_EQ(puffs.size(), 1u) << "one emitter answers, and once while its puff is under way";
    EXPECT_LT(glm::distance(puffs[0]->transform().Position(), tail), 1e-4f);

    // With the 0.3 s already run, this goes 0.3 s past the puff's life.
    run.Seconds(SmokeControl::kPuffLife);
    EXPECT_TRUE(Puffs().empty()) << "the puff goes once its smoke has cleared";

    car->head = true;
    EventMgr::Instance().Excute(event);
    run.Seconds(0.3f);
    puffs = Puffs();
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_LT(glm::distance(puffs[0]->transform().Position(),
                            car->GetObject().Find("SmokeHead")->transform().Position()),
              1e-4f)
        << "now from its head";
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
