#pragma once
// The daily-task panel: five task rows, and an experience bar with three gift boxes of coins that open at
// 20, 60 and 100 experience. It pauses the level while it is open.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/hud/HomePanel.h"

class DailyItem;

class DailyTask : public qe::Component {
public:
    static constexpr const char* kKey = "DailyTask";
    static constexpr std::array<int, 3> kGiftAwardCoins{300, 500, 800};
    static constexpr std::array<int, 3> kExpArr{20, 60, 100};
    static constexpr int TotalExp = kExpArr[2];
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 0.4f;

    qe::Ref<qe::Image> m_imgTotalFg;
    /// The three boxes, each next to its "RedPoint".
    std::vector<qe::Ref<qe::Image>> m_imgGifts;
    std::vector<qe::Ref<qe::Object>> redPoints;
    qe::Ref<qe::Button> m_BtnClose;

    void Btn_Box1() { ClaimGift(0); }
    void Btn_Box2() { ClaimGift(1); }
    void Btn_Box3() { ClaimGift(2); }
    void Btn_Close();
    /// Redraws the bar and the boxes.
    void UpdateUI();
    /// Box `i` pulses: ready and not yet opened.
    bool Pulsing(int i) const { return _tweens[size_t(i)].IsActive(); }
    bool HoldsPause() const { return pause_.Held(); }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void ClaimGift(int i);
    void ScaleItem(int i, qe::Image* box);
    void SetRedPoint(int i, bool on);
    qe::Routine PauseAfterOpening();

    std::array<qe::Tween, 3> _tweens;
    HomePanel::PauseHold pause_;
};
