#pragma once
// The game's component, record and enum types, so templates and scenes can name them.
#include "engine/assets/TypeRegistry.h"

/// Each subsystem adds its types here; safe to call more than once.
void RegisterGameTypes(qe::TypeRegistry& types);
