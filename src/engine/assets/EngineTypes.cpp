#include "engine/assets/EngineTypes.h"

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"

namespace qe {

void RegisterEngineTypes(TypeRegistry& types) {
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
}

}  // namespace qe
