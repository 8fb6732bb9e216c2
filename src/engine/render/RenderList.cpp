/*
 * Gathers one frame from the world in two passes. The first turns every drawable renderer into a
 * MeshDraw and grows the shadow casters' box; the second gives each enabled camera, in rising
 * depth, its own sorted lists of those draws and of the emitters it shows. The list shares
 * ownership of meshes and materials but keeps raw pointers to cameras, emitters and the light, so
 * it must not be used after those components are gone.
 */
#include "engine/render/RenderList.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace qe {

namespace {

// Bit n of the mask stands for layer n. The & 31 keeps the shift in range, so layer 33 would read
// bit 1.
bool Shows(const Camera& cam, const Component& c) {
    return c.Enabled() && ((cam.cullingMask >> (c.GetObject().Layer() & 31)) & 1u);
}

}  // namespace

RenderList BuildRenderList(const World& world) {
    RenderList list;
    list.light = Light::First(world);

    std::vector<MeshDraw> all;
    std::vector<int> layers;
    const auto& renderers = world.FindComponents<MeshRenderer>();
    all.reserve(renderers.size());
    layers.reserve(renderers.size());
    for (MeshRenderer* r : renderers) {
        if (!r->Enabled() || !r->material) continue;
        auto* filter = r->GetComponent<MeshFilter>();
        if (!filter || !filter->mesh) continue;
        MeshDraw d;
        d.mesh = filter->mesh;
        d.material = r->material;
        d.model = r->transform().LocalToWorld();
        // Transparent materials cast no shadow, whatever the renderer asks for.
        d.castShadows = r->castShadows && !r->material->transparent;
        d.receiveShadows = r->receiveShadows;
        d.source = r;
        layers.push_back(r->GetObject().Layer() & 31);
        if (d.castShadows) {
            // The model is at hand: no second look-up of the filter and the transform.
            const MeshData& m = *d.mesh;
            // Starts inside out, so the first corner sets both ends. All eight corners are
            // transformed because a rotation can make any of them the extreme one; i = 5 (binary
            // 101) picks max x, min y, max z.
            Vec3 lo(1e30f), hi(-1e30f);
            for (int i = 0; i < 8; ++i) {
                Vec3 corner{i & 1 ? m.boundsMax.x : m.boundsMin.x, i & 2 ? m.boundsMax.y : m.boundsMin.y,
                            i & 4 ? m.boundsMax.z : m.boundsMin.z};
                Vec3 w = Vec3(d.model * Vec4(corner, 1));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            // The first caster replaces the default zero box, which would otherwise always pull
            // the world origin into the bounds.
            if (list.shadowCasters.empty()) {
                list.castersMin = lo;
                list.castersMax = hi;
            }
            list.castersMin = glm::min(list.castersMin, lo);
            list.castersMax = glm::max(list.castersMax, hi);
            list.shadowCasters.push_back(d);
        }
        all.push_back(std::move(d));
    }
    auto emitters = world.FindComponents<ParticleSystem>();

    std::vector<Camera*> cameras;
    for (Camera* c : world.FindComponents<Camera>())
        if (c->Enabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });

    // Draws are ordered through (depth, index) pairs and copied once, in order: thousands of them a frame.
    // The last camera that shows a draw takes it without a copy.
    std::vector<size_t> lastCamera(all.size(), 0);
    // Later cameras overwrite earlier ones, leaving the last index. A draw no camera shows keeps
    // 0, which does no harm as it enters no order list.
    for (size_t ci = 0; ci < cameras.size(); ++ci)
        for (size_t i = 0; i < all.size(); ++i)
            if ((cameras[ci]->cullingMask >> layers[i]) & 1u) lastCamera[i] = ci;
    std::vector<std::pair<float, size_t>> opaque, transparent;
    for (size_t ci = 0; ci < cameras.size(); ++ci) {
        Camera* cam = cameras[ci];
        CameraView view;
        view.camera = cam;
        Vec3 eye = cam->Position(), fwd = cam->Forward();
        opaque.clear();
        transparent.clear();
        for (size_t i = 0; i < all.size(); ++i) {
            if (!((cam->cullingMask >> layers[i]) & 1u)) continue;
            const MeshDraw& d = all[i];
            Vec3 centre = Vec3(d.model * Vec4((d.mesh->boundsMin + d.mesh->boundsMax) * 0.5f, 1));
            (d.material->transparent ? transparent : opaque).push_back({glm::dot(centre - eye, fwd), i});
        }
        // Near first lets the depth test reject hidden surfaces early; transparent draws go far
        // first so that each blends over what lies behind it. Ties keep the order in which they
        // were gathered.
        std::stable_sort(opaque.begin(), opaque.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        auto take = [&](const std::vector<std::pair<float, size_t>>& order, std::vector<MeshDraw>& into) {
            into.reserve(order.size());
            for (const auto& [depth, i] : order) {
                // Moving leaves `all` at its size, so the indices stay valid. A draw sits in just
                // one of the two lists, and no later camera's mask lets it through, so a moved
                // draw is not read again.
                into.push_back(lastCamera[i] == ci ? std::move(all[i]) : all[i]);
                into.back().depth = depth;
            }
        };
        take(opaque, view.opaque);
        take(transparent, view.transparent);
        for (ParticleSystem* p : emitters)
            if (Shows(*cam, *p) && p->ParticleCount() > 0) view.particles.push_back(p);
        // Emitters are ordered by their object's position, not by where their particles have
        // flown.
        auto far = [&](ParticleSystem* p) { return glm::dot(p->transform().Position() - eye, fwd); };
        std::stable_sort(view.particles.begin(), view.particles.end(),
                         [&](ParticleSystem* a, ParticleSystem* b) { return far(a) > far(b); });
        list.views.push_back(std::move(view));
    }
    return list;
}

}  // namespace qe
