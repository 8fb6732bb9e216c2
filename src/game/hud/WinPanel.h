#pragma once
// The panel of a won level: pays 200 coins, or after a rewarded video the roulette zone under the marker;
// shows the stars the win earned and the progress toward the next level skin, and hands over to the next
// level's start panel.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/hud/RoulettePanel.h"
#include "game/shell/EventMgr.h"

class WinPanel : public RoulettePanel {
public:
    static constexpr const char* kKey = "WinPanel";
    static constexpr const char* kVideoReason = "免费成功金币";
    static constexpr int kWinBubbles = 5;
    static constexpr float kPopSeconds = 0.3f;

    bool _seeAdSuccess = false;
    qe::Ref<qe::Object> expressTra, lockTra, selectGetTra;
    qe::Ref<qe::Text> awarkLevelText;
    /// Holds "Star1".."Star3"; the stars the win earned are lit.
    qe::Ref<qe::Object> starTra;
    static constexpr qe::Color kStarLit{1.0f, 0.71f, 0.18f, 1.0f};
    static constexpr qe::Color kStarDark{0.6f, 0.64f, 0.71f, 0.45f};

    void ShowStars(int stars);

    void RefreshSkin();
    void CheckTimes();
    void SeeAd();
    void OnVideoOrShareSuccess();
    void StartGame();
    /// Back in sight after the skin pop-up.
    void Reset();

    void OnCreate() override;
    void OnStart() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    qe::Routine ExpressMove();
    void StopListening();
    /// Pays the win and settles what the won level owed, in one write.
    void PayWin(int coins);

    EventMgr::allEvent resetListener_;
    bool listening_ = false;
};
