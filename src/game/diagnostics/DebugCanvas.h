#pragma once
// A testers' canvas holding a distance slider; it has no behaviour of its own.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

class DebugCanvas : public qe::Component {
public:
    qe::Ref<qe::Slider> m_DistanceSlider;
};
