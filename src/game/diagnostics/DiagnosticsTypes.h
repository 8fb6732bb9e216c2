#pragma once
// The testers' components the templates name.
#include "engine/assets/TypeRegistry.h"

namespace DiagnosticsTypes {
/// Registers them; safe to call again.
void Register(qe::TypeRegistry& types);
}  // namespace DiagnosticsTypes
