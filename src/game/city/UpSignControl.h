#pragma once
// The upgrade sign over a building: bobs up and down and follows the building on screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class UpSignControl : public qe::Component {
public:
    static constexpr float kScaleK = 28;
    static constexpr float maxY = 50;
    static constexpr float minY = 0;
    static constexpr float speed = 1;

    qe::Ref<qe::Object> target;
    qe::Vec2 mOffset{0, 0};
    float nowY = 0;
    bool goingUp = true;

    void StartMove(qe::Object* tra, qe::Vec2 offset);
    void Update() override;

    /// One frame of the bob: rises past maxY before turning down, falls below minY before turning up.
    void Bob();
};
