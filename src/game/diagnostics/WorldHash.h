#pragma once
// A fingerprint of a running level: equal fingerprints after equal frames mean the runs went alike.
#include <cstdint>
#include <string>

namespace qe {
class World;
}

class WorldHash {
public:
    /// A 64-bit fingerprint of every live object of the level under "3D/Place" and the main camera (name,
    /// active flag, local position, rotation and scale, bit for bit), then the game's state: steps left and
    /// used, seconds left, cars still to go, the HUD's pause flags, the time scale and the panel that ended
    /// the run.
    static uint64_t Of(const qe::World& world);
    /// The game's state in words: "won, 14 steps used, 6 left, 67 s left, 0 cars to go".
    static std::string Outcome(const qe::World& world);
};
