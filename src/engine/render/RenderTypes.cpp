/*
 * Binds the render components, and the enums and records their fields use, to the names that
 * templates and scenes refer to them by. Enums and small records are registered first, then the
 * components built from them. The strings are the data's side of the bargain: a C++ member can be
 * renamed freely if its string stays, while changing a string breaks the data that uses it. A new
 * member stays out of reach by name until it gets a line here.
 */
#include "engine/render/RenderTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace qe {

void RegisterRenderTypes(TypeRegistry& types) {
    // Names are tied to the enumerators themselves, not to numbers written here, so reordering the
    // C++ enum keeps their meaning. A new enumerator needs its own entry.
    types.RegisterEnum<ShadowMode>(
        "ShadowMode", {{"None", ShadowMode::None}, {"Hard", ShadowMode::Hard}, {"Soft", ShadowMode::Soft}});
    types.RegisterEnum<PrimitiveType>("PrimitiveType", {{"Box", PrimitiveType::Box},
                                                        {"Plane", PrimitiveType::Plane},
                                                        {"Cylinder", PrimitiveType::Cylinder},
                                                        {"Cone", PrimitiveType::Cone},
                                                        {"Sphere", PrimitiveType::Sphere},
                                                        {"Capsule", PrimitiveType::Capsule}});
    types.RegisterEnum<SimulationSpace>(
        "SimulationSpace", {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});
    types.RegisterRecord<ViewRect>("ViewRect")
        .Field("x", &ViewRect::x)
        .Field("y", &ViewRect::y)
        .Field("width", &ViewRect::width)
        .Field("height", &ViewRect::height);
    // The element type of the emitter's `bursts` list.
    types.RegisterRecord<Burst>("Burst").Field("time", &Burst::time).Field("count", &Burst::count);
    types.RegisterRecord<CurveKey>("CurveKey")
        .Field("time", &CurveKey::time)
        .Field("value", &CurveKey::value);
    types.RegisterRecord<GradientKey>("GradientKey")
        .Field("time", &GradientKey::time)
        .Field("color", &GradientKey::color);
    // A curve or gradient is just its list of keys, made of the records registered above. The
    // times must rise, and nothing here sorts or checks them.
    types.RegisterRecord<Curve>("Curve").Field("keys", &Curve::keys);
    types.RegisterRecord<Gradient>("Gradient").Field("keys", &Gradient::keys);

    // `cullingMask` goes through LayerMask instead of Field because its bits stand for layers, as
    // the render list tests them. `depth` sets the order of the cameras' views, lowest first.
    types.RegisterComponent<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("viewport", &Camera::viewport)
        .Field("depth", &Camera::depth)
        .LayerMask("cullingMask", &Camera::cullingMask)
        .Field("clearsColor", &Camera::clearsColor)
        .Field("background", &Camera::background)
        .Field("antiAliasing", &Camera::antiAliasing);
    types.RegisterComponent<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowDistance", &Light::shadowDistance)
        .Field("ambient", &Light::ambient);
    // Goes through a getter and setter pair, so the data names a primitive and not the `mesh`
    // pointer that the render list reads.
    types.RegisterComponent<MeshFilter>("MeshFilter")
        .Field("mesh", &MeshFilter::Primitive, &MeshFilter::SetPrimitive);
    // "material" binds to the key string, not to the `material` pointer. The render list skips a
    // renderer while that pointer is null, so setting the key alone does not make it show.
    types.RegisterComponent<MeshRenderer>("MeshRenderer")
        .Asset("material", &MeshRenderer::materialKey)
        .Field("color", &MeshRenderer::GetColor, &MeshRenderer::SetColor)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
    // Only the settings are registered; live particles, the clock and the playing state are not.
    // "texture" binds to `textureKey`, so the data holds a key and not the image.
    types.RegisterComponent<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("speedRandomness", &ParticleSystem::speedRandomness)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("radius", &ParticleSystem::radius)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("sizeOverLife", &ParticleSystem::sizeOverLife)
        .Field("colorOverLife", &ParticleSystem::colorOverLife)
        .Field("space", &ParticleSystem::space)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Asset("texture", &ParticleSystem::textureKey)
        .Field("additive", &ParticleSystem::additive)
        .Field("seed", &ParticleSystem::seed);
}

}  // namespace qe
