#pragma once
// The second row of surf; it moves as the first does.
#include "game/city/SeaWave.h"

class SeaWave1 : public SeaWave {};
