/*
 * Keeps the sign over its target each frame by projecting the building to the screen and adding
 * the offset and bob, both scaled with the projection. Nothing moves while there is no target.
 */
#include "game/city/UpSignControl.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/city/BuildScreenMark.h"

void UpSignControl::StartMove(qe::Object* tra, qe::Vec2 offset) {
    target = tra;
    mOffset = offset;
    nowY = 0;
    goingUp = true;
}

void UpSignControl::Bob() {
    if (goingUp) {
        nowY += speed;
        // With steps of 1 it turns at 51 and at -1.
        if (nowY > maxY) goingUp = false;
    } else {
        nowY -= speed;
        if (nowY < minY) goingUp = true;
    }
}

void UpSignControl::Update() {
    const qe::Object* t = target.Get();
    if (!t) return;
    Bob();
    BuildScreenMark::Placement p;
    if (!BuildScreenMark::Project(GetWorld(), *t, kScaleK, p)) return;
    transform().SetLocalScale({p.scale, p.scale, p.scale});
    if (auto* rect = GetComponent<qe::RectTransform>())
        rect->SetAnchoredPosition(p.position +
                                  qe::Vec2{p.scale * mOffset.x, p.scale * mOffset.y + p.scale * nowY});
}
