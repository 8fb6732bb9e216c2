#pragma once
// A car's length; stored in level data by number.

enum class CarScale : int {
    Big = 0,
    Mid = 1,
    Small = 2,
};
