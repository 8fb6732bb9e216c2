/*
 * Takes a lost level from its cause to a revive or to giving up. SetDes ties the cause to its
 * texts and to the action that revives the run, and OnStart holds the game paused until the player
 * chooses. A watched video or a share runs that action and lets the level go on; giving up opens
 * the second panel and reports the loss.
 */
#include "game/hud/FailPanel.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/DataMgr.h"
#include "game/hud/LevelHud.h"
#include "game/hud/PanelHelpers.h"
#include "game/hud/PanelOpener.h"
#include "game/platform/MyAndroid.h"
#include "game/platform/SoundMgr.h"
#include "game/platform/UMengReport.h"
#include "game/shell/App.h"
#include "game/ui/UIExtend.h"

namespace {

// One row per cause: the headline, the label of the revive choice, and the reason string handed to
// PlayVideo. SetDes finds a row by its type, so the order of rows is free.
struct FailTexts {
    FailType type;
    const char* fail;
    const char* alive;
    const char* reason;
};

constexpr FailTexts kTexts[] = {{FailType::KillMan, "别撞行人", "复活", "复活"},
                                {FailType::NoTime, "时间耗尽", "加时", "加时"},
                                {FailType::NoWalk, "步数耗尽", "步数+3", "加步数"}};

}  // namespace

void FailPanel::OnCreate() {
    qe::Ref<FailPanel> self(this);
    UIExtend::Excute(aliveBtn.Get(), [self] {
        if (self) self->Alive();
    });
    UIExtend::Excute(nextBtn.Get(), [self] {
        if (self) self->Next();
    });
}

void FailPanel::OnStart() {
    _videoOrShare = PanelHelpers::ShowVideoOrShare(m_ImgIc.Get());
    PanelHelpers::RandomSetExpress("ExpressFail", kFailBubbles, UIType::Panel, expressParTra.Get());
    PanelHelpers::HideHome(true);
    // The hold stops the clock and sets the time scale to 0 until it is released on either way
    // out.
    pause_ = HomePanel::HoldPause();
    if (SoundMgr::Instance) {
        SoundMgr::Instance->Vibrate(true);
        SoundMgr::Instance->PlayFail();
    }
    MyAndroid::ShowSingleDialogAd();
}

void FailPanel::SetDes(FailType type, std::function<void()> ac, qe::Object* target) {
    for (const FailTexts& t : kTexts) {
        // A type with no row would leave the panel's fields and texts as they were.
        if (t.type != type) continue;
        m_type = type;
        m_ac = std::move(ac);
        m_target = target;
        adType = t.reason;
        if (failText) failText->text = t.fail;
        if (failAliveText) failAliveText->text = t.alive;
        return;
    }
}

void FailPanel::Alive() {
    qe::Ref<FailPanel> self(this);
    auto success = [self] {
        if (self) self->OnVideoOrShareSuccess();
    };
    // 1 stands for a video, any other value for a share; both lead to the same success callback.
    if (_videoOrShare == 1)
        MyAndroid::PlayVideo(adType, success);
    else
        MyAndroid::Share(success);
}

void FailPanel::OnVideoOrShareSuccess() {
    // The revive runs while the game is still held, so the added time or steps are in place before
    // the clock goes on.
    if (m_ac) m_ac();
    PanelHelpers::HideHome(false);
    pause_.Release();
    Close();
}

void FailPanel::Next() {
    if (App* app = App::Instance()) app->canToMove = true;
    PanelOpener::Open("FailNextPanel", UIType::Panel);
    // Only an accident has a target to hide; the HUD passes null for lost time and lost steps.
    if (m_type == FailType::KillMan)
        if (qe::Object* man = m_target.Get()) man->SetActive(false);
    if (SoundMgr::Instance) SoundMgr::Instance->PlayWin();
    // The lost level's clock stays stopped under the second panel.
    pause_.Release();
    // Release puts back the isStop found when the pause began, so setting it any earlier would be
    // undone.
    if (LevelHud::Instance) LevelHud::Instance->isStop = true;
    DataMgr* data = App::DataMgr();
    UMengReport::EndLevel(data ? data->GetPlayLevel() : 0, false,
                          LevelHud::Instance ? LevelHud::Instance->nowSecondNums : 0);
    Close();
}

void FailPanel::Close() {
    GetWorld().Destroy(&GetObject());
}
