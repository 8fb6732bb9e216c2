#pragma once
// The coin bubble of the puzzle screen: hidden for five minutes, then shown for three with a countdown;
// a tap pays 300 coins for a rewarded video. Its waits run on game time, so they stand still while the
// level is paused.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/platform/VideoRequest.h"

class RandomCoin : public qe::Component {
public:
    static constexpr int kTotalSeconds = 180;
    static constexpr int kWaitSeconds = 300;
    static constexpr int kCoins = 300;
    static constexpr const char* kTip = "恭喜获得300金币.";

    qe::Ref<qe::Object> m_obj;
    qe::Ref<qe::Text> m_lbTime;
    int m_leftSecond = 0;

    /// "00:ss" below a minute, else "mm:ss".
    static std::string FormatTime(int seconds);

    void Btn_RandomCoin();
    bool Cycling() const { return cycle_.Running(); }
    /// Game time at which the running cycle began: its five minutes' wait counts from there.
    double CycleStart() const { return cycleStart_; }
    /// Hide, wait, show and count down, counted from game time `start`; again after every claim or expiry.
    void Restart(double start);
    /// When set, the next bubble to start counts its cycle from this game time instead of from
    /// its start: a replay puts the bubble back as it stood when its run began.
    static inline std::optional<double> sNextCycleStart;

    void OnCreate() override;
    void OnStart() override;

private:
    qe::Routine Cycle(double start);
    void Claim();

    qe::RoutineHandle cycle_;
    double cycleStart_ = 0;
    VideoRequest video_;
};
