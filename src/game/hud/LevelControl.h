#pragma once
// What the HUD panels ask of the level manager: the puzzle scene's LevelMgr unless another lot is
// registered in Instance (a test's, say).
#include <vector>

#include "game/level/CarTempData.h"

class LevelControl {
public:
    /// A lot standing in for the level manager, or null.
    static inline LevelControl* Instance = nullptr;
    /// Instance when set, else the scene's level manager (which does nothing while there is none).
    static LevelControl& Current();

    virtual ~LevelControl() = default;

    /// Builds the player's current level afresh (the HUD takes its budgets through FreshShowData).
    virtual void RefreshLevel() = 0;
    /// Cars still in the lot.
    virtual int InParkCarCount() const = 0;
    /// Some car still in the lot is driving.
    virtual bool AnyInParkCarMoving() const = 0;
    /// Every car still in the lot, driving ones stopped and recorded where they last stood; `otherWalk` is
    /// the number of those caught driving.
    virtual std::vector<CarTempData> GetAllInParkMoveData(int& otherWalk) = 0;
    /// A random car still in the lot drives out forwards, invincible when asked.
    virtual void RemoveCar(bool invincible, int index) = 0;
    /// Points the tutorial's arrow at the first swipe of the fewest-swipe continuation of the lot, once its
    /// cars rest.
    virtual void ShowHint() {}
    /// False when the current level could not be built: no start panel opens over it.
    virtual bool Playable() const { return true; }
};
