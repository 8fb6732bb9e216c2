/*
 * Lifts a bunch of balloons over a target and destroys them at the top. SetData starts the rise,
 * FixedUpdate advances it and Update places the element every frame, also after the balloons are
 * gone.
 */
#include "game/city/BalloonControl.h"

#include "engine/core/World.h"
#include "game/city/Balloon.h"
#include "game/city/BuildScreenMark.h"

void BalloonControl::OnCreate() {
    balloons.clear();
    // Leaves out this element itself, or the burst would destroy it with the balloons.
    for (Balloon* b : GetObject().GetComponentsInChildren<Balloon>(true))
        if (&b->GetObject() != &GetObject()) balloons.emplace_back(&b->GetObject());
}

void BalloonControl::SetData(qe::Object* t) {
    target = t;
    nowUp = 0;
    rising = true;
    Follow();
}

void BalloonControl::FixedUpdate() {
    if (!rising) return;
    nowUp += kRise;
    // Steps of 5 reach 200 on the 40th, and the balloons burst then.
    if (nowUp < balloonUpDis) return;
    rising = false;
    for (qe::Ref<qe::Object>& b : balloons)
        if (b) GetWorld().Destroy(b.Get());
    balloons.clear();
}

void BalloonControl::Update() {
    Follow();
}

void BalloonControl::Follow() {
    const qe::Object* t = target.Get();
    if (!t) return;
    BuildScreenMark::Stick(GetObject(), *t, kScaleK, kLocalScale, nowUp);
}
