#pragma once
// The HUD's questions answered by the puzzle scene's level manager.
#include "game/hud/LevelControl.h"

class LevelMgrControl : public LevelControl {
public:
    void RefreshLevel() override;
    int InParkCarCount() const override;
    bool AnyInParkCarMoving() const override;
    std::vector<CarTempData> GetAllInParkMoveData(int& otherWalk) override;
    void RemoveCar(bool invincible, int index) override;
};
