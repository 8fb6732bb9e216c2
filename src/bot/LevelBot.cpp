/*
 * Plays levels in the running game by touch alone once they are up, and checks the result against
 * the grid model. Boot opens the first level; after that PlayCurrent or PlayRandom plays the level
 * the player data names, and NextLevel moves on. Both kinds of play plan from the level data, let
 * Begin wait for the scene and dismiss its panels, then send each move through Swipe. Waiting
 * means running frames until a condition holds or time is up, so scene objects can vanish during
 * it and are looked up again or held by qe::Ref. Failures travel as text in LevelOutcome::why.
 */
#include "bot/LevelBot.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "bot/SwipeAim.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/data/DataMgr.h"
#include "game/hud/FailNextPanel.h"
#include "game/hud/FailPanel.h"
#include "game/hud/HomePanel.h"
#include "game/hud/StartPanel.h"
#include "game/hud/WinPanel.h"
#include "game/level/LevelMgr.h"
#include "game/meta/SkinGetPop.h"
#include "game/resources/GameBoot.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/traffic/Car.h"
#include "game/traffic/PersonPatrol.h"

namespace {

// Null until the first scene has made the DontDestroy object, which is what Boot waits on.
DataMgr* Player() {
    return DontDestroy::Instance ? DontDestroy::Instance->GetDataMgr() : nullptr;
}

// At rest in the lot in every sense the game tracks; a car that is merely between two movements
// fails one of these flags.
bool Standing(const Car& car) {
    return !car.isMove && !car.crowed && !car.isInline && car.parkState == CarParkState::InPark;
}

}  // namespace

LevelBot::LevelBot(qe::HeadlessRunner& run, std::map<int, LevelSolution> solutions)
    : run_(run), world_(run.GetWorld()), solutions_(std::move(solutions)) {}

// The level is set between the two waits: it needs the player data, and the puzzle scene is only
// waited for once the wanted level is in place.
bool LevelBot::Boot(int level, std::string* error) {
    if (!run_.Until([] { return Player() != nullptr; }, kBuildSeconds)) {
        *error = "the first scene made no player data";
        return false;
    }
    Player()->SetLevel(level);
    if (!run_.Until([] { return App::GetLevelMgr() != nullptr; }, kBuildSeconds)) {
        *error = "the puzzle scene did not open";
        return false;
    }
    return true;
}

// Yields a raw pointer that is good for the current frame only; callers that run frames wrap it in
// a qe::Ref.
Car* LevelBot::CarById(int id) const {
    LevelMgr* mgr = App::GetLevelMgr();
    if (!mgr) return nullptr;
    for (Car* car : mgr->LevelCars())
        if (car->id == id) return car;
    return nullptr;
}

// A missing car and one that is out of the InPark state look the same here: not in the lot. For
// the others the level object's position is taken off, so a car at x = 12.5 in a level placed at x
// = 10 is seen at 2.5, comparable with the plan.
CarSeen LevelBot::See(const qe::Ref<Car>& car) const {
    if (!car || car->parkState != CarParkState::InPark) return {false, {0, 0, 0}};
    qe::Vec3 p = car->transform().Position();
    if (LevelMgr* mgr = App::GetLevelMgr(); mgr && mgr->nowLevelObj)
        p -= mgr->nowLevelObj->transform().Position();
    return {true, p};
}

// Three steps in order: all cars exist, the camera rests, and each car stands where the plan has
// it. Checking places before the cars are built would report differences that are not there.
bool LevelBot::WaitStanding(const BotPlan& plan, std::string* error) {
    int found = 0;
    // The count starts again on each try, and its last value goes into the error text. A car
    // counts only with its collider, which aiming and the pedestrian check need.
    auto built = [&] {
        found = 0;
        LevelMgr* mgr = App::GetLevelMgr();
        if (!mgr || !mgr->nowLevelObj || !mgr->allCarPar) return false;
        for (size_t id = 0; id < plan.cars.size(); ++id) {
            Car* car = CarById(int(id));
            found += car && car->GetComponent<qe::Collider>();
        }
        return found == int(plan.cars.size());
    };
    if (!run_.Until(built, kBuildSeconds)) {
        *error = "the level's " + std::to_string(plan.cars.size()) + " cars did not all stand within " +
                 std::to_string(int(kBuildSeconds)) + " s (" + std::to_string(found) + " did)";
        return false;
    }
    // The camera flies in; a player aims once it rests.
    qe::Vec3 last{1e9f, 0, 0};
    // Compares the camera with its place at the previous try. `last` starts far away, so the first
    // try cannot pass and at least two are needed.
    auto resting = [&] {
        qe::Camera* cam = qe::Camera::Main(world_);
        if (!cam) return false;
        qe::Vec3 now = cam->Position();
        bool still = glm::length(now - last) < 1e-4f;
        last = now;
        return still;
    };
    if (!run_.Until(resting, kBuildSeconds)) {
        *error = "the main camera never came to rest";
        return false;
    }
    for (size_t id = 0; id < plan.cars.size(); ++id) {
        std::string differs = SwipeCheck::Start(int(id), plan.cars[id], See(qe::Ref<Car>(CarById(int(id)))));
        if (!differs.empty()) {
            *error = "at the start " + differs;
            return false;
        }
    }
    return true;
}

// Predicts whether a pedestrian is, or within `seconds` will be, on the ground the swiped car
// drives over. It looks at current places and at coming route points, not at the stretches between
// them.
bool LevelBot::WayClear(const BotSwipe& swipe, const Car& car, float seconds) const {
    LevelMgr* mgr = App::GetLevelMgr();
    qe::Object* par = mgr ? mgr->personParIns.Get() : nullptr;
    auto* body = car.GetComponent<qe::Collider>();
    // Without pedestrians or without a body to hit them with, nothing can be in the way.
    if (!par || !body) return true;
    // The car's trigger box as it drives over the way; a pedestrian's box must stay off it.
    bool alongZ = swipe.dir == SwipeDir::Up || swipe.dir == SwipeDir::Down;
    qe::Vec3 half = body->Box().HalfBounds();
    // Half the car's real width plus the margin. The sweep is measured in grid cells, so below it
    // keeps its middle line but takes this width: a sweep with x 2 to 4 becomes 3 - across to 3 +
    // across.
    float across = (alongZ ? half.x : half.z) + kPedestrianMargin;
    GroundRect danger = swipe.sweep;
    if (alongZ) {
        float mid = (danger.minX + danger.maxX) / 2;
        danger.minX = mid - across, danger.maxX = mid + across;
        danger.minZ -= kPedestrianMargin, danger.maxZ += kPedestrianMargin;
    } else {
        float mid = (danger.minZ + danger.maxZ) / 2;
        danger.minZ = mid - across, danger.maxZ = mid + across;
        danger.minX -= kPedestrianMargin, danger.maxX += kPedestrianMargin;
    }
    // How many route points a pedestrian may reach in that time, rounded up with one to spare. If
    // a leg took 2 s, 5 s of driving would give 1 + ceil(2.5) = 4 points.
    int steps = 1 + int(std::ceil(seconds / (PersonPatrol::patrolMoveRelaxTime + 0.6f)));
    qe::Vec3 origin = mgr->nowLevelObj ? mgr->nowLevelObj->transform().Position() : qe::Vec3(0);
    // Route points are relative to the pedestrians' parent, so its place in the level is added
    // before they are compared with the danger area.
    qe::Vec3 routeOrigin = par->transform().Position() - origin;
    for (PersonPatrol* p : par->GetComponentsInChildren<PersonPatrol>()) {
        if (p->Die) continue;
        auto* box = p->GetComponent<qe::Collider>();
        // The larger half side of the pedestrian's box serves as the margin in Contains, which
        // covers it whichever way it faces along the axes.
        float size = box ? std::max(box->Box().HalfBounds().x, box->Box().HalfBounds().z) : 0.3f;
        if (danger.Contains(p->transform().Position() - origin, size)) return false;
        // The points it walks to next, turning at the route's ends as it does.
        const auto& route = p->patrolRoutine;
        int n = int(route.size()), i = p->nowIndex;
        bool forward = p->patrolDir;
        if (i >= 0 && i < n && danger.Contains(routeOrigin + route[size_t(i)], size)) return false;
        // Turns at the ends: on a route of 3 points, from point 1 going forward, it visits 2, 1,
        // 0, 1. A route of one point is skipped, since a step from it would index past the end.
        for (int k = 0; k < steps && n >= 2; ++k) {
            if (forward && i >= n - 1) forward = false;
            if (!forward && i <= 0) forward = true;
            i += forward ? 1 : -1;
            if (danger.Contains(routeOrigin + route[size_t(i)], size)) return false;
        }
    }
    return true;
}

// `find` is asked again on every try, because the panel may not exist yet or may be replaced.
// False means the button was not ready within `seconds`, and then no tap is made.
bool LevelBot::TapButton(const std::function<qe::Button*()>& find, float seconds) {
    // A player taps once the panel has popped in: the button stands still, takes taps and is on top.
    qe::Vec2 centre{0, 0}, last{-1, -1};
    int stillFrames = 0;
    auto ready = [&] {
        qe::Button* button = find();
        auto* rect = button ? button->GetComponent<qe::RectTransform>() : nullptr;
        if (!rect || !button->GetObject().ActiveInHierarchy() || !button->IsInteractable()) {
            stillFrames = 0;
            return false;
        }
        auto corners = rect->WorldCorners();
        // Corners 0 and 2 lie opposite each other, so their mean is the middle of the button.
        centre = qe::Vec2(corners[0] + corners[2]) * 0.5f;
        // A panel scaled down to a point also stands still; asking for a diagonal over 1 keeps it
        // from counting.
        bool sized = glm::length(qe::Vec2(corners[2] - corners[0])) > 1;
        stillFrames = sized && glm::length(centre - last) < 0.01f ? stillFrames + 1 : 0;
        last = centre;
        qe::Object* top = qe::RaycastUITop(world_, centre);
        bool onTop = false;
        // The ray may hit a child such as the label, so the hit object's parents are searched for
        // the button. Anything else on top, such as another panel, makes the bot wait.
        for (qe::Object* o = top; o && !onTop; o = o->Parent()) onTop = o == &button->GetObject();
        return onTop && stillFrames >= kStillFrames;
    };
    if (!run_.Until(ready, seconds)) return false;
    // `centre` was last set by the try that succeeded, so the tap lands where the button was just
    // found on top.
    run_.Tap(centre);
    return true;
}

// Empty means that no fail panel exists, and callers use it as that test as much as for the text.
std::string LevelBot::FailShown() const {
    FailPanel* fail = world_.FindComponent<FailPanel>();
    if (!fail) return {};
    switch (fail->m_type) {
        case FailType::KillMan:
            return "a car ran over a pedestrian";
        case FailType::NoTime:
            return "the time ran out";
        case FailType::NoWalk:
            return "the steps ran out";
    }
    return "the fail panel opened";
}

// Makes one planned swipe: wait for the traffic, wait for pedestrians, aim, drag, see that it was
// taken, wait for rest, compare with the plan. Returns false with `out.why` set as soon as a step
// fails, and counts the swipe only once the game has taken it.
bool LevelBot::Swipe(const BotSwipe& swipe, LevelOutcome& out) {
    qe::Ref<Car> car(CarById(swipe.car));
    std::string who = "car " + std::to_string(swipe.car);
    if (!car) {
        out.why = who + " is gone before its swipe";
        return false;
    }
    // The tutorial level takes a swipe only on the car its arrow points at.
    bool tutorial = App::LevelFileNumber(out.level) == 1;
    // A vanished car also ends the wait, so that the time isn't sat out for nothing; the test
    // after the wait tells the two cases apart.
    auto ready = [&] { return !car || (Standing(*car) && (!tutorial || car->courseAlive)); };
    // A car that left waits at the lot's edge until the road is free; the model has it gone already, so the
    // bot lets the exits clear before the next swipe, as a player waits for the jam to go.
    // A car that has turned out is gone only once its tail is off the lot.
    auto edgeClear = [&] {
        LevelMgr* mgr = App::GetLevelMgr();
        qe::Object* par = mgr ? mgr->allCarPar.Get() : nullptr;
        if (!par) return true;
        const auto& lot = mgr->lotEdges;
        for (Car* c : par->GetComponentsInChildren<Car>()) {
            if (c->parkState == CarParkState::OutPark) return false;
            const auto* box = c->GetComponent<qe::Collider>();
            if (c->parkState != CarParkState::FullOutPark || !box) continue;
            qe::WorldBox b = box->Box();
            qe::Vec3 half = b.HalfBounds();
            // `lotEdges` is read as min x, max x, min z, max z. The comparisons are strict, so a
            // car just touching the edge is off the lot: with max x = 4, a centre at 6 and a half
            // length of 2 no longer overlap.
            if (b.center.x + half.x > lot[0] && b.center.x - half.x < lot[1] &&
                b.center.z + half.z > lot[2] && b.center.z - half.z < lot[3])
                return false;
        }
        return true;
    };
    // The result is ignored on purpose: if the exits are still busy when time is up, the swipe is
    // tried all the same.
    run_.Until(edgeClear, kTrafficSeconds);
    if (!run_.Until(ready, kTrafficSeconds) || !car) {
        out.why = who + (tutorial ? " never stood still in the lot under the tutorial's arrow"
                                  : " never stood still in the lot for its swipe");
        return false;
    }
    float length = swipe.dir == SwipeDir::Up || swipe.dir == SwipeDir::Down
                       ? swipe.sweep.maxZ - swipe.sweep.minZ
                       : swipe.sweep.maxX - swipe.sweep.minX;
    // An estimate of how long the way must stay free: 6 units at speed 3 take 2 s, plus the
    // settling time. The floor of 1 keeps a zero speed from dividing.
    float driving = length / std::max(1.0f, car->inSpeed) + kSettleSeconds;
    // Running out of patience is no failure; the swipe goes ahead and is counted as crowded, which
    // the level's line then reports.
    if (!run_.Until([&] { return !car || WayClear(swipe, *car, driving); }, kPedestrianWaitSeconds))
        ++out.crowdedSwipes;
    // Frames have passed since the last check, so another car may have pushed this one or it may
    // be gone.
    if (!car || !Standing(*car)) {
        out.why = who + " moved while the bot waited for pedestrians";
        return false;
    }
    qe::Camera* cam = qe::Camera::Main(world_);
    auto* body = car->GetComponent<qe::Collider>();
    auto aim = cam && body ? SwipeAim::Aim(world_, *cam, *body, SwipeDirVector(swipe.dir)) : std::nullopt;
    if (!aim) {
        out.why = who + " cannot be touched on screen";
        return false;
    }
    // Read before the drag, which runs frames itself, so the level clock starts at the touch and
    // not at its end.
    double down = world_.time.time;
    HomePanel* home = HomePanel::Instance;
    const int walkBefore = home ? home->nowWalk : 0;
    // A swipe is taken when it costs a step (the car may hit something at once and bounce straight back).
    auto taken = [&] {
        // The panel's identity is compared before `nowWalk` is read, so a HomePanel replaced in
        // the meantime is never touched.
        return !car || car->isMove || car->parkState != CarParkState::InPark ||
               (home && home == HomePanel::Instance && home->nowWalk < walkBefore);
    };
    run_.Drag(aim->from, aim->to, aim->frames);
    // The drag may already have set things off, so the state is tested once before more frames are
    // spent waiting.
    if (!taken() && !run_.Until(taken, kTakeSeconds)) {
        out.why = who + ": the swipe " + SwipeDirName(swipe.dir) + " was not taken";
        return false;
    }
    // Negative means not started; only the first swipe taken in a level sets it.
    if (clockStart_ < 0) clockStart_ = down;
    ++out.swipes;
    double stillSince = -1;
    // The car must stand for kSettleSeconds without a break. Any movement resets `stillSince`, so
    // a short stop before bouncing back doesn't pass as rest.
    auto settled = [&] {
        if (!car || car->parkState != CarParkState::InPark) return true;
        if (!Standing(*car)) {
            stillSince = -1;
            return false;
        }
        if (stillSince < 0) stillSince = world_.time.time;
        return world_.time.time - stillSince >= kSettleSeconds;
    };
    if (!run_.Until(settled, kTrafficSeconds)) {
        out.why = who + " was still driving " + std::to_string(int(kTrafficSeconds)) + " s after its swipe";
        return false;
    }
    // Tested before the comparison with the plan, so that an accident is named as such instead of
    // as a wrong resting place.
    if (App* app = App::Instance(); app && !app->canToMove) {
        out.why = who + " swiped " + SwipeDirName(swipe.dir) + " ran over a pedestrian";
        return false;
    }
    // An empty text is the sign of agreement, so `why` doubles as the return value.
    out.why = SwipeCheck::After(swipe, See(car));
    return out.why.empty();
}

// Brings a built level to the point where the first swipe can be made. The budgets are filled in
// first, so the outcome has them even when the level never starts.
bool LevelBot::Begin(const BotPlan& plan, LevelOutcome& out) {
    out.cars = int(plan.cars.size());
    out.walk = plan.walk;
    out.time = plan.time;
    if (!WaitStanding(plan, &out.why)) return false;
    // Every level opens its start panel but the tutorial, which gets one only after a win panel. A skin
    // earned on the way is announced over it; a player takes the skin first.
    bool tutorial = App::LevelFileNumber(out.level) == 1;
    // Each round taps one button. After a skin pop-up another round follows for the panel beneath
    // it; the bound stops an endless row of pop-ups.
    for (int round = 0;; ++round) {
        bool popUp = false;
        auto find = [&]() -> qe::Button* {
            SkinGetPop* pop = world_.FindComponent<SkinGetPop>();
            popUp = pop && pop->getBtn;
            if (popUp) return pop->getBtn.Get();
            StartPanel* p = world_.FindComponent<StartPanel>();
            return p ? p->startBtn.Get() : nullptr;
        };
        bool waitForIt =
            !tutorial || world_.FindComponent<StartPanel>() || world_.FindComponent<SkinGetPop>();
        // In the tutorial with neither panel in sight there may be nothing to tap, so no time is
        // allowed for it, and a missed tap is accepted there.
        bool tapped = TapButton(find, waitForIt ? kBuildSeconds : 0);
        if (tapped && popUp && round < kPopUpsAtMost) continue;
        if (!tapped && !tutorial) {
            out.why = "the start panel's button never took a tap";
            return false;
        }
        break;
    }
    // Forgets the previous level's start, or the time of this one would be counted from there.
    clockStart_ = -1;
    return true;
}

// Describes the first car whose place differs from `board`, or returns an empty text. It covers
// the whole lot, so it also catches a swipe that shifted some other car.
std::string LevelBot::RestMismatch(const LevelBoard& board, const LevelData& level) const {
    for (size_t id = 0; id < board.Cars().size(); ++id) {
        const BoardCar& car = board.Cars()[id];
        CarSeen seen = See(qe::Ref<Car>(CarById(int(id))));
        std::string differs;
        if (car.out) {
            if (seen.inLot)
                differs = "car " + std::to_string(id) + " stands in the lot; the model has it gone";
        } else {
            differs =
                SwipeCheck::Start(int(id), {car.vertical, car.length, BotPlan::Centre(car, level)}, seen);
        }
        if (!differs.empty()) return differs;
    }
    return {};
}

// Plays random moves that the model accepts and compares the whole lot after each one. An outcome
// with `won` false and `why` empty is a regular end: the swipes ran out or no move was left.
LevelOutcome LevelBot::PlayRandom(uint32_t seed, int maxSwipes, RandomTally& tally) {
    LevelOutcome out;
    App* app = App::Instance();
    DataMgr* player = Player();
    if (!app || !player) {
        out.why = "the puzzle scene is not running";
        return out;
    }
    out.level = player->GetLevel();
    const LevelDataSO* data = app->GetLevelData(out.level);
    if (!data) {
        out.why = "level file " + std::to_string(App::LevelFileNumber(out.level)) + " cannot be read";
        return out;
    }
    LevelBoard board(1, 1);
    BotPlan plan;
    try {
        plan = BotPlan::Start(*data, &board);
    } catch (const BotPlanError& e) {
        out.why = e.what();
        return out;
    }
    // The tutorial takes only the swipes its arrows show.
    if (App::LevelFileNumber(out.level) == 1) {
        out.why = "the tutorial is not played at random";
        return out;
    }
    if (!Begin(plan, out)) return out;
    ++tally.runs;
    // Each level gets its own sequence from the seed, independent of the levels played before it,
    // so one level can be replayed alone with the same seed. The unsigned product wraps around
    // harmlessly.
    std::mt19937 rng(seed ^ uint32_t(out.level) * 2654435761u);
    // The last step is kept back: using it up with cars left opens the out-of-steps panel.
    int swipes = std::min(maxSwipes, plan.walk - 1);
    for (int n = 0; n < swipes && !board.Won(); ++n) {
        std::vector<SwipeMove> legal;
        for (int car = 0; car < int(board.Cars().size()); ++car) {
            if (board.Cars()[size_t(car)].out) continue;
            for (SwipeDir dir : {SwipeDir::Up, SwipeDir::Down, SwipeDir::Left, SwipeDir::Right})
                if (board.Probe(car, dir).outcome != LevelBoard::Outcome::Blocked)
                    legal.push_back({car, dir});
        }
        if (legal.empty()) break;
        SwipeMove move = legal[std::uniform_int_distribution<size_t>(0, legal.size() - 1)(rng)];
        // Moves the model ahead of the game, so that `board` already shows the expected state when
        // RestMismatch compares them.
        BotSwipe swipe = plan.Apply(board, *data, move);
        bool taken = Swipe(swipe, out);
        ++tally.swipes;
        // Looked at before the swipe's own result: an accident makes Swipe fail too, but it
        // belongs under `stopped` and not under the rest violations.
        if (!FailShown().empty() || (App::Instance() && !App::Instance()->canToMove)) {
            out.why = FailShown().empty() ? "a car ran over a pedestrian" : FailShown();
            ++tally.stopped;
            return out;
        }
        // A swipe that was not taken or never settled counts as a violation just like a car in the
        // wrong place, since the model had accepted the move.
        std::string differs = taken ? RestMismatch(board, *data) : out.why;
        if (!differs.empty()) {
            ++tally.restViolations;
            out.why = "after swipe " + std::to_string(n + 1) + " (car " + std::to_string(move.car) + " " +
                      SwipeDirName(move.dir) + "): " + differs;
            return out;
        }
        out.why.clear();
    }
    // Let every car the model has gone drive out, so the watch sees each one leave.
    LevelMgr* mgr = App::GetLevelMgr();
    auto cleared = [&] {
        // A replaced level manager or a fail panel ends the wait; the comparison comes first, so
        // an old manager's cars are not read.
        if (!mgr || mgr != App::GetLevelMgr() || !FailShown().empty()) return true;
        for (Car* c : mgr->LevelCars())
            if (c->parkState != CarParkState::InPark) return false;
        return true;
    };
    run_.Until(cleared, kTrafficSeconds);
    if (mgr && mgr == App::GetLevelMgr() && board.Won()) {
        // Leaving the lot and being counted out are separate, so the counter gets its own wait. A
        // positive count afterwards means that time ran out or a fail panel came up.
        if (!run_.Until([&] { return mgr->nowCarNums <= 0 || !FailShown().empty(); }, kTrafficSeconds) ||
            mgr->nowCarNums > 0) {
            ++tally.restViolations;
            out.why = "the model's lot is empty but the level counts " + std::to_string(mgr->nowCarNums) +
                      " cars still to get out";
            return out;
        }
        out.won = true;
    }
    return out;
}

// Plays the recorded win of the player's current level. It stops at the first swipe that goes
// wrong, because the later ones rely on the position it should have left.
LevelOutcome LevelBot::PlayCurrent() {
    LevelOutcome out;
    App* app = App::Instance();
    DataMgr* player = Player();
    if (!app || !player) {
        out.why = "the puzzle scene is not running";
        return out;
    }
    out.level = player->GetLevel();
    // Solutions are keyed by level file, which LevelFileNumber derives from the level number; the
    // two need not be equal.
    int file = App::LevelFileNumber(out.level);
    const LevelDataSO* data = app->GetLevelData(out.level);
    auto solution = solutions_.find(file);
    if (!data || solution == solutions_.end()) {
        out.why = "level file " + std::to_string(file) + (data ? " has no recorded win" : " cannot be read");
        return out;
    }
    BotPlan plan;
    try {
        plan = BotPlan::Make(*data, solution->second);
    } catch (const BotPlanError& e) {
        out.why = e.what();
        return out;
    }
    if (!Begin(plan, out)) return out;
    for (const BotSwipe& swipe : plan.swipes)
        if (!Swipe(swipe, out)) return out;
    LevelMgr* mgr = App::GetLevelMgr();
    auto over = [&] {
        return !mgr || mgr != App::GetLevelMgr() || mgr->nowCarNums <= 0 || !FailShown().empty();
    };
    // The wait covers the whole time budget plus some traffic, so a level whose clock runs out
    // ends here with its fail panel's reason.
    if (!run_.Until(over, float(plan.time) + kTrafficSeconds) || !FailShown().empty() || !mgr ||
        mgr != App::GetLevelMgr()) {
        std::string fail = FailShown();
        out.why = !fail.empty()
                      ? fail
                      : "the lot is empty by the model but the level counts " +
                            std::to_string(App::GetLevelMgr() ? App::GetLevelMgr()->nowCarNums : -1) +
                            " cars still to get out";
        return out;
    }
    out.won = true;
    out.seconds = int(std::floor(world_.time.time - clockStart_));
    // The game's own counters replace the bot's when the panel is there. They count down, so a
    // budget of 20 with 6 left gives 14 swipes, and 90 s with 67 left gives 23.
    if (HomePanel* home = HomePanel::Instance) {
        out.swipes = plan.walk - home->nowWalk;
        out.seconds = plan.time - home->nowTime;
    }
    return out;
}

// Opens `level` from whatever state the last one ended in. The win panel is tried first; if none
// shows up within 5 s or its button takes no tap, the way through the fail panels is used.
bool LevelBot::NextLevel(int level, std::string* error) {
    DataMgr* player = Player();
    if (!player || !App::GetLevelMgr()) {
        *error = "the puzzle scene is not running";
        return false;
    }
    // A won level hands over through the win panel's start, which builds the player's level as it stands.
    if (FailShown().empty() &&
        run_.Until([this] { return world_.FindComponent<WinPanel>() != nullptr; }, 5)) {
        // Must come before the tap, since the panel's start builds the level that the player data
        // names at that moment.
        player->SetLevel(level);
        if (TapButton(
                [this] {
                    WinPanel* p = world_.FindComponent<WinPanel>();
                    return p ? p->startBtn.Get() : nullptr;
                },
                kBuildSeconds))
            return true;
    }
    // After a failure the bot gives up as a player does and restarts on the level it wants; a fail panel
    // that was on its way when the level ended is given up the same way.
    for (int round = 0; round < 3; ++round) {
        if (FailPanel* fail = world_.FindComponent<FailPanel>()) {
            // Held by a qe::Ref because the panel can be destroyed while TapButton runs frames;
            // `find` then yields null instead of a dangling pointer.
            TapButton([fail = qe::Ref<FailPanel>(fail)] { return fail ? fail->nextBtn.Get() : nullptr; },
                      kBuildSeconds);
            run_.Seconds(kSettleSeconds);
        }
        // Set again in each round, ahead of whichever of the three restarts below rebuilds the
        // level.
        player->SetLevel(level);
        if (FailNextPanel* next = world_.FindComponent<FailNextPanel>()) {
            TapButton([next = qe::Ref<FailNextPanel>(next)] { return next ? next->startBtn.Get() : nullptr; },
                      kBuildSeconds);
        } else if (HomePanel* home = HomePanel::Instance) {
            home->RefreshLevel(true, false);
        } else {
            App::GetLevelMgr()->RefreshLevel();
        }
        run_.Seconds(1);
        // Success is judged by the screen a second later, not by the taps: a fail panel that is
        // still there or has just opened costs another round, three at most.
        if (!world_.FindComponent<FailPanel>() && !world_.FindComponent<FailNextPanel>()) return true;
    }
    *error = "the fail panels kept coming back after level " + std::to_string(level - 1);
    return false;
}
