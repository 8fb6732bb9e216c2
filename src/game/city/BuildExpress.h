#pragma once
// The speech bubble of a finished building: rises over the building on screen, then goes.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class BuildExpress : public qe::Component {
public:
    static constexpr float kScaleK = 42;
    static constexpr float shouldUpNums = 60;
    static constexpr float speed = 1.5f;
    static constexpr int kFaces = 5;

    qe::Ref<qe::Object> target;
    float offsetX = 0;
    float haveUpNums = 0;

    /// Follows `tra`, to its left when `left`, and fetches one of the five faces into the bubble.
    void StartMove(qe::Object* tra, bool left);
    void Update() override;
};
