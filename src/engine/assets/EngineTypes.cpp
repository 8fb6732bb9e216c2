/*
 * Binds the data names of material, sprite, collider and rigidbody fields to C++ members, then
 * passes the same registry to the UI and render code for their types. TypeRegistry::Global() runs
 * this inside its own static initialiser, so registration must go through `types`; calling
 * Global() from here would re-enter that initialiser.
 */
#include "engine/assets/EngineTypes.h"

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"

namespace qe {

void RegisterEngineTypes(TypeRegistry& types) {
    // Records get no factory: they are filled in place inside an owning field, while
    // RegisterComponent below also sets `make` and `self`.
    types.RegisterRecord<MaterialAsset>("Material")
        .Field("color", &MaterialAsset::color)
        .Asset("texture", &MaterialAsset::texture)
        .Field("tiling", &MaterialAsset::tiling)
        .Field("transparent", &MaterialAsset::transparent)
        .Field("lit", &MaterialAsset::lit)
        .Field("shader", &MaterialAsset::shader);
    types.RegisterRecord<SpriteAsset>("Sprite")
        .Asset("texture", &SpriteAsset::texture)
        .Field("rect", &SpriteAsset::rect)
        .Field("pivot", &SpriteAsset::pivot)
        .Field("border", &SpriteAsset::border)
        .Field("pixelsPerUnit", &SpriteAsset::pixelsPerUnit);

    types.RegisterComponent<Collider>("Collider")
        .Field("center", &Collider::center)
        .Field("size", &Collider::size)
        .Field("isTrigger", &Collider::isTrigger);
    types.RegisterComponent<Rigidbody>("Rigidbody")
        .Field("velocity", &Rigidbody::velocity)
        .Field("isKinematic", &Rigidbody::isKinematic);

    RegisterUITypes(types);
    RegisterRenderTypes(types);
}

}  // namespace qe
