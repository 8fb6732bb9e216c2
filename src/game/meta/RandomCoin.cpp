/*
 * Makes a coin offer appear at intervals with a countdown, and pays coins when its video is
 * watched. One routine, Cycle, hides the button, waits, shows it and counts down, then starts
 * over. A successful claim replaces that routine with a new one starting at the current time.
 */
#include "game/meta/RandomCoin.h"

#include "engine/core/World.h"

#include "engine/ui/Selectable.h"
#include "game/data/DataMgr.h"
#include "game/hud/HomePanel.h"
#include "game/hud/PanelOpener.h"
#include "game/platform/MyAdType.h"
#include "game/platform/SoundMgr.h"
#include "game/shell/App.h"

namespace {

std::string Two(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

}  // namespace

std::string RandomCoin::FormatTime(int seconds) {
    if (seconds < 60) return "00:" + Two(seconds);
    // For example, 75 seconds become "01:15".
    return Two(seconds / 60) + ":" + Two(seconds % 60);
}

void RandomCoin::OnCreate() {
    qe::Button* button = m_obj ? m_obj->GetComponent<qe::Button>() : nullptr;
    if (!button) return;
    qe::Ref<RandomCoin> self(this);
    button->onClick.AddListener([self] {
        if (self) self->Btn_RandomCoin();
    });
}

void RandomCoin::OnStart() {
    // A start time left in sNextCycleStart is used once and cleared, so later instances begin from
    // the current time unless it is set again.
    double start = sNextCycleStart.value_or(GetWorld().time.time);
    sNextCycleStart.reset();
    Restart(start);
}

void RandomCoin::Restart(double start) {
    // The old routine must stop first, or two cycles would drive the same button and label.
    cycle_.Stop();
    cycle_ = StartRoutine(Cycle(start));
}

qe::Routine RandomCoin::Cycle(double start) {
    // Each wait runs to its mark counted from the cycle's start, so frames never add up along the way.
    const qe::Time& time = GetWorld().time;
    for (;;) {
        cycleStart_ = start;
        if (m_obj) m_obj->SetActive(false);
        double due = start + kWaitSeconds;
        if (due > time.time) co_await qe::WaitSeconds(float(due - time.time));
        if (m_obj) m_obj->SetActive(true);
        // Zero is shown for a second too, so the countdown lasts kTotalSeconds + 1 seconds.
        for (m_leftSecond = kTotalSeconds; m_leftSecond >= 0; --m_leftSecond) {
            if (m_lbTime) m_lbTime->text = FormatTime(m_leftSecond);
            due += 1;
            // A mark already past is not waited for, so after a long frame the count catches up:
            // 2.5 seconds late skips the waits until the next mark lies ahead.
            if (due > time.time) co_await qe::WaitSeconds(float(due - time.time));
        }
        start = due;
    }
}

void RandomCoin::Btn_RandomCoin() {
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    qe::Ref<RandomCoin> self(this);
    video_.Play(GetWorld(), MyAdType::FreeCoin, [self] {
        if (self) self->Claim();
    });
}

void RandomCoin::Claim() {
    // The answer may come after the puzzle scene's managers have gone.
    DataMgr* data = App::DataMgr();
    if (!data || !App::Instance()) return;
    data->AddCoin(kCoins);
    if (HomePanel::Instance) HomePanel::Instance->UpdateCoinText();
    PanelOpener::Tip(kTip);
    // The new cycle begins by hiding the button, so the offer goes away until the full wait has
    // passed again.
    Restart(GetWorld().time.time);
}
