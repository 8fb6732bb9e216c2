#pragma once
// Physics layer names the game tests against.

class AllLayer {
public:
    /// Walls and obstacles.
    static constexpr const char* Hinder = "Hinder";
};
