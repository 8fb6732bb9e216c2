/*
 * Draws one daily task and pays its experience once. OnStart writes the texts and the progress bar
 * from the task that the parent panel has put in m_TaskSO, so that assignment must come first.
 * Both buttons end in the static OnClaimSuccess, directly or after an advert, and it then redraws
 * this row and the parent's bar and boxes.
 */
#include "game/meta/DailyItem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "game/data/DataMgr.h"
#include "game/hud/PanelOpener.h"
#include "game/meta/DailyTask.h"
#include "game/platform/MyAndroid.h"
#include "game/platform/SoundMgr.h"
#include "game/platform/UMengReport.h"
#include "game/shell/App.h"

namespace {

// A missing object or one without a button is skipped, so a row with parts left unset still works.
void Wire(qe::Object* o, std::function<void()> fn) {
    if (auto* button = o ? o->GetComponent<qe::Button>() : nullptr)
        button->onClick.AddListener(std::move(fn));
}

}  // namespace

void DailyItem::OnCreate() {
    qe::Ref<DailyItem> self(this);
    Wire(m_objBtnClaim.Get(), [self] {
        if (self) self->Btn_Claim();
    });
    Wire(m_objBtnVideo.Get(), [self] {
        if (self) self->Btn_Video();
    });
}

void DailyItem::OnStart() {
    if (m_lbExp) m_lbExp->text = std::to_string(m_TaskSO.exp);
    App* app = App::Instance();
    int value = app ? app->GetTaskValue(m_TaskSO.id) : 0;
    // A total of zero or less counts as complete, which also avoids dividing by zero. A value of 3
    // out of 4 fills 0.75, and the clamp below holds 7 out of 4 at a full bar.
    float progress = m_TaskSO.total > 0 ? float(value) / float(m_TaskSO.total) : 1.0f;
    if (m_imgJd) m_imgJd->SetFillAmount(std::clamp(progress, 0.0f, 1.0f));
    if (m_lbJd) m_lbJd->text = qe::Format("{0}/{1}", value, m_TaskSO.total);
    if (m_lbDesc) {
        std::string desc = m_TaskSO.desc;
        // Only the first "$$" becomes the target number; a description without it is shown
        // unchanged.
        if (size_t at = desc.find("$$"); at != std::string::npos)
            desc.replace(at, 2, std::to_string(m_TaskSO.total));
        m_lbDesc->text = desc;
    }
    UpdateBtnState();
}

void DailyItem::UpdateBtnState() {
    DataMgr* data = App::DataMgr();
    App* app = App::Instance();
    bool claimed = data && data->IsTaskClaimed(m_TaskSO.id);
    // At most one of the three objects shows: the claimed mark wins, then the claim button at or
    // above the total, otherwise the video button.
    bool done = app && app->GetTaskValue(m_TaskSO.id) >= m_TaskSO.total;
    if (m_objClaimed) m_objClaimed->SetActive(claimed);
    if (m_objBtnClaim) m_objBtnClaim->SetActive(!claimed && done);
    if (m_objBtnVideo) m_objBtnVideo->SetActive(!claimed && !done);
}

void DailyItem::Btn_Claim() {
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    OnClaimSuccess(m_TaskSO, this);
}

void DailyItem::Btn_Video() {
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    // The task is copied so the reward can still be paid when the advert answers after this row
    // has been destroyed.
    TaskSO task = m_TaskSO;
    qe::Ref<DailyItem> self(this);
    MyAndroid::PlayVideo(kVideoReason, [task, self] {
        UMengReport::VideoTask(task.id);
        OnClaimSuccess(task, self.Get());
    });
}

void DailyItem::OnClaimSuccess(const TaskSO& task, DailyItem* row) {
    DataMgr* data = App::DataMgr();
    // A task pays once a day, however often its buttons answer.
    if (!data || task.id < 0 || task.id >= DataMgr::kTaskCount || data->IsTaskClaimed(task.id)) return;
    data->ClaimTaskAward(task.id);
    data->AddTaskGiftExp(task.exp);
    PanelOpener::Tip(qe::Format(kExpTip, task.exp));
    if (!row) return;
    row->UpdateBtnState();
    if (row->m_DailyTask) row->m_DailyTask->UpdateUI();
}
