#include "game/platform/VideoRequest.h"

#include "engine/core/World.h"
#include "game/platform/MyAndroid.h"

bool VideoRequest::Pending(const qe::World& world) const {
    return ask_ && ask_->waiting && world.time.unscaledTime < pendingUntil_;
}

bool VideoRequest::Play(qe::World& world, const std::string& reason, std::function<void()> reward) {
    if (Pending(world)) return false;
    if (ask_) ask_->waiting = false;
    auto ask = std::make_shared<Ask>();
    ask_ = ask;
    pendingUntil_ = world.time.unscaledTime + kGuardSeconds;
    std::weak_ptr<Ask> mine = ask;
    // The bridge keeps one action per reason, so a later request under the same reason, by anyone,
    // replaces this one; what is left to check is that this requester still lives and still waits.
    MyAndroid::PlayVideo(reason, [mine, reward = std::move(reward)] {
        std::shared_ptr<Ask> a = mine.lock();
        if (!a || !a->waiting) return;
        a->waiting = false;
        if (reward) reward();
    });
    return true;
}
