#pragma once
// Kinds of road trigger; each kind turns a car once.

enum class TurnType : int {
    In = 0,
    Out = 1,
    UpRight = 2,
    RightDown = 3,
    DownLeft = 4,
};
