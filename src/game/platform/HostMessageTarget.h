#pragma once
// A component that takes host messages: the host names an object and a method, and sends one string.
#include <string>

namespace qe {
class World;
}

class HostMessageTarget {
public:
    virtual ~HostMessageTarget() = default;
    /// Handles method `method` with `arg` (empty for methods without one); false when it has no such method.
    virtual bool OnHostMessage(const std::string& method, const std::string& arg) = 0;

    /// Delivers to every target component on the active root object `objectName`; false when none took it.
    static bool Send(qe::World& world, const std::string& objectName, const std::string& method,
                     const std::string& arg);
};
