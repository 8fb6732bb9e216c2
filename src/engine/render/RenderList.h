#pragma once
// What one frame shows, gathered from the scene without any GPU: per camera, opaque meshes near to far,
// transparent meshes far to near, and particle emitters; plus the light and its shadow casters.
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace qe {

class Camera;
class Light;
class ParticleSystem;
class World;
struct Material;
struct MeshData;

struct MeshDraw {
    std::shared_ptr<const MeshData> mesh;
    std::shared_ptr<const Material> material;
    Mat4 model{1};
    float depth = 0;  ///< distance of the bounds' centre along the camera's forward axis
    bool castShadows = true;
    bool receiveShadows = true;
    const void* source = nullptr;  ///< the renderer it came from, to tell it from frame to frame
};

struct CameraView {
    Camera* camera = nullptr;
    std::vector<MeshDraw> opaque;            ///< near to far
    std::vector<MeshDraw> transparent;       ///< far to near
    std::vector<ParticleSystem*> particles;  ///< far to near
};

struct RenderList {
    std::vector<CameraView> views;  ///< cameras in rising depth
    Light* light = nullptr;         ///< the first active light; none: ambient only
    std::vector<MeshDraw> shadowCasters;
    Vec3 castersMin{0, 0, 0}, castersMax{0, 0, 0};  ///< world box around the shadow casters
};

/// Gathers the active, enabled cameras, renderers, emitters and the light of `world`.
RenderList BuildRenderList(const World& world);

}  // namespace qe
