#include "game/city/PenetrateMask.h"

#include "engine/core/World.h"
#include "game/city/ForOpenBuildGuidePanel.h"
#include "game/city/GuidePanel.h"
#include "game/city/IgnoreEventRaycast.h"
#include "game/shell/EventMgr.h"
#include "game/shell/EventType.h"

bool PenetrateMask::InOverlay(const qe::Object* o) const {
    const qe::Object* root = GetObject().Parent() ? GetObject().Parent() : &GetObject();
    for (; o; o = o->Parent())
        if (o == root) return true;
    return false;
}

void PenetrateMask::RunStep(int step) {
    qe::Object* owner = GetObject().Parent();
    if (!owner) return;
    if (auto* guide = owner->GetComponent<GuidePanel>())
        guide->InvokeIndexAction(step);
    else if (auto* entry = owner->GetComponent<ForOpenBuildGuidePanel>())
        entry->InvokeIndexAction(step);
}

void PenetrateMask::OnPointerClick(qe::PointerEventData& e) {
    rayResult.clear();
    rayResult = qe::RaycastUIAll(GetWorld(), e.position);
    // The hole itself is the top hit; the overlay is skipped so that the click never comes back here.
    qe::Ref<qe::Object> target;
    for (const qe::UIHit& hit : rayResult) {
        if (!hit.object || hit.object->GetComponent<IgnoreEventRaycast>() || InOverlay(hit.object)) continue;
        target = hit.object;
        break;
    }
    // One tap is one step, however many graphics of one control lie under it.
    qe::Ref<PenetrateMask> self(this);
    RunStep(index);
    EventMgr::Instance().Excute(EventType::ShowNewGuideEvent);
    if (self) ++self->index;
    if (target)
        qe::ExecuteHierarchy<qe::PointerClickHandler>(target.Get(), e,
                                                      &qe::PointerClickHandler::OnPointerClick);
}
