#pragma once
// What the desktop shows in place of a rewarded video: a countdown the player may close early.
#include <functional>
#include <string>

class RewardedVideoStandIn {
public:
    static constexpr float kSeconds = 3.0f;

    /// `finished` receives the reason of a video watched to its end.
    explicit RewardedVideoStandIn(std::function<void(const std::string& reason)> finished)
        : finished_(std::move(finished)) {}

    /// Shows the stand-in for `reason`; with `quick` it ends on the next tick.
    void Start(const std::string& reason, bool quick);
    /// Counts real time; at the end of the countdown the reward is reported and the stand-in goes.
    void Tick(float unscaledDelta);
    /// The close button: the stand-in goes and no reward is reported.
    void Close();

    bool Showing() const { return showing_; }
    const std::string& Reason() const { return reason_; }
    float SecondsLeft() const { return left_; }

private:
    std::function<void(const std::string&)> finished_;
    std::string reason_;
    float left_ = 0;
    bool showing_ = false;
};
