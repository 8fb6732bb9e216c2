#pragma once
// Marks an overlay piece that a tap passed through a guide's hole must not count or reach.
#include "engine/core/Component.h"

class IgnoreEventRaycast : public qe::Component {};
