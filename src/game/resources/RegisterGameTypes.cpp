#include "game/resources/RegisterGameTypes.h"

void RegisterGameTypes(qe::TypeRegistry& types) {
    // Layers the game's objects and ray casts name, in the slots after the engine's own.
    types.layers.SetName(8, "Car");
    types.layers.SetName(9, "Hinder");
}
