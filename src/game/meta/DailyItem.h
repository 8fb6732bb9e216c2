#pragma once
// One row of the daily-task panel: the task, its progress and its reward, claimed when done or at once
// for a rewarded advert.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/TaskSO.h"

class DailyTask;

class DailyItem : public qe::Component {
public:
    static constexpr const char* kVideoReason = "每日任务";
    static constexpr const char* kExpTip = "经验 +{0}";

    TaskSO m_TaskSO;
    qe::Ref<qe::Text> m_lbExp, m_lbJd, m_lbDesc;
    qe::Ref<qe::Image> m_imgJd;
    qe::Ref<qe::Object> m_objBtnClaim, m_objBtnVideo, m_objClaimed;
    qe::Ref<DailyTask> m_DailyTask;

    void Btn_Claim();
    void Btn_Video();
    /// Claims `task` once: its experience is paid only while it is unclaimed. `row` redraws when it is
    /// still there: an advert may answer after the panel has closed.
    static void OnClaimSuccess(const TaskSO& task, DailyItem* row);

    void OnCreate() override;
    void OnStart() override;

private:
    void UpdateBtnState();
};
