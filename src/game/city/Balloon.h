#pragma once
// A balloon on its string: sways through a fixed round of tilts for as long as it lives.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Balloon : public qe::Component {
public:
    /// The tilts, in turn, each reached over `time` seconds.
    static constexpr std::array<qe::Vec3, 8> kTilts{qe::Vec3{-10, 0, 0}, qe::Vec3{0, 0, 0}, qe::Vec3{0, 0, 7},
                                                    qe::Vec3{0, 0, 0},   qe::Vec3{7, 0, 0}, qe::Vec3{0, 0, 0},
                                                    qe::Vec3{0, 0, -7},  qe::Vec3{0, 0, 0}};

    float time = 4;  ///< seconds per tilt; the template may change it

    void OnStart() override;
};
