#pragma once
// A car's axis; stored in level data by number.

enum class MoveType : int {
    Horizontal = 0,  ///< along world x
    Vertical = 1,    ///< along world z
};
