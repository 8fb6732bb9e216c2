#pragma once
// One requester's rewarded video. Several requesters share a reason ("免费金币" is asked for by the coin
// bubble and the coin shop): the answer pays only the request that still waits under it, once, and never
// a requester that is gone. A press while this requester's video is pending starts no second
// video; since a video closed early sends nothing back, the pending state lapses after a short guard.
#include <functional>
#include <memory>
#include <string>

namespace qe {
class World;
}

class VideoRequest {
public:
    static constexpr float kGuardSeconds = 1.0f;

    VideoRequest() = default;
    /// A copy (a panel cloned from its template) has asked for nothing.
    VideoRequest(const VideoRequest&) {}
    VideoRequest& operator=(const VideoRequest&) { return *this; }

    /// Asks the host for a video of `reason`; false (and nothing asked) while an earlier one is pending.
    bool Play(qe::World& world, const std::string& reason, std::function<void()> reward);
    bool Pending(const qe::World& world) const;

private:
    struct Ask {
        bool waiting = true;
    };
    std::shared_ptr<Ask> ask_;
    double pendingUntil_ = -1;
};
