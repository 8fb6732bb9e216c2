#pragma once
// The road side whose moving-car map holds a car; the side index is this number minus one.

enum class CarMoveRoadSign : int {
    None = 0,
    Top = 1,
    Right = 2,
    Down = 3,
    Left = 4,
};
