#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderAssets.h"

namespace qe {

float Curve::Evaluate(float t) const {
    if (keys.empty()) return 1;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            auto [t0, v0] = keys[i - 1];
            auto [t1, v1] = keys[i];
            return t1 > t0 ? Lerp(v0, v1, (t - t0) / (t1 - t0)) : v1;
        }
    return keys.back().value;
}

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            auto [t0, a] = keys[i - 1];
            auto [t1, b] = keys[i];
            float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1;
            return {Lerp(a.r, b.r, u), Lerp(a.g, b.g, u), Lerp(a.b, b.b, u), Lerp(a.a, b.a, u)};
        }
    return keys.back().color;
}

void ParticleSystem::OnCreate() {
    if (!texture && !textureKey.empty()) texture = LoadTextureByKey(textureKey);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(GetWorld().time.delta);
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    if (rng_ == 0) rng_ = seed ? seed : 1;
    for (const Burst& b : bursts)
        if (b.time <= 0) Emit(b.count);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

float ParticleSystem::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return float(rng_ >> 8) / float(1u << 24);
}

void ParticleSystem::Emit(int count) {
    bool world = space == SimulationSpace::World;
    Mat4 toWorld = world ? transform().LocalToWorld() : Mat4(1);
    Quat rot = world ? transform().Rotation() : Quat(1, 0, 0, 0);
    float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    for (int i = 0; i < count && int(ParticleCount()) < maxParticles; ++i) {
        // Uniform over the spherical cap around +z.
        float z = Lerp(1, cosMax, Random01());
        float phi = glm::two_pi<float>() * Random01();
        float s = std::sqrt(std::max(0.0f, 1 - z * z));
        Vec3 dir{s * std::cos(phi), s * std::sin(phi), z};
        Vec3 start = dir * (radius * std::sqrt(Random01()));
        float speed = startSpeed * (1 - speedRandomness * Random01());
        Particle p;
        p.position = world ? Vec3(toWorld * Vec4(start, 1)) : start;
        p.velocity = rot * dir * speed;
        p.lifetime = std::max(startLifetime, 1e-3f);
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    Vec3 g = space == SimulationSpace::World ? gravity : glm::inverse(transform().Rotation()) * gravity;
    size_t dead = 0;
    for (size_t i = head_; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        dead += p.age >= p.lifetime;
    }
    // Particles of one lifetime die in the order they were born: the dead ones lead, and are passed over
    // until they make up half the store.
    size_t lead = 0;
    while (lead < dead && particles_[head_ + lead].age >= particles_[head_ + lead].lifetime) ++lead;
    if (lead == dead) {
        head_ += lead;
    } else {
        particles_.erase(std::remove_if(particles_.begin() + std::ptrdiff_t(head_), particles_.end(),
                                        [](const Particle& p) { return p.age >= p.lifetime; }),
                         particles_.end());
    }
    if (head_ > 0 && head_ * 2 >= particles_.size()) {
        particles_.erase(particles_.begin(), particles_.begin() + std::ptrdiff_t(head_));
        head_ = 0;
    }
    if (!playing_) return;

    float before = cycleTime_, after = cycleTime_ + dt;
    float emitEnd = loop ? after : std::min(after, duration);
    emitDebt_ += std::max(0.0f, emitEnd - before) * rateOverTime;
    int n = int(emitDebt_);
    emitDebt_ -= float(n);
    Emit(n);
    for (const Burst& b : bursts)
        if (b.time > before && b.time <= after && b.time <= duration) Emit(b.count);
    cycleTime_ = after;
    if (cycleTime_ < duration) return;
    if (!loop) {
        playing_ = false;
        return;
    }
    cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
    for (const Burst& b : bursts)
        if (b.time <= cycleTime_) Emit(b.count);
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (space == SimulationSpace::World) return p.position;
    return transform().TransformPoint(p.position);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    Color c = colorOverLife.Evaluate(p.age / p.lifetime);
    return {p.color.r * c.r, p.color.g * c.g, p.color.b * c.b, p.color.a * c.a};
}

}  // namespace qe
