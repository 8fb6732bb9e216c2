#pragma once
// Button wiring: every button of the game clicks with sound before it acts.
#include <functional>
#include <string>

#include "engine/ui/Selectable.h"

class UIExtend {
public:
    /// Adds a click listener that plays the button sound, then runs `action`.
    static void Excute(qe::Button* button, std::function<void()> action);
    static void TestLog(const std::string&) {}
};
