#pragma once
// Finds a camera position for a level while camera parameters are collected: it backs the camera away
// from the lot's centre along the fixed view direction until the lot's top-right corner sits near the
// right edge of the screen, then nudges it sideways toward the smaller margin.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class CameraAdapter : public qe::Component {
public:
    static constexpr float kVPX = 0.89f;
    static constexpr float kVPXMax = 0.99f;
    static constexpr float kStartDist = 200;
    static constexpr float kFineStep = 0.8f;
    static constexpr float kFovy = 45;
    static constexpr float kNear = 0.3f;
    static constexpr float kFar = 700;
    static constexpr const char* kNotFound = "没有找到合适的位置,请检查.....";

    /// Starts the search on the next frame.
    void Init(qe::Object* tCenter, qe::Object* tRightTop, qe::Object* tLeftBottom);

    /// The last search has ended (found or given up).
    bool Done() const { return done_; }
    /// The last search found a position; the camera stands there.
    bool Found() const { return found_; }

    void OnStart() override;

private:
    qe::Routine Search();
    void FineTurn();

    qe::Ref<qe::Object> center_;
    qe::Ref<qe::Object> rightTop_;
    qe::Ref<qe::Object> leftBottom_;
    qe::RoutineHandle search_;
    bool done_ = false;
    bool found_ = false;
};
