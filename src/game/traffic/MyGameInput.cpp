/*
 * Turns a press and drag into a move order for one car. OnPointerDown tries to pick a car under
 * the pointer; if it misses, beginCheck stays set and OnDrag keeps trying along the way. A picked
 * car that is not refused has its drag, measured from the press point, judged by SwipeFront, and
 * the result goes to Car::ToMove.
 */
#include "game/traffic/MyGameInput.h"

#include <cmath>
#include <numbers>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/data/DataMgr.h"
#include "game/hud/LevelHud.h"
#include "game/level/LevelMgr.h"
#include "game/platform/UMengReport.h"
#include "game/shell/App.h"
#include "game/traffic/Car.h"

namespace {

// Angles are in degrees from the horizontal. The ranges overlap, so a 45 degree drag is accepted
// for cars of either axis.
constexpr float kVerticalFrom = 30, kVerticalTo = 150;
constexpr float kHorizontalBelow = 60, kHorizontalAbove = 120;

int PlayerLevel() {
    DataMgr* data = App::DataMgr();
    // Level 0 stands for no data, which keeps the level 1 tutorial rules off.
    return data ? data->GetPlayLevel() : 0;
}

}  // namespace

std::optional<bool> MyGameInput::SwipeFront(MoveType axis, qe::Vec2 delta) {
    float len2 = glm::dot(delta, delta);
    if (std::sqrt(len2) < kMinDragDist) return std::nullopt;
    float dy = glm::dot(delta, kVec);
    // Gets the sideways part by Pythagoras, which needs kVec to be of unit length. The max stops
    // rounding from putting a negative number under the root.
    float dx = (delta.x >= 0 ? 1.0f : -1.0f) * std::sqrt(std::max(0.0f, len2 - dy * dy));
    // The absolute value folds downward drags onto upward ones, so one range serves both and the
    // sign of dy then picks the direction.
    float angle = std::abs(std::atan2(dy, dx)) * 180.0f / std::numbers::pi_v<float>;
    if (axis == MoveType::Vertical) {
        if (angle >= kVerticalFrom && angle <= kVerticalTo) return dy > 0;
        return std::nullopt;
    }
    if (angle <= kHorizontalBelow || angle >= kHorizontalAbove) return dx <= 0;
    return std::nullopt;
}

void MyGameInput::CheckRay(Car& car, qe::Vec2 delta) {
    if (std::optional<bool> front = SwipeFront(car.canMove, delta)) car.ToMove(*front);
}

void MyGameInput::OnCreate() {
    mMask = GetWorld().layers.NameToLayer("Car");
}

bool MyGameInput::Pick(qe::Vec2 screen) {
    const qe::Camera* cam = qe::Camera::Main(GetWorld());
    // A negative layer index must not reach the shift that builds the ray's mask below.
    if (!cam || mMask < 0) return false;
    qe::Ray ray = cam->ScreenToRay(screen);
    auto hit = qe::Physics::Of(GetWorld()).Raycast(ray.origin, ray.direction, kPickDistance, 1u << mMask);
    if (!hit || !hit->collider->GetObject().CompareTag("Car")) return false;
    mSelectedCar = &hit->collider->GetObject();
    return true;
}

void MyGameInput::OnPointerDown(qe::PointerEventData& e) {
    beginCheck = true;
    m_PointDownPos = e.position;
    mSelectedCar.Reset();
    if (Pick(e.position)) beginCheck = false;
}

void MyGameInput::OnPointerUp(qe::PointerEventData&) {
    beginCheck = false;
}

bool MyGameInput::Refused(const Car& car) const {
    if (car.isInline || car.parkState == CarParkState::OutPark) return true;
    if (PlayerLevel() == 1 && !car.courseAlive) return true;
    LevelHud* hud = LevelHud::Instance;
    // Only a count of exactly zero refuses; without a HUD there is no walk limit.
    return hud && hud->nowWalk == 0;
}

void MyGameInput::OnDrag(qe::PointerEventData& e) {
    LevelHud* hud = LevelHud::Instance;
    // Reported before the flag is cleared below, so later drags do not report the level again.
    if (hud && hud->isWaitFirstMove) UMengReport::StartLevel(PlayerLevel());
    if (beginCheck && !mSelectedCar && Pick(e.position)) beginCheck = false;
    if (hud) hud->isWaitFirstMove = false;
    qe::Object* selected = mSelectedCar.Get();
    App* app = App::Instance();
    if (!selected || (app && !app->canToMove)) return;
    Car* car = selected->GetComponent<Car>();
    if (!car) return;
    if (Refused(*car)) {
        // The wrong car in the tutorial costs nothing; point the player back at the right one.
        if (PlayerLevel() == 1 && !car->courseAlive)
            if (LevelMgr* mgr = App::GetLevelMgr()) mgr->PulseTutorialArrow();
        return;
    }
    CheckRay(*car, e.position - m_PointDownPos);
    mSelectedCar.Reset();
}
