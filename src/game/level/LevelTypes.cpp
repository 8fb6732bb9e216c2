/*
 * Registers the game's enums, components and records with the engine's type registry, tying string
 * names to enum values and member pointers. Register is the entry point: it sets up the registry's
 * layers, then the enums, then the components and records. ApplyLayers does the layer part alone
 * and takes any set of layers, so it can also be called without a registry.
 */
#include "game/level/LevelTypes.h"

#include "game/level/CameraAdapter.h"
#include "game/level/CameraParamsSO.h"
#include "game/meta/SkinInfo.h"
#include "game/meta/TaskSO.h"
#include "game/shell/App.h"
#include "game/traffic/Car.h"
#include "game/traffic/CarCheck.h"
#include "game/traffic/ControlPole.h"
#include "game/traffic/NowOutPoleCheck.h"
#include "game/traffic/PersonPatrol.h"
#include "game/traffic/PoleUpCheck.h"
#include "game/traffic/SmokeControl.h"
#include "game/traffic/TurnCar.h"

namespace LevelTypes {

namespace {

// Each enum is given as pairs of name and value. An enumerator added to one of these enums has no
// name in the registry until it gets a pair here.
void RegisterEnums(qe::TypeRegistry& types) {
    types.RegisterEnum<MoveType>("MoveType",
                                 {{"Horizontal", MoveType::Horizontal}, {"Vertical", MoveType::Vertical}});
    types.RegisterEnum<CarScale>(
        "CarScale", {{"Big", CarScale::Big}, {"Mid", CarScale::Mid}, {"Small", CarScale::Small}});
    types.RegisterEnum<CarParts>("CarParts", {{"Head", CarParts::Head}, {"Tail", CarParts::Tail}});
    types.RegisterEnum<TurnAngle>(
        "TurnAngle",
        {{"Angle30", TurnAngle::Angle30}, {"Angle60", TurnAngle::Angle60}, {"Angle90", TurnAngle::Angle90}});
    types.RegisterEnum<TurnType>("TurnType", {{"In", TurnType::In},
                                              {"Out", TurnType::Out},
                                              {"UpRight", TurnType::UpRight},
                                              {"RightDown", TurnType::RightDown},
                                              {"DownLeft", TurnType::DownLeft}});
    types.RegisterEnum<SkinType>(
        "SkinType", {{"Car", SkinType::Car}, {"Person", SkinType::Person}, {"Particle", SkinType::Particle}});
    types.RegisterEnum<UnlockType>("UnlockType", {{"Level", UnlockType::Level},
                                                  {"Video", UnlockType::Video},
                                                  {"Coin", UnlockType::Coin},
                                                  {"Share", UnlockType::Share},
                                                  {"Pintu", UnlockType::Pintu}});
}
}  // namespace

// The strings are the names the registry knows, and they are independent of the C++ identifiers.
// Renaming a member needs only its pointer changed here; editing the string changes the registered
// name, so data that uses the old one must change with it.
void Register(qe::TypeRegistry& types) {
    ApplyLayers(types.layers);
    RegisterEnums(types);

    types.RegisterComponent<Car>("Car")
        .Field("canMove", &Car::canMove)
        .Field("carScale", &Car::carScale)
        .Field("id", &Car::id)
        .Field("speed", &Car::speed)
        .Field("inSpeed", &Car::inSpeed);
    types.RegisterComponent<CarCheck>("CarCheck")
        .Field("part", &CarCheck::part)
        .Field("baseCar", &CarCheck::baseCar);
    types.RegisterComponent<TurnCar>("TurnCar").Field("angle", &TurnCar::angle).Field("type", &TurnCar::type);
    // Registered by name with no fields, so the registry learns of the type but of none of its
    // members. NowOutPoleCheck and CameraAdapter below are handled the same way.
    types.RegisterComponent<PoleUpCheck>("PoleUpCheck");
    types.RegisterComponent<NowOutPoleCheck>("NowOutPoleCheck");
    types.RegisterComponent<ControlPole>("ControlPole")
        .Field("basePoint", &ControlPole::basePoint)
        .Field("poleTra", &ControlPole::poleTra)
        .Field("speed", &ControlPole::speed);
    types.RegisterComponent<PersonPatrol>("PersonPatrol")
        .Field("patrolMoveTime", &PersonPatrol::patrolMoveTime);
    types.RegisterComponent<SmokeControl>("SmokeControl").Field("head", &SmokeControl::head);
    types.RegisterComponent<CameraAdapter>("CameraAdapter");

    // Records list their fields through the same chain as components but are entered with
    // RegisterRecord. The leading underscores are part of the registered names.
    types.RegisterRecord<CameraParamsSO>("CameraParamsSO")
        .Field("_keys", &CameraParamsSO::_keys)
        .Field("_values", &CameraParamsSO::_values);
    types.RegisterRecord<SkinInfo>("SkinInfo")
        .Field("skinType", &SkinInfo::skinType)
        .Field("id", &SkinInfo::id)
        .Field("unlockType", &SkinInfo::unlockType)
        .Field("count", &SkinInfo::count);
    types.RegisterRecord<TaskSO>("TaskSO")
        .Field("id", &TaskSO::id)
        .Field("exp", &TaskSO::exp)
        .Field("desc", &TaskSO::desc)
        .Field("total", &TaskSO::total);
    // A component again, not a record, and its fields are registered with their m_ prefix.
    types.RegisterComponent<App>("App")
        .Field("m_CameraParams", &App::m_CameraParams)
        .Field("m_Particles", &App::m_Particles)
        .Field("m_Cars", &App::m_Cars)
        .Field("m_Persons", &App::m_Persons)
        .Field("m_Tasks", &App::m_Tasks)
        .Field("m_UICamera", &App::m_UICamera);
}

// Names five layers and limits what the car sensor layer collides with. It changes no other
// collision pair, so the rest stay as the caller's layers had them.
void ApplyLayers(qe::Layers& layers) {
    layers.SetName(kCarLayer, "Car");
    layers.SetName(kHinderLayer, "Hinder");
    layers.SetName(kCarSensorLayer, kCarSensor);
    layers.SetName(kTurnBoxLayer, kTurnBox);
    layers.SetName(kPersonLayer, kPerson);
    // Walks every layer number from 0 to kCount - 1, the sensor layer itself included, and passes
    // true for the turn box layer alone. For example, kPersonLayer gets false and kTurnBoxLayer
    // gets true, so a sensor meets turn boxes and nothing else, whatever was set before.
    for (int other = 0; other < qe::Layers::kCount; ++other)
        layers.SetCollide(kCarSensorLayer, other, other == kTurnBoxLayer);
}

}  // namespace LevelTypes
