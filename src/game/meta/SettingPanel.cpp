/*
 * Runs the settings panel from opening to closing. Creation wires the buttons, and start sets each
 * on/off pair from the stored settings, pops the panel up and then takes a hold that pauses the
 * level. A switch tap redraws its pair, stores the value and, for sound and palette, also applies
 * it at once. Closing gives the pause back before the panel is destroyed. The stored data, sound
 * and level managers are looked up at each use and may be absent.
 */
#include "game/meta/SettingPanel.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/data/DataMgr.h"
#include "game/hud/PanelOpener.h"
#include "game/level/LevelMgr.h"
#include "game/online/SubcribeDialog.h"
#include "game/platform/MyAndroid.h"
#include "game/platform/SoundMgr.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/MyObjectExt.h"
#include "game/ui/UIExtend.h"

namespace {

void PlayBtnSound() {
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
}

}  // namespace

void SettingPanel::OnCreate() {
    qe::Ref<SettingPanel> self(this);
    // Wraps a handler so that it runs only while the panel still exists: the listener keeps a Ref
    // and tests it on each tap rather than holding a bare pointer.
    auto call = [self](auto fn) {
        return [self, fn] {
            if (self) fn(*self.Get());
        };
    };
    UIExtend::Excute(backBtn.Get(), call([](SettingPanel& p) { p.Close(); }));
    UIExtend::Excute(soundOpenBtn.Get(), call([](SettingPanel& p) { p.ChangeSoundState(true); }));
    UIExtend::Excute(soundCloseBtn.Get(), call([](SettingPanel& p) { p.ChangeSoundState(false); }));
    UIExtend::Excute(vibrateOpenBtn.Get(), call([](SettingPanel& p) { p.ChangeVibrateState(true); }));
    UIExtend::Excute(vibrateCloseBtn.Get(), call([](SettingPanel& p) { p.ChangeVibrateState(false); }));
    UIExtend::Excute(colorBlindOpenBtn.Get(), call([](SettingPanel& p) { p.ChangePaletteState(true); }));
    UIExtend::Excute(colorBlindCloseBtn.Get(), call([](SettingPanel& p) { p.ChangePaletteState(false); }));
    UIExtend::Excute(replayOpenBtn.Get(), call([](SettingPanel& p) { p.ChangeReplayState(true); }));
    UIExtend::Excute(replayCloseBtn.Get(), call([](SettingPanel& p) { p.ChangeReplayState(false); }));
    // These play the button sound themselves.
    const std::pair<qe::Button*, void (SettingPanel::*)()> own[] = {
        {shareBtn.Get(), &SettingPanel::Btn_Share},
        {subcribeBtn.Get(), &SettingPanel::Btn_Subcribe},
        {yinsiBtn.Get(), &SettingPanel::Btn_Yinsi},
        {fuwuBtn.Get(), &SettingPanel::Btn_Fuwu},
        {debugAddCoinBtn.Get(), &SettingPanel::Btn_DebugAddCoin}};
    // Named copies, not structured bindings: the browser build's compiler cannot capture those.
    for (const auto& entry : own) {
        auto fn = entry.second;
        // A template that lacks one of these buttons simply gets no listener for it.
        if (entry.first)
            entry.first->onClick.AddListener([self, fn] {
                if (self) (self.Get()->*fn)();
            });
    }
}

void SettingPanel::OnStart() {
    DataMgr* data = App::DataMgr();
    // Without stored data the condition is false, so the pair is drawn as off: the open button
    // shows and the close button is hidden.
    ShowSwitch(soundOpenBtn.Get(), soundCloseBtn.Get(), data && data->GetSound() == 1);
    ShowSwitch(vibrateOpenBtn.Get(), vibrateCloseBtn.Get(), data && data->GetVibrate() == 1);
    ShowSwitch(colorBlindOpenBtn.Get(), colorBlindCloseBtn.Get(),
               data && data->GetPalette() == DataMgr::kPaletteColorBlind);
    ShowSwitch(replayOpenBtn.Get(), replayCloseBtn.Get(), data && data->GetReplay() == 1);
    if (debugAddCoinBtn) debugAddCoinBtn->GetObject().SetActive(DontDestroy::bUIDebug);
    qe::Object& root = GetObject();
    // The root starts at scale zero so that the tween has something to grow from; it runs
    // unscaled, so a stopped game clock does not freeze the pop.
    root.transform().SetLocalScale({0, 0, 0});
    qe::Tween::Scale(&root, 1.0f, kPopSeconds).SetEase(qe::Ease::OutBack).SetUnscaled();
    qe::Ref<SettingPanel> self(this);
    // The pause is taken 0.3 seconds after opening, the same length as the pop tween. The Ref is
    // tested because the panel may be closed within that time, and then no hold is taken.
    MyObjectExt::DelayRun(*this, kPopSeconds, [self] {
        if (self) self->pause_ = HomePanel::HoldPause();
    });
    MyAndroid::ShowSingleDialogAd();
}

void SettingPanel::ShowSwitch(qe::Button* openBtn, qe::Button* closeBtn, bool on) {
    // Exactly one shows: the one that turns the switch the other way.
    if (openBtn) openBtn->GetObject().SetActive(!on);
    if (closeBtn) closeBtn->GetObject().SetActive(on);
}

void SettingPanel::ChangeSoundState(bool open) {
    ShowSwitch(soundOpenBtn.Get(), soundCloseBtn.Get(), open);
    // Switches are stored as 1 or 0, and OnStart compares with 1, so both places must keep the
    // same encoding.
    if (DataMgr* data = App::DataMgr()) data->SetSound(open ? 1 : 0);
    if (SoundMgr::Instance) SoundMgr::Instance->ToggleMusic(open);
}

void SettingPanel::ChangeVibrateState(bool open) {
    ShowSwitch(vibrateOpenBtn.Get(), vibrateCloseBtn.Get(), open);
    if (DataMgr* data = App::DataMgr()) data->SetVibrate(open ? 1 : 0);
}

void SettingPanel::ChangePaletteState(bool colorBlind) {
    ShowSwitch(colorBlindOpenBtn.Get(), colorBlindCloseBtn.Get(), colorBlind);
    if (DataMgr* data = App::DataMgr())
        data->SetPalette(colorBlind ? DataMgr::kPaletteColorBlind : DataMgr::kPaletteNormal);
    // Repainting comes after the palette is stored, so that cars drawn from the setting pick up
    // the new one. With no level running, only the setting changes.
    if (LevelMgr* level = App::GetLevelMgr()) level->RepaintCars();
}

void SettingPanel::ChangeReplayState(bool open) {
    ShowSwitch(replayOpenBtn.Get(), replayCloseBtn.Get(), open);
    if (DataMgr* data = App::DataMgr()) data->SetReplay(open ? 1 : 0);
}

void SettingPanel::Close() {
    // A second call on a panel that is already destroyed ends here.
    if (!IsAlive()) return;
    // Released explicitly, so the level's pause does not depend on when the destroyed component is
    // finally torn down.
    pause_.Release();
    GetWorld().Destroy(&GetObject());
}

void SettingPanel::Btn_Share() {
    PlayBtnSound();
    MyAndroid::Share({});
}

void SettingPanel::Btn_Subcribe() {
    PlayBtnSound();
    SubcribeDialog::Open();
}

void SettingPanel::Btn_Yinsi() {
    PlayBtnSound();
    MyAndroid::ShowYinSi();
}

void SettingPanel::Btn_Fuwu() {
    PlayBtnSound();
    MyAndroid::ShowFuWuXieYi();
}

void SettingPanel::Btn_DebugAddCoin() {
    PlayBtnSound();
    if (DataMgr* data = App::DataMgr()) data->AddCoin(kDebugCoins);
    PanelOpener::Tip(kDebugCoinTip);
    // Sent after the coins are added, so that listeners reading the balance see the new sum.
    if (DontDestroy::Instance) DontDestroy::Instance->ExecuteCoinChangeEvent();
}
