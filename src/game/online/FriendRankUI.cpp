#include "game/online/FriendRankUI.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

void FriendRankUI::OnEnable() {
    if (!m_RawImage) return;
    qe::Transform& t = m_RawImage->GetObject().transform();
    t.SetLocalRotation(qe::FromEuler({0, 0, 0}));
    if (auto* rect = m_RawImage->GetObject().GetComponent<qe::RectTransform>()) {
        qe::World& world = GetWorld();
        float w = float(world.screenWidth), h = float(world.screenHeight);
        // UI corners are in screen pixels; the UI camera maps them straight onto its viewport.
        m_ScreenBox = MyUtils::GetScreenBox(
            rect->WorldCorners(), [w, h](const qe::Vec3& p) { return qe::Vec3(p.x / w, p.y / h, 0); });
    }
    t.SetLocalRotation(qe::FromEuler({180, 0, 0}));
}
