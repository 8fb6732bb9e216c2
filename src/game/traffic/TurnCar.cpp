/*
 * Guides cars from the lot onto the road and round its corners. Enter events go straight to Touch,
 * stay events only for edge boxes; Touch filters the sensor, acts by angle, records the box's type
 * in the car's turnSets so that the same kind does not act twice, and lets Pin align the car. The
 * lot edge is done in two parts: the car is stopped, and the callback given to CheckThenMove later
 * turns it and enters it in the moving list of its side.
 */
#include "game/traffic/TurnCar.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/DataMgr.h"
#include "game/level/LevelMgr.h"
#include "game/shell/App.h"
#include "game/traffic/Car.h"

namespace {

bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.starts_with(prefix);
}

void TurnAbout(Car& car, float degrees) {
    car.transform().Rotate({0, degrees, 0});
}

// Goes round the lot from Top to Right, Down and Left. Left maps to itself, which AtCorner reads
// as no further side to register.
CarMoveRoadSign NextSide(CarMoveRoadSign s) {
    switch (s) {
        case CarMoveRoadSign::Top:
            return CarMoveRoadSign::Right;
        case CarMoveRoadSign::Right:
            return CarMoveRoadSign::Down;
        case CarMoveRoadSign::Down:
            return CarMoveRoadSign::Left;
        default:
            return s;
    }
}

}  // namespace

CarMoveRoadSign TurnCar::SideOf(const std::string& boxName) {
    if (StartsWith(boxName, "right")) return CarMoveRoadSign::Right;
    if (StartsWith(boxName, "down")) return CarMoveRoadSign::Down;
    if (StartsWith(boxName, "left")) return CarMoveRoadSign::Left;
    return CarMoveRoadSign::Top;
}

void TurnCar::OnTriggerStay(qe::Collider& other) {
    if (angle != TurnAngle::Angle30 || !other.GetObject().Parent()) return;
    const Car* car = other.GetObject().Parent()->GetComponent<Car>();
    const qe::Rigidbody* rb = car ? car->body.Get() : nullptr;
    // Once Touch has recorded the type, the stay calls that follow end here.
    if (!rb || !car->isMove || car->turnSets.contains(type)) return;
    qe::Vec3 out{0, 0, 0};
    switch (SideOf(GetObject().Name())) {
        case CarMoveRoadSign::Right:
            out = {1, 0, 0};
            break;
        case CarMoveRoadSign::Down:
            out = {0, 0, -1};
            break;
        case CarMoveRoadSign::Left:
            out = {-1, 0, 0};
            break;
        default:
            out = {0, 0, 1};
            break;
    }
    // Only movement out through this side counts: at a right box a velocity of (3, 0, 0) gives 3
    // and is taken, (-3, 0, 0) gives -3, and driving along the edge gives 0.
    if (glm::dot(rb->velocity, out) > 0) Touch(other);
}

void TurnCar::Touch(qe::Collider& other) {
    qe::Object& sensor = other.GetObject();
    // The sensor has to be a direct child of the object that carries the Car.
    if (!sensor.CompareTag("Player") || !sensor.Parent()) return;
    Car* car = sensor.Parent()->GetComponent<Car>();
    if (!car) return;
    if (qe::Rigidbody* rb = car->body.Get(); rb && rb->isKinematic) return;
    // Written before the isMove test, so a standing car also learns which side it touches.
    car->should30 = int(SideOf(GetObject().Name()));
    if (!car->isMove || car->turnSets.contains(type)) return;
    switch (angle) {
        case TurnAngle::Angle90:
            AtCorner(*car);
            break;
        case TurnAngle::Angle60:
            // Returning here skips the record and the pin as well, so the box can still act on
            // this car later. Corners do not look at noTurn.
            if (car->noTurn) return;
            OnLane(*car);
            break;
        case TurnAngle::Angle30:
            if (car->noTurn) return;
            // The sensor's name tells which end of the car came out first, and so the direction of
            // the edge turn.
            AtLotEdge(*car, sensor.Name().starts_with("Front"));
            break;
    }
    car->turnSets.insert(type);
    Pin(*car);
}

void TurnCar::AtCorner(Car& car) const {
    // The turn is made even on the last side, where the registration then stays as it is.
    TurnAbout(car, kCornerTurn);
    CarMoveRoadSign next = NextSide(car.roadSign);
    if (next == car.roadSign) return;
    LevelMgr* mgr = App::GetLevelMgr();
    // The car has to leave the old side's list while roadSign still names it; from Right it moves
    // to the list of Down. Lists are addressed by the sign's number less one.
    if (mgr) mgr->RemoveMovingCar(int(car.roadSign) - 1, car);
    car.roadSign = next;
    if (mgr) mgr->AddMovingCar(int(next) - 1, car);
}

void TurnCar::OnLane(Car& car) const {
    DataMgr* data = App::DataMgr();
    if (data && data->GetPlayLevel() == 1) {
        car.RemoveArrow();
        if (LevelMgr* mgr = App::GetLevelMgr()) mgr->ChangeCarShowArrow();
    }
    if (car.reverse) {
        // A car leaving front first turns 15 at the edge and 75 here, 90 in all. One backing out
        // turns -15 and then 285, the same as -75, so -90. Having faced opposite ways, both now
        // point the same way along the road, and the backing car must switch its driving
        // direction.
        TurnAbout(car, kLaneTurnReversed);
        car.moveFront = !car.moveFront;
    } else {
        TurnAbout(car, kLaneTurn);
    }
}

void TurnCar::AtLotEdge(Car& car, bool frontSensor) {
    LevelMgr* mgr = App::GetLevelMgr();
    car.parkState = CarParkState::OutPark;
    if (mgr) mgr->ChangeWaitNums(true);
    car.SetMove(false);
    car.crowed = true;
    // Has to run before the edge turn, while the car still stands as it left the lot.
    GetFrontAfter(car);
    qe::Ref<TurnCar> box(this);
    qe::Ref<Car> self(&car);
    CarMoveRoadSign side = SideOf(GetObject().Name());
    // Holds Refs because the car or the box may be gone when this runs; without the box the car is
    // still turned, but not registered on a side.
    auto go = [self, box, frontSensor] {
        Car* c = self.Get();
        if (!c) return;
        c->complete30 = true;
        if (LevelMgr* m = App::GetLevelMgr()) m->ChangeWaitNums(false);
        c->crowed = false;
        c->parkState = CarParkState::FullOutPark;
        TurnAbout(*c, frontSensor ? kEdgeTurn : -kEdgeTurn);
        c->PlayParticle();
        if (TurnCar* b = box.Get()) b->NameSignRoad(*c);
    };
    car.CheckThenMove(int(side) - 1, go, car);
    if (mgr) mgr->RemoveCar(false, car.id);
}

void TurnCar::GetFrontAfter(Car& c) const {
    const qe::Object* front = c.firstPoint.Get();
    const qe::Object* back = c.afterPoint.Get();
    if (!front || !back) return;
    // Compares the two ends along the box's outward axis. At a right box, a front at x = 4 and a
    // rear at x = 2 face out, so reverse becomes false. If either point is missing, reverse keeps
    // its value.
    qe::Vec3 f = front->transform().Position(), b = back->transform().Position();
    bool facesOut = false;
    switch (SideOf(GetObject().Name())) {
        case CarMoveRoadSign::Right:
            facesOut = f.x > b.x;
            break;
        case CarMoveRoadSign::Down:
            facesOut = f.z < b.z;
            break;
        case CarMoveRoadSign::Left:
            facesOut = f.x < b.x;
            break;
        default:
            facesOut = f.z > b.z;
            break;
    }
    c.reverse = !facesOut;
}

void TurnCar::NameSignRoad(Car& c) const {
    c.roadSign = SideOf(GetObject().Name());
    if (LevelMgr* mgr = App::GetLevelMgr()) mgr->AddMovingCar(int(c.roadSign) - 1, c);
}

// Snaps one coordinate to the box's centre and stores it in the car, with exactly one of remX and
// remZ set. With the box at x = 6 and the car at x = 5.8, the car moves to 6 and keeps its z.
void TurnCar::RemXY(bool remX, Car& car) const {
    qe::Vec3 box = transform().Position();
    qe::Vec3 p = car.transform().Position();
    car.remX = remX;
    car.remZ = !remX;
    if (remX) {
        p.x = box.x;
        car.remXPos = box.x;
    } else {
        p.z = box.z;
        car.remZPos = box.z;
    }
    car.transform().SetPosition(p);
}

void TurnCar::Pin(Car& car) const {
    const std::string& name = GetObject().Name();
    // Right and left roads run along z, so x is fixed there; top and bottom roads fix z. A corner
    // pins for the road it leads to: UpRight for the right one, RightDown for the bottom one.
    // Boxes of type In pin nothing.
    bool pinX = (type == TurnType::Out && (name == "rightOutCheck" || name == "leftOutCheck")) ||
                type == TurnType::UpRight || type == TurnType::DownLeft;
    bool pinZ = (type == TurnType::Out && (name == "downOutCheck" || name == "topOutCheck")) ||
                type == TurnType::RightDown;
    if (pinX)
        RemXY(true, car);
    else if (pinZ)
        RemXY(false, car);
}
