/*
 * Plays levels through the same taps and drags a player would make, following a recorded solution.
 * Boot comes first, then PlayCurrent for a level, with NextLevel before the following one.
 * PlayCurrent turns the solution into a plan, waits for the level to stand, and sends the swipes
 * one by one, comparing the car with the plan after each. Nearly every step lets the runner
 * advance until a condition holds or its time is up, and a required step that times out ends the
 * attempt with a reason. A car can vanish during such a wait, so it is held by Ref and tested
 * again afterwards.
 */
#include "host/LevelBot.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/data/DataMgr.h"
#include "game/level/LevelMgr.h"
#include "game/resources/GameBoot.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/traffic/Car.h"
#include "game/traffic/PersonPatrol.h"
#include "host/SwipeAim.h"

namespace {

// Null as long as no DontDestroy instance exists, which is what Boot's first wait looks for.
DataMgr* Player() { return DontDestroy::Instance ? DontDestroy::Instance->GetDataMgr() : nullptr; }

// Tests an object before its children and returns the first active match. The name only has to
// begin with the prefix, so "StartPanel" also finds a "StartPanel(Clone)".
qe::Object* FindByPrefix(qe::Object& o, const std::string& prefix) {
    if (o.IsAlive() && o.ActiveInHierarchy() && o.Name().rfind(prefix, 0) == 0) return &o;
    for (const auto& c : o.Children())
        if (qe::Object* hit = FindByPrefix(*c, prefix)) return hit;
    return nullptr;
}

bool Standing(const Car& car) {
    return !car.isMove && !car.crowed && !car.isInline && car.parkState == CarParkState::InPark;
}

}  // namespace

LevelBot::LevelBot(qe::HeadlessRunner& run, std::map<int, LevelSolution> solutions)
    : run_(run), world_(run.GetWorld()), solutions_(std::move(solutions)) {}

bool LevelBot::Boot(int level, std::string* error) {
    if (!run_.Until([] { return Player() != nullptr; }, kBuildSeconds)) {
        *error = "the first scene made no player data";
        return false;
    }
    // The level is stored as soon as there is player data, ahead of the wait for the puzzle
    // scene's level manager.
    Player()->SetLevel(level);
    if (!run_.Until([] { return App::GetLevelMgr() != nullptr; }, kBuildSeconds)) {
        *error = "the puzzle scene did not open";
        return false;
    }
    return true;
}

// Each child of the car parent is a pack whose first child carries the Car. Empty packs and
// objects that are no longer alive are passed over, so a car being removed counts as gone.
Car* LevelBot::CarById(int id) const {
    LevelMgr* mgr = App::GetLevelMgr();
    qe::Object* par = mgr ? mgr->allCarPar.Get() : nullptr;
    if (!par) return nullptr;
    for (size_t i = 0; i < par->ChildCount(); ++i) {
        qe::Object* pack = par->Child(i);
        if (!pack->IsAlive() || pack->ChildCount() == 0 || !pack->Child(0)->IsAlive()) continue;
        Car* car = pack->Child(0)->GetComponent<Car>();
        if (car && car->id == id) return car;
    }
    return nullptr;
}

// Positions are given relative to the level object, so the comparison with the plan does not
// depend on where the level stands in the world. A car that is gone or has left the lot is
// reported as not seen.
CarSeen LevelBot::See(const qe::Ref<Car>& car) const {
    if (!car || car->parkState != CarParkState::InPark) return {false, {0, 0, 0}};
    qe::Vec3 p = car->transform().Position();
    if (LevelMgr* mgr = App::GetLevelMgr(); mgr && mgr->nowLevelObj) p -= mgr->nowLevelObj->transform().Position();
    return {true, p};
}

// Waits in two stages, first for every planned car with its collider, then for the camera, and
// finally compares the start positions with the plan. Car ids are the indices of plan.cars, from 0
// upwards.
bool LevelBot::WaitStanding(const BotPlan& plan, std::string* error) {
    auto built = [&] {
        LevelMgr* mgr = App::GetLevelMgr();
        if (!mgr || !mgr->nowLevelObj || !mgr->allCarPar) return false;
        for (size_t id = 0; id < plan.cars.size(); ++id) {
            Car* car = CarById(int(id));
            if (!car || !car->GetComponent<qe::Collider>()) return false;
        }
        return true;
    };
    if (!run_.Until(built, kBuildSeconds)) {
        *error = "the level's " + std::to_string(plan.cars.size()) + " cars did not all stand within " +
                 std::to_string(int(kBuildSeconds)) + " s";
        return false;
    }
    // The camera flies in; a player aims once it rests.
    qe::Vec3 last{1e9f, 0, 0};
    // Resting means two looks in a row less than 0.0001 apart. `last` begins a billion units away,
    // so the first look can never pass.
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

// Checks where each living pedestrian is now and the route points near it, on both sides of
// nowIndex, so the walking direction does not matter. If the relax time were 0.4, a 3 second drive
// would give 1 + 3 = 4 points each way. Indices beyond the ends of the route are skipped, not
// wrapped.
bool LevelBot::WayClear(const GroundRect& way, float seconds) const {
    LevelMgr* mgr = App::GetLevelMgr();
    qe::Object* par = mgr ? mgr->personParIns.Get() : nullptr;
    if (!par) return true;
    int steps = 1 + int(seconds / (PersonPatrol::patrolMoveRelaxTime + 0.6f));
    qe::Vec3 origin = mgr->nowLevelObj ? mgr->nowLevelObj->transform().Position() : qe::Vec3(0);
    for (PersonPatrol* p : par->GetComponentsInChildren<PersonPatrol>()) {
        if (p->Die) continue;
        if (way.Contains(p->transform().Position() - origin, kPedestrianMargin)) return false;
        const auto& route = p->patrolRoutine;
        for (int k = -steps; k <= steps; ++k) {
            int i = p->nowIndex + k;
            if (i < 0 || i >= int(route.size())) continue;
            // Route points are relative to the pedestrians' parent, while the swept rectangle is
            // relative to the level, hence the shift.
            qe::Vec3 point = par->transform().Position() - origin + route[size_t(i)];
            if (way.Contains(point, kPedestrianMargin)) return false;
        }
    }
    return true;
}

bool LevelBot::TapPanelButton(const std::string& panel, const std::string& button, float seconds) {
    qe::Object* target = nullptr;
    int settledFrames = 0;
    // A panel pops in from its first frame on, moving its buttons; tap once it has stood still a frame.
    auto ready = [&] {
        // Searched afresh on each look, so the object tapped below comes from the last successful
        // look and not from an earlier frame.
        target = nullptr;
        for (const auto& root : world_.Roots()) {
            qe::Object* p = FindByPrefix(*root, panel);
            qe::Object* b = p ? FindByPrefix(*p, button) : nullptr;
            auto* selectable = b ? b->GetComponent<qe::Selectable>() : nullptr;
            if (selectable && selectable->IsInteractable() && b->GetComponent<qe::RectTransform>() &&
                !qe::Tween::IsTweening(p))
                target = b;
            if (target) break;
        }
        settledFrames = target ? settledFrames + 1 : 0;
        return settledFrames >= 2;
    };
    if (!run_.Until(ready, seconds)) return false;
    auto corners = target->GetComponent<qe::RectTransform>()->WorldCorners();
    qe::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    run_.Tap({centre.x, centre.y});
    return true;
}

// Succeeds only if the car ends up where the plan says; otherwise out.why holds the reason.
bool LevelBot::Swipe(const BotSwipe& swipe, LevelOutcome& out) {
    qe::Ref<Car> car(CarById(swipe.car));
    std::string who = "car " + std::to_string(swipe.car);
    if (!car) {
        out.why = who + " is gone before its swipe";
        return false;
    }
    // The tutorial level takes a swipe only on the car its arrow points at.
    bool tutorial = App::LevelFileNumber(out.level) == 1;
    // A car that has gone also ends the wait, so the failure is reported at once instead of after
    // the whole timeout.
    auto ready = [&] { return !car || (Standing(*car) && (!tutorial || car->courseAlive)); };
    if (!run_.Until(ready, kTrafficSeconds) || !car) {
        out.why = who + (tutorial ? " never stood still in the lot under the tutorial's arrow"
                                  : " never stood still in the lot for its swipe");
        return false;
    }
    float length = swipe.dir == SwipeDir::Up || swipe.dir == SwipeDir::Down ? swipe.sweep.maxZ - swipe.sweep.minZ
                                                                             : swipe.sweep.maxX - swipe.sweep.minX;
    // A sweep from z -2 to 8 is 10 units long; at speed 5 that is 2 seconds plus the settling
    // time. Speeds below 1 count as 1, which also rules out a division by zero.
    float driving = length / std::max(1.0f, car->inSpeed) + kSettleSeconds;
    // The result is ignored on purpose: if the way never clears, the swipe is tried anyway. Time
    // has passed, though, so the car is checked again below.
    run_.Until([&] { return WayClear(swipe.sweep, driving); }, kPedestrianWaitSeconds);
    if (!car || !Standing(*car)) {
        out.why = who + " moved while the bot waited for pedestrians";
        return false;
    }
    qe::Camera* cam = qe::Camera::Main(world_);
    auto* body = car->GetComponent<qe::Collider>();
    auto aim = cam && body ? SwipeAim::Aim(world_, *cam, *body, BotPlan::Direction(swipe.dir)) : std::nullopt;
    if (!aim) {
        out.why = who + " cannot be touched on screen";
        return false;
    }
    // Read before the drag, so the level's clock starts at the first press and not when the car
    // reacts.
    double down = world_.time.time;
    run_.Drag(aim->from, aim->to);
    if (!car || car->isMove || car->parkState != CarParkState::InPark) {
        // taken during the drag
    } else if (!run_.Until([&] { return !car || car->isMove || car->parkState != CarParkState::InPark; },
                           kTakeSeconds)) {
        out.why = who + ": the swipe " + SwipeDirName(swipe.dir) + " was not taken";
        return false;
    }
    if (clockStart_ < 0) clockStart_ = down;
    ++out.swipes;
    double stillSince = -1;
    // The car is done once it leaves the lot or has stood without a break for the settling time;
    // any movement in between starts that time again.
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
    out.why = SwipeCheck::After(swipe, See(car));
    return out.why.empty();
}

LevelOutcome LevelBot::PlayCurrent() {
    LevelOutcome out;
    App* app = App::Instance();
    DataMgr* player = Player();
    if (!app || !player) {
        out.why = "the puzzle scene is not running";
        return out;
    }
    out.level = player->GetLevel();
    int file = App::LevelFileNumber(out.level);
    const LevelDataSO* data = app->GetLevelData(out.level);
    // Solutions are keyed by the number of the level file, which is not necessarily the level
    // number.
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
    out.cars = int(plan.cars.size());
    out.walk = plan.walk;
    out.time = plan.time;
    if (!WaitStanding(plan, &out.why)) return out;
    // The result is not needed: where no start panel appears, this costs up to 3 seconds and play
    // goes on.
    TapPanelButton("StartPanel", "StartBtn", 3);
    clockStart_ = -1;
    for (const BotSwipe& swipe : plan.swipes)
        if (!Swipe(swipe, out)) return out;
    LevelMgr* mgr = App::GetLevelMgr();
    // The manager must still be the one the level started with, so the car count of a newly loaded
    // scene cannot pass for a win.
    auto won = [&] { return mgr == App::GetLevelMgr() && mgr && mgr->nowCarNums <= 0; };
    if (!run_.Until(won, float(plan.time) + kTrafficSeconds)) {
        out.why = "the lot is empty by the model but the level counts " +
                  std::to_string(App::GetLevelMgr() ? App::GetLevelMgr()->nowCarNums : -1) + " cars still to get out";
        return out;
    }
    out.won = true;
    out.seconds = int(std::floor(world_.time.time - clockStart_));
    return out;
}

// `level` matters only when no win panel can be tapped within 5 seconds; then it is stored and
// loaded directly. Otherwise the game's own button decides what comes next.
bool LevelBot::NextLevel(int level, std::string* error) {
    if (TapPanelButton("WinPanel", "StartBtn", 5)) return true;
    DataMgr* player = Player();
    LevelMgr* mgr = App::GetLevelMgr();
    if (!player || !mgr) {
        *error = "the puzzle scene is not running";
        return false;
    }
    player->SetLevel(level);
    // The old level goes first, so its cars do not stay beside those of the new one.
    if (qe::Object* old = mgr->nowLevelObj.Get()) world_.Destroy(old);
    mgr->LoadLevel();
    return true;
}
