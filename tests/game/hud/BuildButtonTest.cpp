// The puzzle screen's build button pulses while a building of the current city can be raised now.
#include "game/hud/HudScene.h"

namespace {

// Sets building states, level and coins directly, then takes a running buildCor on the home panel
// as a pulsing button.
class BuildButton : public HudScene {
protected:
    const BuildData& Build(int id) { return *Data().GetBuildDataById(id); }
    bool Pulsing() const { return home->buildCor.Running(); }
    /// The check with these states (others 0), level and coins, from a still button.
    bool PulsesWith(std::map<int, int> states, int level, int coins) {
        for (int id : Data().GetSceneBuildList(1))
            Data().SetBuildState(id, states.contains(id) ? states[id] : 0);
        Data().SetLevel(level);
        Data().SetCoin(coins);
        // Stopping after the setters and right before the check means that a pulse seen afterwards
        // comes from this check, not from an earlier case or a setter.
        home->StopBuildBtnChange();
        Data().CheckAllBuildList();
        return Pulsing();
    }
};

TEST_F(BuildButton, PulsesForTheFirstAffordableReachableBuildingOnly) {
    // The shipped city 1 opens with building 1, which building 2 needs.
    ASSERT_TRUE(Build(1).needUnlockIds.empty());
    ASSERT_EQ(Build(2).needUnlockIds, (std::vector<int>{1}));
    // Keeps second + 1 below building 3's level, so building 3 stays out of reach in the rows
    // below.
    ASSERT_LT(Build(2).needLevel + 1, Build(3).needLevel);
    // The level must be above needLevel, not equal to it: the row at exactly needLevel expects no
    // pulse even with 1000000 coins.
    const int open = Build(1).needLevel + 1;
    const int second = Build(2).needLevel;
    struct Case {
        const char* name;
        std::map<int, int> states;
        int level;
        int coins;
        bool pulse;
    };
    // The state picks the price: 0 is charged cost[0], 2 is charged cost[2], and 3 is complete. In
    // the "walk stops" row building 5 has a stage left, but the walk has already ended at building
    // 2.
    const Case cases[] = {
        {"exactly the first price", {}, open, Build(1).cost[0], true},
        {"one coin less", {}, open, Build(1).cost[0] - 1, false},
        {"level not passed", {}, Build(1).needLevel, 1000000, false},
        {"walk stops at the first plot over the level", {{1, 3}, {5, 1}}, second, 1000000, false},
        {"the same once that level is passed", {{1, 3}, {5, 1}}, second + 1, Build(2).cost[0], true},
        {"prerequisite not complete", {{1, 2}}, second + 1, Build(1).cost[2] - 1, false},
        {"a raised building's next stage", {{1, 2}}, second + 1, Build(1).cost[2], true},
        {"all complete", {{1, 3}, {2, 3}}, second + 1, 1000000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int, int> states = c.states;
        // The row names just two buildings; the full list comes from the data, so the other states
        // are filled in here.
        if (std::string(c.name) == "all complete")
            for (int id : Data().GetSceneBuildList(1)) states[id] = 3;
        EXPECT_EQ(PulsesWith(states, c.level, c.coins), c.pulse);
    }
}

TEST_F(BuildButton, ACoinGainStartsThePulseAndTheCitySceneIsLeftAlone) {
    EXPECT_FALSE(PulsesWith({}, Build(1).needLevel + 1, Build(1).cost[0] - 1));
    Data().AddCoin(1);
    EXPECT_TRUE(Pulsing());
    // Without the HUD the check has nothing to light.
    HomePanel* saved = HomePanel::Instance;
    HomePanel::Instance = nullptr;
    // Both coin changes must get by without a panel, and the pulse started above must still be
    // running afterwards.
    Data().SetCoin(0);
    Data().AddCoin(1);
    HomePanel::Instance = saved;
    EXPECT_TRUE(Pulsing());
}

}  // namespace
