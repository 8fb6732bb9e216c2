#pragma once
// The cover over the puzzle screen on the way to the city: an iris closes (or opens), then a white sheet
// hides the scene change.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class BuildFrontPanel : public qe::Component {
public:
    static constexpr qe::Vec3 kMaxScale{20, 20, 20};
    static constexpr qe::Vec2 kMinScale{1, 1};
    static constexpr float kIrisSeconds = 0.25f;

    // Template settings.
    qe::Ref<qe::Object> m_ObjBigWhite;
    qe::Ref<qe::Object> mainImg;

    /// With `big` the iris closes from kMaxScale to kMinScale, else it opens; at the end the white sheet
    /// shows, a running puzzle level pauses, and `action` runs.
    void StartBigOrSmall(bool big, std::function<void()> action);

    void OnStart() override;

private:
    void Covered(const std::function<void()>& action);
};
