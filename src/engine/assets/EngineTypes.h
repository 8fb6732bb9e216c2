#pragma once
// The engine's own component and record types, registered once into the global registry.
namespace qe {

class TypeRegistry;

/// Every engine part with template-settable types adds its registration here.
void RegisterEngineTypes(TypeRegistry& types);

}  // namespace qe
