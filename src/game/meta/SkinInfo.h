#pragma once
// One skin of the catalogue; its position in the catalogue equals its id.
#include "game/meta/SkinType.h"
#include "game/meta/UnlockType.h"

struct SkinInfo {
    SkinType skinType = SkinType::Car;
    /// Index within its kind, 0..9; also its slot in the unlock array.
    int id = 0;
    UnlockType unlockType = UnlockType::Level;
    /// Levels to pass for Level skins, the price for Coin skins; unread otherwise.
    int count = 0;
};
