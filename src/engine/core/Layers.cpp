/*
 * Maps layer names to indices and masks, and keeps the collision matrix symmetric.
 */
#include "engine/core/Layers.h"

namespace qe {

Layers::Layers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
    // All bits set: at first every layer collides with every other and itself.
    matrix_.fill(0xFFFFFFFFu);
}

int Layers::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, so an empty name would otherwise match slot 3.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) const {
    uint32_t m = 0;
    // "Water" and "UI" give bits 4 and 5, a mask of 48.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) m |= 1u << l;
    return m;
}

void Layers::SetCollide(int a, int b, bool collide) {
    auto set = [&](int i, int j) {
        if (collide)
            matrix_[i] |= 1u << j;
        else
            matrix_[i] &= ~(1u << j);
    };
    set(a, b);
    set(b, a);
}

}  // namespace qe
