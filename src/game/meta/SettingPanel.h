#pragma once
// The settings panel of the puzzle screen: sound, vibration, colour-blind palette and replay switches, share,
// subscription, the privacy and terms pages, and the debug controls. The level is paused while it is open.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "game/hud/HomePanel.h"

class SettingPanel : public qe::Component {
public:
    static constexpr const char* kKey = "SettingPanel";
    static constexpr float kPopSeconds = 0.3f;
    static constexpr int kDebugCoins = 100000;
    static constexpr const char* kDebugCoinTip = "添加100000金币成功!";

    qe::Ref<qe::Button> backBtn, soundOpenBtn, soundCloseBtn, vibrateOpenBtn, vibrateCloseBtn;
    qe::Ref<qe::Button> shareBtn, subcribeBtn, yinsiBtn, fuwuBtn, debugAddCoinBtn;
    qe::Ref<qe::Button> colorBlindOpenBtn, colorBlindCloseBtn;
    qe::Ref<qe::Button> replayOpenBtn, replayCloseBtn;

    void ChangeSoundState(bool open);
    void ChangeVibrateState(bool open);
    /// Stores the palette and repaints the cars of the running level.
    void ChangePaletteState(bool colorBlind);
    /// Stores whether the desktop records level runs as replays; the host heeds it from the next level.
    void ChangeReplayState(bool open);
    void Btn_Share();
    void Btn_Subcribe();
    void Btn_Yinsi();
    void Btn_Fuwu();
    void Btn_DebugAddCoin();
    void Close();

    void OnCreate() override;
    void OnStart() override;

private:
    void ShowSwitch(qe::Button* openBtn, qe::Button* closeBtn, bool on);

    HomePanel::PauseHold pause_;
};
