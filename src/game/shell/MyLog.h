#pragma once
// The game's log lines.
#include <string_view>

#include "engine/core/Math.h"

class MyLog {
public:
    static void Info(std::string_view text);
    /// Kept for callers that trace points; writes nothing.
    static void Info(std::string_view, const qe::Vec3&) {}
    static void Error(std::string_view text);
};
