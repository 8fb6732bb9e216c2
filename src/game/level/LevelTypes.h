#pragma once
// The types and layers that the level's templates and the puzzle scene name.
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Layers.h"

namespace LevelTypes {
// Layers of the level's objects besides "Car" and "Hinder".
inline constexpr const char* kCarSensor = "CarSensor";  ///< a car's head and tail sensors
inline constexpr const char* kTurnBox = "TurnBox";      ///< the road's trigger boxes
inline constexpr const char* kPerson = "Person";
inline constexpr int kCarLayer = 8;
inline constexpr int kHinderLayer = 9;
inline constexpr int kCarSensorLayer = 10;
inline constexpr int kTurnBoxLayer = 11;
inline constexpr int kPersonLayer = 12;

/// Registers the level's components, records and enums and names the layers; safe to call again.
void Register(qe::TypeRegistry& types);
/// Names the level's layers and sets which of them touch: sensors meet only the road's boxes, so a car's
/// own contact handling never sees a wall, an obstacle or another car through its sensors.
void ApplyLayers(qe::Layers& layers);
}  // namespace LevelTypes
