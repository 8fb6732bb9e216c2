/*
 * Describes boxes by a world center and three half-edge vectors, then tests whether two overlap
 * and where a ray enters one. Overlap looks for a separating axis among up to 15: three face
 * normals per box and nine edge cross products. SolidBox keeps what depends on one box alone,
 * PairAxes what depends on a pair's edges, so a pair that only moves needs just its new center
 * offset checked. Make must come before Overlap, and Fits must hold for the stored axes to apply.
 */
#include "engine/physics/WorldBox.h"

#include <cmath>
#include <cstring>

namespace qe {

WorldBox WorldBox::From(const Mat4& m, const Vec3& localCenter, const Vec3& size) {
    WorldBox b;
    b.center = Vec3(m * Vec4(localCenter, 1));
    // Edges keep the matrix's scale and shear, so they need not be unit length or perpendicular:
    // size 2 under scale 3 gives a half-edge of length 3.
    for (int i = 0; i < 3; ++i) b.axis[i] = Vec3(m[i]) * (size[i] * 0.5f);
    return b;
}

WorldBox WorldBox::From(const Vec3& center, const Vec3& halfExtents, const Quat& rotation) {
    WorldBox b;
    b.center = center;
    glm::mat3 r = glm::mat3_cast(rotation);
    for (int i = 0; i < 3; ++i) b.axis[i] = r[i] * halfExtents[i];
    return b;
}

Vec3 WorldBox::HalfBounds() const {
    return glm::abs(axis[0]) + glm::abs(axis[1]) + glm::abs(axis[2]);
}

namespace {

// The result scales with the length of l, as does the center offset it is compared with, so axes
// need no normalizing.
float Radius(const WorldBox& b, const Vec3& l) {
    return std::abs(glm::dot(b.axis[0], l)) + std::abs(glm::dot(b.axis[1], l)) +
           std::abs(glm::dot(b.axis[2], l));
}

// Near-parallel edges give a cross product made of rounding noise; such an axis proves nothing.
bool Usable(const Vec3& l, float uu, float vv) {
    // The limit is relative to the edge lengths, so box size does not matter. A zero edge fails as
    // 0 <= 0, while NaN passes on to Apart, which separates.
    return !(glm::dot(l, l) <= 1e-6f * uu * vv);
}

bool Apart(const Vec3& d, const Vec3& l, float ra, float rb) {
    // Equality is contact: cubes of half-edge 1 with centers 2 apart give 2 <= 1 + 1 on a face
    // axis.
    return !(std::abs(glm::dot(d, l)) <= ra + rb);  // NaN separates too
}

// A flat box (a floor plate of size 0) gets a hair of thickness so rays can still enter it.
glm::mat3 Thickened(const WorldBox& box) {
    glm::mat3 m(box.axis[0], box.axis[1], box.axis[2]);
    for (int i = 0; i < 3; ++i) {
        const Vec3& u = m[(i + 1) % 3];
        const Vec3& v = m[(i + 2) % 3];
        if (glm::length(m[i]) > 1e-6f * (glm::length(u) + glm::length(v))) continue;
        Vec3 n = glm::cross(u, v);
        // Two zero edges leave no normal, so the edge stays zero and Raycast's determinant check
        // rejects the box.
        if (float len = glm::length(n); len > 0) m[i] = n / len * 1e-5f;
    }
    return m;
}

}  // namespace

SolidBox::SolidBox(const WorldBox& b) : box(b) {
    for (int i = 0; i < 3; ++i) axisLength2[i] = glm::dot(b.axis[i], b.axis[i]);
    for (int i = 0; i < 3; ++i) {
        int u = (i + 1) % 3, v = (i + 2) % 3;
        face[i] = glm::cross(b.axis[u], b.axis[v]);
        faceUsable[i] = Usable(face[i], axisLength2[u], axisLength2[v]);
        faceRadius[i] = Radius(b, face[i]);
    }
}

bool Overlaps(const SolidBox& a, const SolidBox& b) {
    Vec3 d = b.box.center - a.box.center;
    for (int i = 0; i < 3; ++i)
        if (a.faceUsable[i] && Apart(d, a.face[i], a.faceRadius[i], Radius(b.box, a.face[i]))) return false;
    for (int i = 0; i < 3; ++i)
        if (b.faceUsable[i] && Apart(d, b.face[i], Radius(a.box, b.face[i]), b.faceRadius[i])) return false;
    // Boxes crossing edge to edge can be apart although every face normal shows overlap.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Vec3 l = glm::cross(a.box.axis[i], b.box.axis[j]);
            if (Usable(l, a.axisLength2[i], b.axisLength2[j]) &&
                Apart(d, l, Radius(a.box, l), Radius(b.box, l)))
                return false;
        }
    return true;
}

void PairAxes::Make(const SolidBox& a, const SolidBox& b) {
    // The same axes, reaches and sums as Overlaps works out, so the answers agree to the bit.
    count_ = 0;
    auto add = [&](const Vec3& l, float reach) {
        axis_[count_] = l;
        reach_[count_++] = reach;
    };
    for (int i = 0; i < 3; ++i) {
        edgesA_[i] = a.box.axis[i];
        edgesB_[i] = b.box.axis[i];
    }
    for (int i = 0; i < 3; ++i)
        if (a.faceUsable[i]) add(a.face[i], a.faceRadius[i] + Radius(b.box, a.face[i]));
    for (int i = 0; i < 3; ++i)
        if (b.faceUsable[i]) add(b.face[i], Radius(a.box, b.face[i]) + b.faceRadius[i]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Vec3 l = glm::cross(a.box.axis[i], b.box.axis[j]);
            if (Usable(l, a.axisLength2[i], b.axisLength2[j])) add(l, Radius(a.box, l) + Radius(b.box, l));
        }
}

bool PairAxes::Fits(const SolidBox& a, const SolidBox& b) const {
    // Centers are left out because reaches do not depend on them. The order of a and b matters,
    // and a byte difference such as -0 against 0 merely fails the match.
    return std::memcmp(edgesA_, a.box.axis, sizeof edgesA_) == 0 &&
           std::memcmp(edgesB_, b.box.axis, sizeof edgesB_) == 0;
}

bool PairAxes::Overlap(const SolidBox& a, const SolidBox& b) const {
    Vec3 d = b.box.center - a.box.center;
    for (int k = 0; k < count_; ++k)
        if (!(std::abs(glm::dot(d, axis_[k])) <= reach_[k])) return false;  // NaN separates too
    return true;
}

std::optional<RayBoxHit> Raycast(const WorldBox& box, const Vec3& origin, const Vec3& direction,
                                 float maxDistance) {
    glm::mat3 m = Thickened(box);
    if (std::abs(glm::determinant(m)) < 1e-18f) return std::nullopt;  // a line or a point: nothing to enter
    glm::mat3 inv = glm::inverse(m);
    // In the box's own coordinates it is the cube [-1, 1]^3 and distances along the ray are unchanged.
    Vec3 o = inv * (origin - box.center);
    Vec3 d = inv * direction;
    // Both count multiples of direction, as maxDistance does, so they are distances only if
    // direction has unit length.
    float tNear = -INFINITY, tFar = INFINITY;
    int face = -1;
    float faceSign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them: it misses if outside, otherwise
        // the other axes decide.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -1 || o[i] > 1) return std::nullopt;
            continue;
        }
        float t0 = (-1 - o[i]) / d[i];
        float t1 = (1 - o[i]) / d[i];
        // From o = -3 with d = 1, t0 = 2 enters by the -1 face; from o = 3 with d = -1 the times
        // swap and the +1 face is entered.
        float sign = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > tNear) {
            tNear = t0;
            face = i;
            faceSign = sign;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return std::nullopt;
    }
    // A negative tNear means the ray starts inside or the box lies behind; starting exactly on the
    // entry face still hits at 0.
    if (face < 0 || tNear < 0 || tNear > maxDistance) return std::nullopt;
    Vec3 local(0);
    local[face] = faceSign;
    // The inverse transpose keeps the normal perpendicular to its face under shear or uneven
    // scale.
    return RayBoxHit{tNear, glm::normalize(glm::transpose(inv) * local)};
}

}  // namespace qe
