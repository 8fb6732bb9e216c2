#pragma once
// The autoplay bot: plays the puzzle scene's current level with the recorded winning swipes, each a real drag
// on the car's place on screen, waits for the traffic and holds every outcome against the grid model.
#include <functional>
#include <map>
#include <string>

#include "bot/AutoplayReport.h"
#include "bot/BotPlan.h"
#include "bot/SwipeCheck.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Ref.h"
#include "game/level/LevelSolution.h"

class Car;

/// What random play went through.
struct RandomTally {
    int runs = 0;
    int swipes = 0;
    int restViolations = 0;  ///< runs ended by a car not where the model has it
    int stopped = 0;         ///< runs ended by a pedestrian accident or a fail panel
};
namespace qe {
class Button;
}

class LevelBot {
public:
    /// Game seconds the puzzle scene and each level build get to stand.
    static constexpr float kBuildSeconds = 10;
    /// A drag the swipe input takes starts the car within this many game seconds.
    static constexpr float kTakeSeconds = 0.3f;
    /// A car that stops stays still this long before the bot reads where it settled (bounce and wobble end).
    static constexpr float kSettleSeconds = 0.45f;
    /// Longest a swiped car may take to settle or leave the lot (it may queue behind a waiting car).
    static constexpr float kTrafficSeconds = 30;
    /// Room the bot leaves between a driving car's box and any place a pedestrian may reach meanwhile.
    static constexpr float kPedestrianMargin = 0.15f;
    /// Pop-ups the bot takes over a new level's start panel before it gives up on the panel.
    static constexpr int kPopUpsAtMost = 3;
    /// Frames a button must stand still before the bot taps it.
    static constexpr int kStillFrames = 6;
    /// Longest the bot waits for pedestrians to clear a car's way before it swipes all the same.
    static constexpr float kPedestrianWaitSeconds = 8;

    /// `solutions` by level file number.
    LevelBot(qe::HeadlessRunner& run, std::map<int, LevelSolution> solutions);

    /// Waits for the started game's puzzle scene, the player's level set to `level` before it builds.
    bool Boot(int level, std::string* error);
    /// Plays the level standing now, from its start to the last car out.
    LevelOutcome PlayCurrent();
    /// Random play, as a player tries things: up to `maxSwipes` swipes drawn by `seed` among those the grid
    /// model takes (slides and exits), each a real drag; after each one every car must stand where the
    /// model has it. Counts into `tally`; the outcome says why the run ended early.
    LevelOutcome PlayRandom(uint32_t seed, int maxSwipes, RandomTally& tally);
    /// Goes on to the player's next level: the win panel's start button when it is there, else a rebuild.
    bool NextLevel(int level, std::string* error);

private:
    /// Waits for the level's cars and taps the start panel.
    bool Begin(const BotPlan& plan, LevelOutcome& out);
    /// The first car that does not stand where `board` has it, empty when all do.
    std::string RestMismatch(const LevelBoard& board, const LevelData& level) const;
    bool WaitStanding(const BotPlan& plan, std::string* error);
    bool Swipe(const BotSwipe& swipe, LevelOutcome& out);
    Car* CarById(int id) const;
    /// No pedestrian stands on the way `car` drives for `swipe`, or can step onto it within `seconds`.
    bool WayClear(const BotSwipe& swipe, const Car& car, float seconds) const;
    CarSeen See(const qe::Ref<Car>& car) const;
    /// Taps the button `find` gives once it takes taps; false when none did within `seconds`.
    bool TapButton(const std::function<qe::Button*()>& find, float seconds);
    /// What ended the level other than a win, or empty.
    std::string FailShown() const;

    qe::HeadlessRunner& run_;
    qe::World& world_;
    std::map<int, LevelSolution> solutions_;
    double clockStart_ = -1;
};
