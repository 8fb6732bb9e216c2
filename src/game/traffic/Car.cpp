/*
 * Finds the car's named child objects once at creation, records where it stops and mounts the
 * selected particle trail. The trail loads asynchronously, so the car and its mount are checked
 * again when the asset arrives. Swapping a trail destroys the mounted one first and then goes
 * through the same load.
 */
#include "game/traffic/Car.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/DataMgr.h"
#include "game/resources/ResMgr.h"
#include "game/shell/App.h"

void Car::OnCreate() {
    body = GetComponent<qe::Rigidbody>();
    firstPoint = GetObject().FindDeep(kFrontCenter);
    afterPoint = GetObject().FindDeep(kAfterCenter);
    particlePar = GetObject().FindDeep(kParticlePar);
}

void Car::SetMove(bool move) {
    if (!move) lastStopPos = transform().Position();
    isMove = move;
}

void Car::PlayParticle() {
    isPlayParticle = true;
    ResMgr* res = App::GetResMgr();
    DataMgr* player = App::DataMgr();
    if (!res || !player) return;
    qe::Ref<Car> self(this);
    // The index counts from 0 and the asset names from 1: index 0 loads "PackEffect1".
    res->AsyncLoad(qe::Format("PackEffect{0}", player->ParticleIndex() + 1),
                   [self](AssetRefMgrString::Asset a) {
                       auto tpl = std::dynamic_pointer_cast<const qe::TemplateAsset>(a);
                       if (!self || !tpl || !self->particlePar) return;
                       qe::Object* fx = self->GetWorld().Instantiate(*tpl->root, self->particlePar.Get());
                       // Clears any offset, turn or scale from the template, so the trail sits
                       // exactly on its mount.
                       fx->transform().SetLocalPosition({0, 0, 0});
                       fx->transform().SetLocalRotation(qe::Quat(1, 0, 0, 0));
                       fx->transform().SetLocalScale({1, 1, 1});
                   });
}

void Car::SetParticle() {
    if (particlePar)
        for (const auto& child : particlePar->Children())
            if (child->IsAlive()) {
                // The IsAlive test passes over children that are destroyed but still listed; the
                // loop ends here, so one trail is removed per swap.
                GetWorld().Destroy(child.get());
                break;
            }
    PlayParticle();
}
