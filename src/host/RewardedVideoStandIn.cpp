/*
 * Counts the video down and hides it before reporting the reward, so a callback that starts
 * another video is not undone.
 */
#include "host/RewardedVideoStandIn.h"

void RewardedVideoStandIn::Start(const std::string& reason, bool quick) {
    reason_ = reason;
    left_ = quick ? 0.0f : kSeconds;
    showing_ = true;
}

void RewardedVideoStandIn::Tick(float unscaledDelta) {
    if (!showing_) return;
    left_ -= unscaledDelta;
    if (left_ > 0) return;
    left_ = 0;
    showing_ = false;
    if (finished_) finished_(reason_);
}

void RewardedVideoStandIn::Close() {
    showing_ = false;
}
