#pragma once
// The hole of a guide overlay. A tap on it advances the guide one step and reaches the first element
// under it that is not part of the overlay, as if the overlay were not there.
#include <vector>

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Raycast.h"

class PenetrateMask : public qe::Component, public qe::PointerClickHandler {
public:
    std::vector<qe::UIHit> rayResult;
    /// The guide step the next tap through belongs to.
    int index = 0;

    void OnPointerClick(qe::PointerEventData& e) override;

private:
    bool InOverlay(const qe::Object* o) const;
    void RunStep(int step);
};
