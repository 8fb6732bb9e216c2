#pragma once
// The coin bubble of the puzzle screen: hidden for five minutes, then shown for three with a countdown;
// a tap pays 300 coins for a rewarded video. Its waits run on game time, so they stand still while the
// level is paused.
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

    void OnCreate() override;
    void OnStart() override;

private:
    /// Hide, wait, show and count down; again after every claim or expiry.
    void Restart();
    qe::Routine Cycle();
    void Claim();

    qe::RoutineHandle cycle_;
    VideoRequest video_;
};
