#pragma once
// The second panel of a lost level: reports it, offers the coin roulette for a rewarded video and
// restarts the same level.
#include "engine/core/Ref.h"
#include "game/hud/RoulettePanel.h"

class FailNextPanel : public RoulettePanel {
public:
    static constexpr const char* kKey = "FailNextPanel";
    static constexpr const char* kVideoReason = "免费失败金币";
    static constexpr int kFailBubbles = 4;
    static constexpr float kPopSeconds = 0.3f;

    qe::Ref<qe::Object> expressParTra;

    void RefreshSkin();
    void CheckTimes();
    void SeeAd();
    /// Rebuilds the failed level.
    void StartGame();

    void OnCreate() override;
    void OnStart() override;
    void FixedUpdate() override;
};
