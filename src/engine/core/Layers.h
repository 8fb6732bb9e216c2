#pragma once
// The 32 named layers and which pairs of them the physics lets touch.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qe {

class Layers {
public:
    static constexpr int kCount = 32;
    Layers();

    /// Index of a named layer, or -1.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const { return names_[layer]; }
    void SetName(int layer, std::string name) { names_[layer] = std::move(name); }
    /// Bit mask of the named layers ("Car", "Hinder" ...); unknown names add nothing.
    uint32_t Mask(std::initializer_list<std::string_view> names) const;

    bool Collide(int a, int b) const { return (matrix_[a] >> b) & 1u; }
    void SetCollide(int a, int b, bool collide);
    /// The whole matrix: bit b of entry a is set when layers a and b collide.
    const std::array<uint32_t, kCount>& Matrix() const { return matrix_; }

private:
    std::array<std::string, kCount> names_;
    std::array<uint32_t, kCount> matrix_;
};

}  // namespace qe
