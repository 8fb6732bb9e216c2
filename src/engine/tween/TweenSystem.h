#pragma once
// Advances every tween of one world in the frame step, after routines.
#include <memory>
#include <vector>

#include "engine/core/World.h"

namespace qe {

struct TweenNode;
class TweenTarget;

class TweenSystem final : public WorldSystem {
public:
    explicit TweenSystem(World&) {}

    /// The tween system of `world`, made on first use.
    static TweenSystem& Of(World& world) { return world.GetSystem<TweenSystem>(); }

    void Animate(float delta, float unscaledDelta) override;

    /// Takes a new tween; it advances from this frame's pass on (or the next, when made inside the pass).
    void Add(std::shared_ptr<TweenNode> node);
    /// Kills the tweens whose target is `target`; the number killed.
    int KillAll(const TweenTarget& target, bool complete);
    /// Active tweens (sequences count once), or those of `target` alone.
    int Count() const;
    int Count(const TweenTarget& target) const;

private:
    std::vector<std::shared_ptr<TweenNode>> nodes_;
};

}  // namespace qe
