#pragma once
// Swipes on the puzzle scene: the touched car moves forwards or backwards along its axis, one decision
// per gesture.
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "game/traffic/MoveType.h"

class Car;

class MyGameInput : public qe::GameInputSurface {
public:
    /// Shortest swipe, in screen pixels, that moves a car.
    static constexpr float kMinDragDist = 5.0f;
    /// On-screen direction of the lot's +z: 17° right of straight up.
    static constexpr qe::Vec2 kVec{0.2923717f, 0.9563048f};
    static constexpr float kPickDistance = 200;

    qe::Vec2 m_PointDownPos{0, 0};
    qe::Ref<qe::Object> mSelectedCar;
    int mMask = -1;  ///< layer number of "Car"
    bool beginCheck = false;

    /// The swipe `delta` on a car of axis `axis`: forwards (true), backwards (false), or none.
    static std::optional<bool> SwipeFront(MoveType axis, qe::Vec2 delta);
    /// Moves `car` as the swipe `delta` says.
    static void CheckRay(Car& car, qe::Vec2 delta);

    void OnCreate() override;
    void OnPointerDown(qe::PointerEventData& e) override;
    void OnPointerUp(qe::PointerEventData& e) override;
    void OnDrag(qe::PointerEventData& e) override;

private:
    /// Selects the car body under a screen point, if any.
    bool Pick(qe::Vec2 screen);
    /// The selected car may not be swiped now (it stays selected).
    bool Refused(const Car& car) const;
};
