/*
 * Answers a page script's questions about the running game as JSON text. Install stores the world
 * and the loader in file-level pointers; the two exported functions read them, build a JSON value
 * from the live objects and leave its text in gAnswer, whose buffer they return. Both exports
 * share that one string, so the script has to copy an answer before it asks for the next. Until
 * Install has run, both answer null.
 */
#include "web/platform/WebTestHook.h"

#include <emscripten.h>

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "bot/BotPlan.h"
#include "bot/SwipeAim.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/data/DataMgr.h"
#include "game/hud/StartPanel.h"
#include "game/hud/WinPanel.h"
#include "game/level/LevelMgr.h"
#include "game/level/LevelSolution.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/traffic/Car.h"

namespace {

// The world and the loader are borrowed, not owned, so both must outlive the last call of the
// exported functions.
qe::World* gWorld = nullptr;
const qe::AssetLoader* gLoader = nullptr;
// Keeps the returned text alive after an export returns; the pointer handed out holds good until
// the next call assigns this string again.
std::string gAnswer;

using Json = nlohmann::ordered_json;

Json Point(qe::Vec2 p) {
    return Json::array({p.x, p.y});
}

// Without a level manager the list is empty, so the loops over it simply do nothing.
std::vector<Car*> Cars() {
    LevelMgr* mgr = App::GetLevelMgr();
    return mgr ? mgr->LevelCars() : std::vector<Car*>{};
}

// The button's centre when a tap there would reach it: shown, taking taps and on top of the UI.
Json Tappable(qe::Button* button) {
    auto* rect = button ? button->GetComponent<qe::RectTransform>() : nullptr;
    if (!rect || !button->GetObject().ActiveInHierarchy() || !button->IsInteractable()) return nullptr;
    auto corners = rect->WorldCorners();
    // Corners 0 and 2 are taken as diagonal opposites, so half their sum is the middle: (10, 20)
    // and (30, 60) give (20, 40).
    qe::Vec2 centre = qe::Vec2(corners[0] + corners[2]) * 0.5f;
    qe::Object* top = qe::RaycastUITop(*gWorld, centre);
    // The topmost hit may be a child of the button, such as its label, so the walk goes up the
    // parents until it meets the button. Anything else on top ends at the root and gives JSON
    // null.
    for (qe::Object* o = top; o; o = o->Parent())
        if (o == &button->GetObject()) return Point(centre);
    return nullptr;
}

Json State() {
    Json s;
    s["scene"] = gWorld->ActiveSceneName();
    s["screen"] = Json::array({gWorld->screenWidth, gWorld->screenHeight});
    s["time"] = gWorld->time.unscaledTime;
    DataMgr* player = DontDestroy::Instance ? DontDestroy::Instance->GetDataMgr() : nullptr;
    // Here and for the coins and cars below, -1 tells the page that there is no source for the
    // number yet, which keeps it apart from a real 0.
    s["level"] = player ? player->GetLevel() : -1;
    s["coins"] = player ? player->GetCoin() : -1;
    LevelMgr* mgr = App::GetLevelMgr();
    s["carsLeft"] = mgr ? mgr->nowCarNums : -1;
    Json cars = Json::array();
    for (Car* car : Cars()) {
        // The parkState number is the enum's raw value, so reordering CarParkState changes what
        // the page reads; inPark compares by name and does not shift.
        cars.push_back({{"id", car->id},
                        {"inPark", car->parkState == CarParkState::InPark},
                        {"parkState", int(car->parkState)},
                        {"standing", !car->isMove && !car->crowed && !car->isInline &&
                                         car->parkState == CarParkState::InPark},
                        {"arrow", car->courseAlive},
                        {"touchable", car->GetComponent<qe::Collider>() != nullptr}});
    }
    s["cars"] = cars;
    qe::Camera* cam = qe::Camera::Main(*gWorld);
    s["camera"] =
        cam ? Json::array({cam->Position().x, cam->Position().y, cam->Position().z}) : Json(nullptr);
    WinPanel* win = gWorld->FindComponent<WinPanel>();
    StartPanel* start = gWorld->FindComponent<StartPanel>();
    s["winPanel"] = win != nullptr;
    // A missing panel passes a null button on, which Tappable turns into JSON null.
    s["winStart"] = Tappable(win ? win->startBtn.Get() : nullptr);
    s["startPanel"] = start != nullptr;
    s["startButton"] = Tappable(start ? start->startBtn.Get() : nullptr);
    // The recorded winning swipes of the level standing now.
    Json plan = Json::array();
    App* app = App::Instance();
    if (app && player) {
        // Kept between calls so the file is not parsed for each answer. While the map is empty the
        // next call tries the file again, and a file that cannot be read leaves the plan an empty
        // list.
        static std::map<int, LevelSolution> solutions;
        if (solutions.empty())
            if (auto text = gLoader->ReadText("levels/solutions.json"))
                solutions = LevelSolution::LoadAll(*text, "levels/solutions.json");
        // The solutions are keyed by the number of the level file, so the player's level has to go
        // through LevelFileNumber before the lookup.
        auto it = solutions.find(App::LevelFileNumber(player->GetLevel()));
        if (it != solutions.end())
            for (const SwipeMove& m : it->second.moves)
                plan.push_back({{"car", m.car}, {"dir", SwipeDirName(m.dir)}});
    }
    s["plan"] = plan;
    return s;
}

// Compares against SwipeDirName, the same function that writes "dir" in the plan, so a direction
// read from the state can be passed back unchanged.
std::optional<SwipeDir> DirNamed(const std::string& name) {
    for (SwipeDir d : {SwipeDir::Up, SwipeDir::Down, SwipeDir::Left, SwipeDir::Right})
        if (name == SwipeDirName(d)) return d;
    return std::nullopt;
}

}  // namespace

extern "C" {

// JSON of the game as it stands (see State()).
EMSCRIPTEN_KEEPALIVE const char* quillon_test_state() {
    // A C++ exception must not escape into the calling script, so its message becomes the answer,
    // as {"error": ...}.
    try {
        gAnswer = gWorld ? State().dump() : "null";
    } catch (const std::exception& e) {
        gAnswer = Json({{"error", e.what()}}).dump();
    }
    return gAnswer.c_str();
}

// {"from": [x, y], "to": [x, y], "frames": n} in pixels from the bottom-left, or null when the car cannot be
// touched now.
EMSCRIPTEN_KEEPALIVE const char* quillon_test_aim(int carId, const char* dir) {
    // Set first, so that each way out without an aim returns null and not the text of the previous
    // call.
    gAnswer = "null";
    // A std::string cannot be made from a null pointer, so a null dir is read as an empty name.
    auto d = DirNamed(dir ? dir : "");
    qe::Camera* cam = gWorld ? qe::Camera::Main(*gWorld) : nullptr;
    if (!d || !cam) return gAnswer.c_str();
    for (Car* car : Cars()) {
        auto* body = car->GetComponent<qe::Collider>();
        if (car->id != carId || !body) continue;
        if (auto aim = SwipeAim::Aim(*gWorld, *cam, *body, SwipeDirVector(*d)))
            gAnswer =
                Json({{"from", Point(aim->from)}, {"to", Point(aim->to)}, {"frames", aim->frames}}).dump();
    }
    return gAnswer.c_str();
}

}  // extern "C"

namespace WebTestHook {

void Install(qe::World& world, const qe::AssetLoader& loader) {
    gWorld = &world;
    gLoader = &loader;
}

}  // namespace WebTestHook
