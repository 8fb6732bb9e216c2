#pragma once
// An invisible graphic: a rectangle that only takes clicks.
#include "engine/ui/Graphic.h"

class EmptyGraphic : public qe::Graphic {
public:
    bool Draws() const override { return false; }
};
