/*
 * Holds a single guide step that opens the city through HomePanel. RefreshGuide places the hole
 * and finger, and InvokeIndexAction runs the action of a step.
 */
#include "game/city/ForOpenBuildGuidePanel.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/HomePanel.h"

bool ForOpenBuildGuidePanel::HudGuideShown() {
    HomePanel* home = HomePanel::Instance;
    return home && home->m_rtGuideMask && home->m_rtGuideMask->ActiveInHierarchy();
}

void ForOpenBuildGuidePanel::OnCreate() {
    // Starts before the list, so the first RefreshGuide lands on step 0.
    guideIndex = -1;
    GuideData open;
    open.id = 1;
    open.needAddAc = [] {
        if (HomePanel::Instance) HomePanel::Instance->OpenBuild();
    };
    guideDatas = {open};
}

void ForOpenBuildGuidePanel::OnStart() {
    if (HudGuideShown()) GetWorld().Destroy(&GetObject());
}

void ForOpenBuildGuidePanel::RefreshGuide(qe::Vec2 area, qe::Vec2 pos) {
    ++guideIndex;
    // Past the last step the hole and finger stay where they are.
    if (guideIndex < 0 || guideIndex >= int(guideDatas.size())) return;
    if (auto* r = clickTra ? clickTra->GetComponent<qe::RectTransform>() : nullptr) {
        r->SetAnchoredPosition(pos);
        r->SetSizeDelta(area);
    }
    if (auto* r = fingerTra ? fingerTra->GetComponent<qe::RectTransform>() : nullptr)
        r->SetAnchoredPosition(pos + kFingerOffset);
}

void ForOpenBuildGuidePanel::InvokeIndexAction(int index) {
    if (index < 0 || index >= int(guideDatas.size())) return;
    // The action is a copy, so it outlives this panel if the call destroys it.
    if (auto action = guideDatas[size_t(index)].needAddAc) action();
}
