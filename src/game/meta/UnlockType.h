#pragma once
// How a skin is earned.

enum class UnlockType : int {
    Level = 0,
    Video = 1,
    Coin = 2,
    Share = 3,
    Pintu = 4,
};
