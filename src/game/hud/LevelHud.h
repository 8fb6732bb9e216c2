#pragma once
// What the level, the cars and the swipe input ask of the in-level HUD. The HUD panel derives from this
// and registers itself in Instance while it lives; with no HUD open, callers skip what only it can do.

class LevelHud {
public:
    /// The open HUD, or null.
    static inline LevelHud* Instance = nullptr;

    virtual ~LevelHud() = default;

    /// No swipe has moved a car yet in this level.
    bool isWaitFirstMove = false;
    /// The countdown is stopped.
    bool isStop = false;
    /// Steps left.
    int nowWalk = 0;
    /// Steps used in this level, counting those of a restored board.
    int usedWalk = 0;
    /// Seconds played in this level.
    int nowSecondNums = 0;

    /// One accepted swipe: one step used.
    virtual void DecreaseWalk() = 0;
    /// Enables or disables the HUD's buttons.
    virtual void SetBtnAlive(bool alive) = 0;
    /// Takes the budgets of the level about to be built.
    virtual void FreshShowData(bool fresh) = 0;
    /// Slides the HUD's lower controls away while the camera flies in.
    virtual void HideDown() = 0;
    /// Stops the out-of-steps watch (a pedestrian accident is under way).
    virtual void Person0StopWalkCompute() = 0;
    virtual void AddWalk(int steps) = 0;
};
