/*
 * Drives the settings panel through a running HUD scene: a test opens it with the HUD button, taps
 * its controls, and checks what reached the stored preferences, the game data, the host or the
 * time scale. A switch is a pair of buttons with one of them shown, and tapping the shown one
 * stores the opposite value. The panel pauses the level only after it has popped to full size, so
 * Open normally waits for that moment and takes false when a test needs the time before it.
 * Closing ends the panel's life, so tests fetch a new pointer with each opening.
 */
#include "game/meta/SettingPanel.h"

#include "game/data/PrefsFolder.h"
#include "game/diagnostics/DebugLevel.h"
#include "game/hud/HudScene.h"
#include "game/online/SubcribeDialog.h"
#include "game/platform/SoundMgr.h"

namespace {

class SettingPanelScene : public HudScene {
protected:
    void TearDown() override {
        // The flag is static and outlives the fixture, so a test that switched it on would
        // otherwise leave the debug controls showing in the next one.
        DontDestroy::bUIDebug = false;
        HudScene::TearDown();
    }
    /// Taps the HUD's settings button; with `grown`, waits until the panel has popped up to full size.
    SettingPanel* Open(bool grown = true) {
        Tap(home->stopBtn.Get());
        SettingPanel* panel = Await<SettingPanel>();
        // The extra 0.05 s carries the run past the last frame of the pop. A missing panel skips
        // the wait and is returned as null for the caller's ASSERT_NE to report.
        if (panel && grown) run.Seconds(SettingPanel::kPopSeconds + 0.05f);
        return panel;
    }
    // A button under a hidden parent counts as not shown, even if it is active itself. An unset
    // reference gives false instead of being dereferenced.
    static bool Shown(const qe::Ref<qe::Button>& b) { return b && b->GetObject().ActiveInHierarchy(); }
    // Time scale and HUD flag have to agree before the level counts as paused.
    bool Paused() const { return TimeScale() == 0 && home->isStop; }
};

TEST_F(SettingPanelScene, SwitchesShowTheirStateStoreAtOnceAndTakeEffect) {
    SettingPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // The visible button is the action on offer, not the state: the close button shows while the
    // sound is on, the open button while it is off.
    EXPECT_TRUE(Shown(panel->soundCloseBtn)) << "sound is on for a new player";
    EXPECT_FALSE(Shown(panel->soundOpenBtn));
    EXPECT_TRUE(Shown(panel->vibrateCloseBtn));
    EXPECT_FALSE(Shown(panel->vibrateOpenBtn));

    Tap(panel->soundCloseBtn.Get());
    EXPECT_EQ(PrefsFolder::Raw("SoundSign").i, 0);
    EXPECT_FALSE(SoundMgr::Instance->SoundOn()) << "effects fall silent at once";
    EXPECT_TRUE(Shown(panel->soundOpenBtn));
    EXPECT_FALSE(Shown(panel->soundCloseBtn));
    Tap(panel->vibrateCloseBtn.Get());
    EXPECT_EQ(PrefsFolder::Raw("VibrateSign").i, 0);
    // Drops the host calls recorded so far. The counter is not cleared again, so the 0 below and
    // the later 1 together show that only the second Vibrate reached the host.
    host.calls.clear();
    SoundMgr::Instance->Vibrate(true);
    EXPECT_EQ(host.Count("vibrator"), 0);

    Tap(panel->soundOpenBtn.Get());
    Tap(panel->vibrateOpenBtn.Get());
    EXPECT_EQ(PrefsFolder::Raw("SoundSign").i, 1);
    EXPECT_EQ(PrefsFolder::Raw("VibrateSign").i, 1);
    EXPECT_TRUE(SoundMgr::Instance->SoundOn());
    SoundMgr::Instance->Vibrate(true);
    EXPECT_EQ(host.Count("vibrator"), 1);

    // A later opening reads the stored switches.
    Tap(panel->soundCloseBtn.Get());
    // Leaves sound off and vibration on, so the reopened panel has to show a different button for
    // each; falling back to the defaults would fail on sound.
    Tap(panel->backBtn.Get());
    EXPECT_EQ(Find<SettingPanel>(), nullptr);
    panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Shown(panel->soundOpenBtn));
    EXPECT_TRUE(Shown(panel->vibrateCloseBtn));
}

TEST_F(SettingPanelScene, ThePaletteSwitchStoresAtOnceAndReopensAsLeft) {
    SettingPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // As with sound, the open button means the option is off, but this option starts off where
    // sound starts on.
    EXPECT_TRUE(Shown(panel->colorBlindOpenBtn)) << "the skins' own paints for a new player";
    EXPECT_FALSE(Shown(panel->colorBlindCloseBtn));
    Tap(panel->colorBlindOpenBtn.Get());
    // The preference and the value the game data returns are checked separately, so a tap that
    // updates only one of them fails.
    EXPECT_EQ(PrefsFolder::Raw(DataMgr::kPaletteSign).i, DataMgr::kPaletteColorBlind);
    EXPECT_EQ(Data().GetPalette(), DataMgr::kPaletteColorBlind);
    EXPECT_TRUE(Shown(panel->colorBlindCloseBtn));
    Tap(panel->backBtn.Get());
    panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Shown(panel->colorBlindCloseBtn));
    EXPECT_FALSE(Shown(panel->colorBlindOpenBtn));
    Tap(panel->colorBlindCloseBtn.Get());
    EXPECT_EQ(PrefsFolder::Raw(DataMgr::kPaletteSign).i, DataMgr::kPaletteNormal);
}

TEST_F(SettingPanelScene, TheReplaySwitchStoresAtOnceAndReopensAsLeft) {
    SettingPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Shown(panel->replayOpenBtn)) << "no recording for a new player";
    EXPECT_FALSE(Shown(panel->replayCloseBtn));
    Tap(panel->replayOpenBtn.Get());
    EXPECT_EQ(PrefsFolder::Raw(DataMgr::kReplaySign).i, 1);
    // Replay is stored as 1 for on and 0 for off; the tap on the close button at the end has to
    // bring the 0 back.
    EXPECT_EQ(Data().GetReplay(), 1);
    Tap(panel->backBtn.Get());
    panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Shown(panel->replayCloseBtn));
    EXPECT_FALSE(Shown(panel->replayOpenBtn));
    Tap(panel->replayCloseBtn.Get());
    EXPECT_EQ(PrefsFolder::Raw(DataMgr::kReplaySign).i, 0);
}

TEST_F(SettingPanelScene, PausesAfterItsPopAndCloseRestoresPlay) {
    // Skips the wait for the pop, so that the first pause check falls while the panel is still
    // growing.
    SettingPanel* panel = Open(false);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(host.Count("showSingleDialogAd"), 1);
    EXPECT_FALSE(Paused()) << "not before the pop-up has grown";
    run.Seconds(SettingPanel::kPopSeconds + 0.05f);
    EXPECT_TRUE(Paused());
    // Compared exactly: the pop has to end on 1, not merely near it.
    EXPECT_EQ(panel->GetObject().transform().LocalScale().x, 1.0f);
    Tap(panel->backBtn.Get());
    EXPECT_FALSE(Paused());

    // Closed before the pause was due: the level is never paused.
    panel = Open(false);
    ASSERT_NE(panel, nullptr);
    // Closes by a direct call while the panel is still growing, before its pause has been taken.
    panel->Close();
    // Time runs on after the close so that a pause left behind by the closed panel would show up
    // in the check.
    run.Seconds(1);
    EXPECT_FALSE(Paused());
}

TEST_F(SettingPanelScene, PagesAndShareGoToTheHostAndSubscribingOpensItsDialog) {
    SettingPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    Tap(panel->yinsiBtn.Get());
    Tap(panel->fuwuBtn.Get());
    Tap(panel->shareBtn.Get());
    EXPECT_EQ(host.Count("gotoYinsiActivity"), 1);
    EXPECT_EQ(host.Count("gotoFuwuxieyiActivity"), 1);
    EXPECT_NE(Find<SettingPanel>(), nullptr) << "sharing leaves the panel open";
    Tap(panel->subcribeBtn.Get());
    EXPECT_NE(Await<SubcribeDialog>(), nullptr);
}

TEST_F(SettingPanelScene, DebugControlsShowOnlyWithTheUiDebugSwitch) {
    // The flag is set before the panel is opened, and the panel is closed at the end of the round
    // so that the next value meets a fresh one.
    for (bool debug : {false, true}) {
        DontDestroy::bUIDebug = debug;
        SettingPanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        // The search has to include inactive children: with the flag off the level jump exists but
        // is inactive, and it must still be found to check that.
        auto* jump = panel->GetObject().GetComponentInChildren<DebugLevel>(true);
        ASSERT_NE(jump, nullptr);
        EXPECT_EQ(Shown(panel->debugAddCoinBtn), debug);
        EXPECT_EQ(jump->GetObject().ActiveInHierarchy(), debug);
        if (debug) {
            int coins = Data().GetCoin();
            Tap(panel->debugAddCoinBtn.Get());
            EXPECT_EQ(Data().GetCoin(), coins + 100000);
            EXPECT_EQ(home->coinNums->text, std::to_string(coins + 100000))
                << "the coin event refreshed the HUD";
            EXPECT_EQ(Toast(), "添加100000金币成功!");
        }
        Tap(panel->backBtn.Get());
    }
}

TEST_F(SettingPanelScene, LevelJumpClampsToTheLevelRangeAndClosesThePanel) {
    // Without the flag the jump control stays inactive and could not be tapped.
    DontDestroy::bUIDebug = true;
    // Pairs of slider value and expected level. 0 is raised to 1, 1.4 becomes 1 and 900 is cut to
    // 500, while 37 and 500 pass unchanged.
    const std::pair<float, int> cases[] = {{500, 500}, {0, 1}, {1.4f, 1}, {37, 37}, {900, 500}};
    for (auto [value, level] : cases) {
        SettingPanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        auto* jump = panel->GetObject().GetComponentInChildren<DebugLevel>(true);
        ASSERT_NE(jump, nullptr);
        // The label starts at 1 on each opening, even in the second round, when the player already
        // stands on level 500.
        EXPECT_EQ(jump->m_lbLevel->text, "1");
        jump->m_Slider->SetValue(value);
        EXPECT_EQ(jump->m_lbLevel->text, std::to_string(level)) << value;
        // Read after the slider has moved, so the difference of one below belongs to the jump
        // button alone.
        int rebuilds = lot.rebuilds;
        Tap(jump->m_JumpBtn.Get());
        EXPECT_EQ(Data().GetLevel(), level) << value;
        EXPECT_EQ(lot.rebuilds, rebuilds + 1);
        EXPECT_EQ(Find<SettingPanel>(), nullptr);
        // The panel was open at full size and had paused the level, so the jump has to release
        // that pause as well.
        EXPECT_FALSE(Paused());
    }
}

}  // namespace
