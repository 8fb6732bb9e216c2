#pragma once
// A speech bubble over a car: it follows the car on screen, pulses a few times and goes.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace qe {
class Object;
}

class Express final : public qe::Component {
public:
    static constexpr float kSmallest = 0.7f;
    static constexpr float kLargest = 1.0f;
    static constexpr int kPulses = 2;
    static constexpr int kWaitCarBubbles = 4;
    static constexpr int kCrashBubbles = 4;
    static constexpr int kWinBubbles = 5;

    qe::Ref<qe::Object> target;
    bool start = false;
    float speed = 0.01f;  ///< scale change per physics step
    bool toBig = false;
    int bigTimes = 0;
    bool isFirst = false;

    /// The resource name of a bubble: "Express" + kind ("WaitCar", "Crash", "Win") + variant.
    static std::string ResName(const std::string& expressName) { return "Express" + expressName; }
    /// Every bubble the cars pick from at random.
    static std::vector<std::string> AllResNames();

    /// UI units under the top of the view that the HUD's top bar covers.
    static constexpr float kTopBar = 250;
    /// Where a bubble anchored at `at` is drawn so its box (`lo`, `hi`: corners relative to the anchor) lies
    /// inside a `view`-sized screen and below the top bar; a view too small for it keeps its left and bottom.
    static qe::Vec2 KeepOnScreen(qe::Vec2 at, qe::Vec2 view, qe::Vec2 lo, qe::Vec2 hi);

    /// Starts following `target` (a car body).
    void StartMove(qe::Object* target);

    void OnCreate() override;
    void FixedUpdate() override;

private:
    void ShowGraphics(bool show);
    void FollowTarget(const qe::Object& t);
    void Pulse();

    bool boxKnown_ = false;
    qe::Vec2 boxLo_{0, 0}, boxHi_{0, 0};
    bool placed_ = false;
    qe::Vec2 placedAt_{0, 0};
};
