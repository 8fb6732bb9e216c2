#pragma once
// Small numeric and text helpers, and the switch that marks the absence of a host.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace qe {
class Camera;
class RectTransform;
}  // namespace qe

class MyUtils {
public:
    /// True when there is no host activity: the host bridge then calls nothing. Nothing in the game sets it.
    static inline bool _IgnoreAndroid = false;

    /// Linear map of [srcX, srcY] onto [dstX, dstY], not clamped.
    static float Remap(float value, float srcX, float srcY, float dstX, float dstY) {
        return (value - srcX) * (dstY - dstX) / (srcY - srcX) + dstX;
    }

    struct ScreenBox {
        float x = 0, y = 0, w = 0, h = 0;
    };
    /// A rectangle's box in viewport units measured from the top-left, from its world corners
    /// (bottom-left, top-left, top-right, bottom-right) and the UI camera's world-to-viewport mapping.
    static ScreenBox GetScreenBox(const std::array<qe::Vec3, 4>& worldCorners,
                                  const std::function<qe::Vec3(const qe::Vec3&)>& worldToViewport);
    /// The box of a UI rectangle, whose corners lie in screen pixels, in the viewport of the UI camera.
    static ScreenBox GetScreenBox(const qe::RectTransform& rect, const qe::Camera& uiCamera);

    /// Short province name for the leaderboards: two characters, "黑龙江" whole, "省" when unknown.
    static std::string GetSimpleProvinceName(const std::string& province);

    static bool IsAndroid() { return true; }
    static bool CanExecAndroid() { return !_IgnoreAndroid; }
};
