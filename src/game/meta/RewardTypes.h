#pragma once
// The types the coin bubble, the coin shop and the settings panel templates name.
#include "engine/assets/TypeRegistry.h"

namespace RewardTypes {
/// Registers them; safe to call again.
void Register(qe::TypeRegistry& types);
}  // namespace RewardTypes
