#pragma once
// Cameras, lights, meshes, renderers and particle emitters by name, for templates and scenes.
namespace qe {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& types);

}  // namespace qe
