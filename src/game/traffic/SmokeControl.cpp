/*
 * Answers a car's smoke event with a puff at the emitter's position. OnStart finds the car and
 * registers a listener under a key ending in the car's id; the event starts LateSmoke, which
 * waits, loads the template and spawns it. OnDestroy takes the listener off again.
 */
#include "game/traffic/SmokeControl.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/resources/ResMgr.h"
#include "game/shell/App.h"
#include "game/shell/EventType.h"
#include "game/shell/LaterDestroy.h"
#include "game/traffic/Car.h"

Car* SmokeControl::FindCar() const {
    if (Car* c = GetObject().GetComponentInParent<Car>()) return c;
    // An emitter hung beside the car body, not under it, still serves that car.
    if (const qe::Object* parent = GetObject().Parent())
        for (const auto& sibling : parent->Children())
            if (Car* c = sibling->IsAlive() ? sibling->GetComponent<Car>() : nullptr) return c;
    return nullptr;
}

void SmokeControl::OnStart() {
    car = FindCar();
    if (!car) return;
    // The id is read once, so the car must have its final id before this runs.
    eventKey_ = EventType::ShowSmokeEvent + std::to_string(car->id);
    qe::Ref<SmokeControl> self(this);
    listener_ = EventMgr::allEvent([self] {
        if (SmokeControl* s = self.Get()) s->BeginSmoke();
    });
    EventMgr::Instance().AddListener(eventKey_, listener_);
}

void SmokeControl::OnDestroy() {
    // An empty key means no car was found and nothing was registered.
    if (!eventKey_.empty()) EventMgr::Instance().RemoveListener(eventKey_, listener_);
}

void SmokeControl::BeginSmoke() {
    Car* c = car.Get();
    // Emitters at both ends hear the same event; the one whose flag equals the car's head goes on.
    // An event during the delay adds no second puff.
    if (!c || c->head != head || cor.Running() || !IsActiveAndEnabled()) return;
    cor = StartRoutine(LateSmoke());
}

qe::Routine SmokeControl::LateSmoke() {
    co_await qe::WaitSeconds(kDelay);
    ResMgr* res = App::GetResMgr();
    if (!res) co_return;
    qe::Ref<SmokeControl> self(this);
    res->AsyncLoad(kSmokeRes, [self](AssetRefMgrString::Asset a) {
        // The emitter may be gone by the time the asset arrives.
        SmokeControl* s = self.Get();
        auto tpl = std::dynamic_pointer_cast<const qe::TemplateAsset>(a);
        if (!s || !tpl) return;
        s->SmokeRes = tpl;
        qe::World& world = s->GetWorld();
        // Created without the emitter as parent, so the puff stays behind when the car drives on.
        qe::Object* puff = world.Instantiate(*tpl->root);
        puff->transform().SetPosition(s->transform().Position());
        puff->transform().SetLocalRotation(qe::Quat(1, 0, 0, 0));
        puff->transform().SetLocalScale({1, 1, 1});
        puff->AddComponent<LaterDestroy>()->SetLaterTime(kPuffLife);
    });
}
