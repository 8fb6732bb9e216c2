/*
 * Handles a component's enabled state, its routines and its cloning, with the owning object and
 * its world deciding whether callbacks may run.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace qe {

// The object pointer, lifecycle flags, list slots and routines keep their defaults, so a copy
// starts unattached and not yet created.
Component::Component(const Component& other)
    : Tracked(), enabled_(other.enabled_), callbacks_(other.callbacks_), cloner_(other.cloner_) {}

Component::~Component() {
    for (auto& r : routines_) r->Stop();
}

World& Component::GetWorld() const {
    return *object_->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, even when the callbacks are held back here.
    if (!object_ || !object_->ActiveInHierarchy() || !IsAlive() || !created_) return;
    if (enabled) {
        // Set before the call, so a SetEnabled(false) made inside OnEnable still gets its
        // OnDisable.
        enabledNotified_ = true;
        OnEnable();
        object_->GetWorld()->QueueStart(*this);
    } else if (enabledNotified_) {
        enabledNotified_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsAlive() || !object_ || !object_->ActiveInHierarchy()) {
        Log::Error(Format("StartRoutine: {0} is not active", object_ ? object_->Name() : std::string("?")));
        return {};
    }
    auto state = object_->GetWorld()->Launch(*this, std::move(routine));
    return RoutineHandle(std::move(state));
}

void Component::StopAllRoutines() {
    // Looping over a local list keeps the iteration valid if routines_ changes during a Stop.
    auto list = std::move(routines_);
    routines_.clear();
    for (auto& r : list) r->Stop();
}

std::unique_ptr<Component> Component::Clone() const {
    return cloner_ ? cloner_(*this) : nullptr;
}

}  // namespace qe
