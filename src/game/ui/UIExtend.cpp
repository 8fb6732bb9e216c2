/*
 * Chains the button sound before an action; a null button is ignored and an empty action still
 * sounds.
 */
#include "game/ui/UIExtend.h"

#include "game/platform/SoundMgr.h"

void UIExtend::Excute(qe::Button* button, std::function<void()> action) {
    if (!button) return;
    button->onClick.AddListener([action = std::move(action)] {
        if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
        if (action) action();
    });
}
