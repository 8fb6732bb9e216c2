/*
 * Finds an object by name and offers the message to its enabled components that are message
 * targets.
 */
#include "game/platform/HostMessageTarget.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

bool HostMessageTarget::Send(qe::World& world, const std::string& objectName, const std::string& method,
                             const std::string& arg) {
    qe::Object* o = world.Find(objectName);
    if (!o) {
        qe::Log::Error(qe::Format("host message {0}: no object {1}", method, objectName));
        return false;
    }
    bool taken = false;
    for (qe::Component* c : o->GetComponents<qe::Component>()) {
        if (!c->Enabled()) continue;
        // The call stands left of ||, so later targets still get the message after one has taken
        // it.
        if (auto* target = dynamic_cast<HostMessageTarget*>(c))
            taken = target->OnHostMessage(method, arg) || taken;
    }
    if (!taken) qe::Log::Error(qe::Format("host message {0}: {1} has no such method", method, objectName));
    return taken;
}
