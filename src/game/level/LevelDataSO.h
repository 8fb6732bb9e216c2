#pragma once
// The record of one level file and its JSON text form.
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/level/LevelData.h"

/// A level file that cannot become a record; the message names the file and the member.
struct LevelFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct LevelDataSO : LevelData {
    /// Parses a level file; `fileName` only labels errors. Throws LevelFileError.
    static LevelDataSO FromJson(std::string_view text, const std::string& fileName);
    /// The file text: every member in declaration order, ints without fraction.
    std::string ToJson() const;
    /// Length of the six car lists together.
    int CountCars() const;
};
