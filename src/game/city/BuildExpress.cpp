/*
 * Floats a bubble over a target object and destroys it after a fixed rise. StartMove stores the
 * target, picks a sideways offset and requests a random face, which becomes a child of the bubble
 * when its load answers. Each Update projects the target afresh, so the bubble keeps to it while
 * rising, and ends early if the target is gone.
 */
#include "game/city/BuildExpress.h"

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/city/BuildMgr.h"
#include "game/city/BuildScreenMark.h"
#include "game/hud/PanelHelpers.h"
#include "game/traffic/Express.h"
#include "game/ui/UIMgr.h"

void BuildExpress::StartMove(qe::Object* tra, bool left) {
    target = tra;
    offsetX = float(PanelHelpers::RandomInt(25, 45));
    if (left) offsetX = -offsetX;
    UIMgr* ui = BuildMgr::Current() ? BuildMgr::Current()->GetUIMgr() : nullptr;
    if (!ui) return;
    qe::Ref<qe::Object> self(&GetObject());
    const std::string face = "ExpressWin" + std::to_string(PanelHelpers::RandomInt(0, kFaces));
    ui->AsyncLoadUIRes(face, UIType::Deep, [self](qe::Object* face) {
        if (!face) return;
        // The bubble went before its face came: the face goes too, before it is ever drawn.
        if (!self) {
            face->GetWorld()->Destroy(face);
            return;
        }
        // The face rides in the bubble; it does not follow a car of its own.
        if (auto* follow = face->GetComponent<Express>()) follow->SetEnabled(false);
        face->SetParent(self.Get(), false);
        face->transform().SetLocalPosition({0, 0, 0});
        if (auto* rect = face->GetComponent<qe::RectTransform>()) {
            rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rect->SetAnchoredPosition({0, 0});
        }
        for (qe::Graphic* g : face->GetComponentsInChildren<qe::Graphic>(true)) g->SetEnabled(true);
    });
}

void BuildExpress::Update() {
    const qe::Object* t = target.Get();
    // The rise counts Update calls, not seconds: at 1.5 per call the limit of 60 is reached, and
    // the bubble destroyed, on the 40th call.
    haveUpNums += speed;
    if (!t || haveUpNums >= shouldUpNums) {
        GetWorld().Destroy(&GetObject());
        return;
    }
    BuildScreenMark::Placement p;
    // When the projection fails the bubble keeps its last place and scale, though the rise has
    // already advanced.
    if (!BuildScreenMark::Project(GetWorld(), *t, kScaleK, p)) return;
    transform().SetLocalScale({p.scale, p.scale, p.scale});
    if (auto* rect = GetComponent<qe::RectTransform>())
        rect->SetAnchoredPosition(p.position + qe::Vec2{p.scale * offsetX, p.scale * haveUpNums});
}
