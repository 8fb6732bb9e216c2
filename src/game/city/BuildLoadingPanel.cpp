/*
 * Waits half a second, then opens the main panel and destroys its own object only in the open
 * callback, so it stays until then.
 */
#include "game/city/BuildLoadingPanel.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/hud/PanelOpener.h"

void BuildLoadingPanel::OnStart() {
    GetWorld().time.timeScale = 1;
    StartRoutine(Show());
}

qe::Routine BuildLoadingPanel::Show() {
    co_await qe::WaitSeconds(baseTime);
    qe::Ref<BuildLoadingPanel> self(this);
    PanelOpener::Open(kMainPanel, UIType::Main, [self](qe::Object*) {
        if (self) self->GetWorld().Destroy(&self->GetObject());
    });
}
