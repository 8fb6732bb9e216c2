#pragma once
// The scissors of a ribbon cutting: stay over the finished building on screen until the cutting is over.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class CutRibbonControl : public qe::Component {
public:
    static constexpr float kScaleK = 28;
    static constexpr float kLocalScale = 100;

    qe::Ref<qe::Object> target;

    void SetData(qe::Object* target);
    /// The cutting is over: gestures back on; unless a finished area takes over, the newly available
    /// buildings are unlocked; the scissors go.
    void DestroySelf(bool area);
    /// The end of a cutting, also when its scissors are already gone.
    static void Finish(bool area);

    void Update() override;
    void Follow();
};
