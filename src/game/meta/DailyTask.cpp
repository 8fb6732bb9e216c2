/*
 * Runs the daily-task panel: it hands tasks to the rows, and shows accumulated experience as a bar
 * and three gift boxes. OnCreate wires buttons and assigns tasks, then OnStart plays the opening
 * animation and prepares the arrays that UpdateUI reads. UpdateUI is the one place that decides
 * how each box looks, and it runs again after a row's task or a gift is claimed. Box index i is
 * shared by m_imgGifts, redPoints, kExpArr, _tweens and the saved gift states.
 */
#include "game/meta/DailyTask.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/data/DataMgr.h"
#include "game/hud/HomePanel.h"
#include "game/meta/DailyItem.h"
#include "game/platform/MyAndroid.h"
#include "game/platform/SoundMgr.h"
#include "game/resources/SpriteRes.h"
#include "game/shell/App.h"

void DailyTask::OnCreate() {
    qe::Ref<DailyTask> self(this);
    void (DailyTask::*boxes[])() = {&DailyTask::Btn_Box1, &DailyTask::Btn_Box2, &DailyTask::Btn_Box3};
    for (size_t i = 0; i < m_imgGifts.size() && i < 3; ++i)
        if (auto* button = m_imgGifts[i] ? m_imgGifts[i]->GetObject().GetComponent<qe::Button>() : nullptr)
            button->onClick.AddListener([self, fn = boxes[i]] {
                if (self) (self.Get()->*fn)();
            });
    if (m_BtnClose)
        m_BtnClose->onClick.AddListener([self] {
            if (self) self->Btn_Close();
        });
    // The rows take the catalogue's tasks in order; rows past it stay hidden.
    App* app = App::Instance();
    std::vector<DailyItem*> rows = GetObject().GetComponentsInChildren<DailyItem>(true);
    for (size_t i = 0; i < rows.size(); ++i) {
        bool listed = app && i < app->m_Tasks.size();
        if (listed) rows[i]->m_TaskSO = app->m_Tasks[i];
        // The link back lets a claimed row ask this panel to redraw its bar and boxes.
        rows[i]->m_DailyTask = this;
        rows[i]->GetObject().SetActive(listed);
    }
}

void DailyTask::OnStart() {
    qe::Object& root = GetObject();
    root.transform().SetLocalScale({0, 0, 0});
    qe::Tween::Scale(&root, 1.0f, kPopSeconds).SetEase(qe::Ease::OutBack);
    StartRoutine(PauseAfterOpening());
    // Padded to three entries so that the loops here can index each box; a box left unset stays
    // null and is skipped.
    m_imgGifts.resize(3);
    redPoints.assign(3, {});
    for (size_t i = 0; i < m_imgGifts.size(); ++i)
        if (qe::Object* box = m_imgGifts[i] ? m_imgGifts[i]->GetObject().Parent() : nullptr)
            redPoints[i] = box->Find("RedPoint");
    UpdateUI();
    MyAndroid::ShowSingleDialogAd();
}

void DailyTask::OnDestroy() {
    // Covers the panel being destroyed by a path other than its close button.
    pause_.Release();
}

qe::Routine DailyTask::PauseAfterOpening() {
    // Counted on the real clock: the wait belongs to this panel and ends with it.
    co_await qe::WaitUnscaled(kPopSeconds);
    // Held only after the pop, since the opening tween is not set to run on the unscaled clock as
    // the box pulses are.
    pause_ = HomePanel::HoldPause();
}

void DailyTask::SetRedPoint(int i, bool on) {
    // The cast turns a negative index into a huge one, so this single comparison rejects both
    // ends.
    if (size_t(i) >= redPoints.size()) return;
    if (qe::Object* dot = redPoints[size_t(i)].Get()) dot->SetActive(on);
}

void DailyTask::UpdateUI() {
    DataMgr* data = App::DataMgr();
    if (!data) return;
    int exp = data->GetTaskGiftExp();
    const auto& opened = data->GetGiftStateArr();
    for (int i = 0; i < 3; ++i) {
        qe::Image* box = size_t(i) < m_imgGifts.size() ? m_imgGifts[size_t(i)].Get() : nullptr;
        // With 60 experience and the first box already opened, box 0 shows its open picture, box 1
        // pulses because 60 meets its mark, and box 2 still waits for 100.
        if (opened[size_t(i)] > 0) {
            // The pulse must end before the scale is reset, or it would go on changing the size of
            // an opened box.
            _tweens[size_t(i)].Kill();
            _tweens[size_t(i)] = {};
            if (box) {
                box->GetObject().transform().SetLocalScale({1, 1, 1});
                if (SpriteRes::Instance && size_t(i) < SpriteRes::Instance->sp_GiftOpenArr.size())
                    box->sprite = SpriteRes::Instance->sp_GiftOpenArr[size_t(i)];
            }
            SetRedPoint(i, false);
        } else if (exp >= kExpArr[size_t(i)]) {
            ScaleItem(i, box);
        } else {
            SetRedPoint(i, false);
        }
    }
    // TotalExp is the last box's mark, so 60 experience fills 0.6 of the bar and anything past 100
    // stays full.
    if (m_imgTotalFg) m_imgTotalFg->SetFillAmount(std::clamp(float(exp) / float(TotalExp), 0.0f, 1.0f));
}

void DailyTask::ScaleItem(int i, qe::Image* box) {
    // UpdateUI can run many times while a box is ready; without this check each run would stack
    // another endless tween on it.
    if (_tweens[size_t(i)].IsActive()) return;
    DataMgr* data = App::DataMgr();
    if (data && data->GetGiftStateArr()[size_t(i)] == 0) SetRedPoint(i, true);
    if (!box) return;
    // On the real clock: the panel keeps the level paused while it is open.
    _tweens[size_t(i)] = qe::Tween::Scale(&box->GetObject(), kPulseScale, kPulseSeconds)
                             .SetLoops(-1, qe::LoopType::Yoyo)
                             .SetUnscaled();
}

void DailyTask::ClaimGift(int i) {
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    DataMgr* data = App::DataMgr();
    // The box buttons stay clickable in each state, so unearned and already opened boxes are
    // turned away here, after the click sound.
    if (!data || data->GetTaskGiftExp() < kExpArr[size_t(i)] || data->GetGiftStateArr()[size_t(i)] > 0)
        return;
    SetRedPoint(i, false);
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    data->AwardTaskGiftAward(i);
    UpdateUI();
}

void DailyTask::Btn_Close() {
    pause_.Release();
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    if (HomePanel::Instance) HomePanel::Instance->FreshShowData(false);
    GetWorld().Destroy(&GetObject());
}
