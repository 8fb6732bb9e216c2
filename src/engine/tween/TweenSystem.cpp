#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/tween/TweenNode.h"

namespace qe {

namespace {
bool Gone(const std::shared_ptr<TweenNode>& n) {
    return n->parent || !n->Active();
}
}  // namespace

void TweenSystem::Add(std::shared_ptr<TweenNode> node) {
    nodes_.push_back(std::move(node));
}

void TweenSystem::Animate(float delta, float unscaledDelta) {
    // Tweens made by callbacks during the pass wait for the next frame.
    size_t n = nodes_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenNode> node = nodes_[i];  // a copy: callbacks may grow the list
        if (Gone(node)) continue;
        node->elapsed += node->unscaled ? unscaledDelta : delta;
        node->Show(node->elapsed);
    }
    std::erase_if(nodes_, Gone);
}

int TweenSystem::KillAll(const TweenTarget& target, bool complete) {
    int killed = 0;
    for (auto& node : std::vector(nodes_)) {  // completing may run callbacks that make tweens
        if (Gone(node) || node->target.Key() != target.Key()) continue;
        node->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenSystem::Count() const {
    return int(std::ranges::count_if(nodes_, [](auto& n) { return !Gone(n) && n->TargetsAlive(); }));
}

int TweenSystem::Count(const TweenTarget& target) const {
    return int(std::ranges::count_if(
        nodes_, [&](auto& n) { return !Gone(n) && n->TargetsAlive() && n->target.Key() == target.Key(); }));
}

}  // namespace qe
