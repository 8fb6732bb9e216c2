#pragma once
// A collider's box as the world sees it: the image of a cube under the whole hierarchy's matrix, so
// rotated parents with non-uniform scale skew it into a parallelepiped and the tests stay exact.
#include <optional>

#include "engine/core/Math.h"

namespace qe {

struct WorldBox {
    Vec3 center{0, 0, 0};
    Vec3 axis[3]{{0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 0.5f}};  ///< half edges; they need not be orthogonal

    /// The box of `size` around the local point `localCenter` under `localToWorld`.
    static WorldBox From(const Mat4& localToWorld, const Vec3& localCenter, const Vec3& size);
    /// An upright oriented box.
    static WorldBox From(const Vec3& center, const Vec3& halfExtents, const Quat& rotation);

    /// Half size of the axis-aligned box that holds this one.
    Vec3 HalfBounds() const;
};

/// A box with what every separating-axis test against it needs worked out once: a box that stands still
/// is tested against many others over many steps.
struct SolidBox {
    WorldBox box;
    Vec3 face[3];          ///< normal of the face across axis i (not unit)
    float faceRadius[3];   ///< the box's own extent along face[i]
    float axisLength2[3];  ///< squared length of each half edge
    bool faceUsable[3];    ///< false for the normal of a flat face, which proves nothing

    explicit SolidBox(const WorldBox& b);
    SolidBox() : SolidBox(WorldBox{}) {}
};

/// The separating-axis test of one ordered pair in two halves: the axes and the boxes' reach along them
/// depend only on the half edges, so a pair whose boxes only slide is tested again without working them out.
/// It answers exactly as Overlaps(a, b).
struct PairAxes {
    /// Works the axes out for `a` and `b` as they stand.
    void Make(const SolidBox& a, const SolidBox& b);
    /// True while `a` and `b` have the half edges the axes were made from.
    bool Fits(const SolidBox& a, const SolidBox& b) const;
    bool Overlap(const SolidBox& a, const SolidBox& b) const;

private:
    Vec3 edgesA_[3], edgesB_[3];
    Vec3 axis_[15];
    float reach_[15];
    int count_ = 0;
};

struct RayBoxHit {
    float distance;
    Vec3 normal;  ///< unit normal of the face the ray enters through
};

/// Separating-axis test; boxes that only touch overlap.
bool Overlaps(const SolidBox& a, const SolidBox& b);
inline bool Overlaps(const WorldBox& a, const WorldBox& b) {
    return Overlaps(SolidBox(a), SolidBox(b));
}

/// Where a ray from `origin` along the unit `direction` enters the box within `maxDistance`.
/// A ray that starts inside the box does not hit it.
std::optional<RayBoxHit> Raycast(const WorldBox& box, const Vec3& origin, const Vec3& direction,
                                 float maxDistance);

}  // namespace qe
