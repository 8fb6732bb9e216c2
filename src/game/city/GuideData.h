#pragma once
// One step of a guide overlay: the text bubble, where the hole and finger go, and what tapping through
// the hole does at this step.
#include <functional>
#include <string>

#include "engine/core/Math.h"

struct GuideData {
    int id = 0;
    bool introduce = false;
    std::string introduceText;
    int fontsize = 0;
    qe::Vec2 clickPos{0, 0};
    qe::Vec2 clickArea{0, 0};
    qe::Vec2 fingerPos{0, 0};
    bool canClose = false;
    std::function<void()> needAddAc;
    /// The hole points into the 3D city rather than at UI: its positions above hold on the reference
    /// screen and scale with the city's picture on others.
    bool inCity = false;
};
