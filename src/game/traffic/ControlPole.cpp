/*
 * Swings a barrier arm up about its post, holds it there for a countdown and lets it drop again.
 * TurnUp only sets state; FixedUpdate turns the arm step by step and, once it is high enough,
 * starts LaterDown, which clears Up when the ticks run out. Both share waitTime, so a TurnUp
 * during the hold restarts the countdown from 10 ticks of 0.2 s.
 */
#include "game/traffic/ControlPole.h"

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/resources/ResMgr.h"
#include "game/shell/App.h"

void ControlPole::TurnUp() {
    shouldMove = true;
    Up = true;
    waitTime = kWaitTicks;
}

void ControlPole::FixedUpdate() {
    qe::Object* arm = poleTra.Get();
    if (!shouldMove || !arm) return;
    float h = arm->transform().LocalPosition().y;
    if (Up) {
        if (h < kUpHeight)
            Swing(speed);
        else if (!startDown)
            StartRoutine(LaterDown());
    } else if (h >= kDownHeight) {
        Swing(-speed);
    }
}

// Turns the arm about the post, around the world z axis.
void ControlPole::Swing(float degrees) {
    qe::Object* arm = poleTra.Get();
    const qe::Object* post = basePoint.Get();
    if (!arm || !post) return;
    qe::Quat q = qe::AngleAxis(degrees, {0, 0, 1});
    qe::Vec3 pivot = post->transform().Position();
    qe::Transform& t = arm->transform();
    // Position and rotation turn by the same q, which keeps the arm rigid and its distance to the
    // post constant.
    t.SetPosition(pivot + q * (t.Position() - pivot));
    t.SetRotation(q * t.Rotation());
}

qe::Routine ControlPole::LaterDown() {
    startDown = true;
    for (;;) {
        if (waitTime <= 0) {
            Up = false;
            startDown = false;
            co_return;
        }
        co_await qe::WaitSeconds(kTickSeconds);
        --waitTime;
    }
}

void ControlPole::PlayEffect() {
    // The effect is created on first use and then replayed through the stored reference.
    if (!colorRibborn) {
        ResMgr* res = App::GetResMgr();
        qe::Object* post = basePoint.Get();
        if (!res || !post) return;
        std::shared_ptr<const qe::TemplateAsset> tpl = res->Load("PackColor3D");
        if (!tpl) return;
        qe::Object* effect = GetWorld().Instantiate(*tpl->root, post);
        effect->transform().SetLocalScale({1, 1, 1});
        effect->transform().SetLocalPosition({0, 0, 0});
        effect->transform().SetLocalRotation(qe::Quat(1, 0, 0, 0));
        if (effect->ChildCount() > 0) colorRibborn = effect->Child(0)->GetComponent<qe::ParticleSystem>();
    }
    if (qe::ParticleSystem* ps = colorRibborn.Get()) ps->Play();
}
