#pragma once
// The in-level HUD: owns the step and time budgets of the level and opens the fail panel when one runs
// out; shows the level, coins and task red point; carries the level's buttons; pauses and resumes play.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/hud/FailType.h"
#include "game/hud/LevelHud.h"
#include "game/shell/Event.h"

class HomePanel : public qe::Component, public LevelHud {
public:
    /// One panel's share of a pause; it lets go when released, reassigned or destroyed. A copy (a panel
    /// cloned from its template) holds nothing.
    class PauseHold {
    public:
        PauseHold() = default;
        PauseHold(PauseHold&& other) noexcept;
        PauseHold& operator=(PauseHold&& other) noexcept;
        PauseHold(const PauseHold&) {}
        PauseHold& operator=(const PauseHold& other);
        ~PauseHold() { Release(); }
        void Release();
        bool Held() const { return bool(hud_); }

    private:
        friend class HomePanel;
        qe::Ref<HomePanel> hud_;
    };

    static constexpr const char* kKey = "HomePanel";
    static constexpr float kTick = 1;
    static constexpr float kHeldPoll = 0.5f;
    static constexpr float kWalkWatch = 0.1f;
    static constexpr int kReviveWalk = 3;
    static constexpr int kReviveTime = 30;
    static constexpr int kBuildLevel = 4;
    static constexpr float kPulseStep = 0.025f;
    static constexpr float kPulseGrow = 0.005f;
    static constexpr float kPulseHigh = 1.05f;
    static constexpr float kPulseLow = 0.95f;
    static constexpr float kGuideDelay = 0.2f;
    static constexpr float kLevelGuard = 1;
    static constexpr float kDialogGuard = 0.5f;
    static constexpr const char* kBuildLocked = "通过第三关开启城市建造!";
    static constexpr const char* kBuildScene = "Quillon/Scenes/BuildScene";

    static inline HomePanel* Instance = nullptr;
    /// The city curtain's closing animation on the opened curtain, then `done`; the city code sets it.
    static inline std::function<void(qe::Object* curtain, std::function<void()> done)> sStartBigOrSmall;

    int nowWalkNums = 0;
    int nowTime = 0;
    bool showGuideRed = false;

    qe::RoutineHandle timeCor, stopWalk, buildCor;

    qe::Ref<qe::Button> refreshBtn, stopBtn, skinBtn, mapBtn, removeCarBtn, addWalkBtn, addTimeBtn, hintBtn,
        frontLevelBtn, afterLevelBtn, buildBtn;
    qe::Ref<qe::Object> buildRedPoint, taskRedPoint, downPanel, m_rtGuideMask, m_ObjPre, m_ObjNext;
    qe::Ref<qe::Text> time, walk, level, coinNums;

    /// "时间:" then minutes and seconds, two digits each below ten minutes.
    static std::string TimeText(int seconds);

    void DecreaseWalk() override;
    void AddWalk(int steps) override;
    void AddTime(int seconds);
    void Person0StopWalkCompute() override;
    void RefreshLevel(bool driving, bool noShowStart);
    void FreshShowData(bool init) override;
    void SetBtnAlive(bool useful) override;
    /// Pausing nests: the first pause notes the time scale and stop flag it found and stops play; the
    /// last NextGame of as many brings back exactly that. A NextGame with no pause open does nothing.
    void StopGame();
    void NextGame();
    int PauseDepth() const { return pauseDepth_; }
    /// A pause held for as long as the returned hold lives; empty when no HUD is open (the city).
    [[nodiscard]] static PauseHold HoldPause();
    void HideDown() override;
    void CheckCoinEnoughUpBuild();
    void StopBuildBtnChange();
    void CheckBuildGuide();
    void UpdateCoinText();
    int GetNowWalk() const { return nowWalk; }
    int GetUseWalk() const { return nowWalkNums; }
    int GetUseTime() const { return nowSecondNums; }

    void OpenBuild();
    void Btn_AddTime();
    void Btn_FreeCoin();
    void Btn_DailyTask();
    void Btn_GuideMask();
    void Btn_Rank() {}
    void ShowRankLayer();
    void ShowUserInfoDialog();
    void Btn_FrontLevel();
    void Btn_AfterLevel();
    /// True (blocked) while an earlier tap's guard runs; otherwise starts a guard of `seconds`.
    bool PreventQuickTwiceClick(float seconds);
    /// The board as it stands goes to the player data, to be rebuilt on return from the city.
    void SaveAllCar();
    /// Opens the fail panel of `type` with its revive.
    void OpenFail(FailType type);

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FindObjects();
    void WireButtons();
    void AdjustLayout(float y);
    void RefreshTexts();
    void RefreshTaskRedPoint();
    bool TaskRedPointDue() const;
    void OpenItem(const std::string& key);
    void RestartCountdown();
    qe::Routine SecondsTicker();
    qe::Routine TimeCountdown();
    qe::Routine WalkWatch();
    qe::Routine BuildPulse();
    qe::Routine BuildGuide();

    bool _bLoadingUI = false;
    Event::Listener coinListener_;
    int pauseDepth_ = 0;
    float foundTimeScale_ = 1;
    bool foundStop_ = false;
};
