#pragma once
// How one skin shows on the skin screen.

enum class ItemState : int {
    UnlockAndSelected = 0,
    Locked = 1,
    UnlockButUnSelected = 2,
};
