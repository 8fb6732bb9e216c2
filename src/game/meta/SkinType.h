#pragma once
// The three kinds of skin the player can change.

enum class SkinType : int {
    Car = 0,
    Person = 1,
    Particle = 2,
};
