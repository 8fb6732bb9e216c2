/*
 * Emits particles and works out where they are from their age. A particle stores only how it
 * started; PositionOf and ColorOf compute the rest on request, so a step moves none of them.
 * Simulate advances the clock, retires the dead and then, while playing, emits by rate and bursts
 * through Emit. After Stop without clearing, the particles already out live on until their time is
 * up.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderAssets.h"

namespace qe {

// Keys must be in rising time. Between (0, 1) and (0.5, 0), t = 0.25 gives 0.5. Two keys at one
// time make a step.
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
    // A xorshift state of 0 would stay 0 for ever. A running state is kept, so a replay does not
    // restart the sequence.
    if (rng_ == 0) rng_ = seed ? seed : 1;
    // Simulate looks only for bursts after the current cycle time, so those at 0 must go off here.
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
    // 24 bits fit a float exactly, so the result stays below 1.
    return float(rng_ >> 8) / float(1u << 24);
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    // Trails start on every car that drives off: room for a full store at once, not grown by doubling.
    if (particles_.capacity() == 0) particles_.reserve(size_t(std::clamp(maxParticles, 1, 1024)));
    bool world = space == SimulationSpace::World;
    Mat4 toWorld = world ? transform().LocalToWorld() : Mat4(1);
    Quat rot = world ? transform().Rotation() : Quat(1, 0, 0, 0);
    float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    // Kept above 0 because ColorOf divides by it.
    float lifetime = std::max(startLifetime, 1e-3f);
    for (int i = 0; i < count && int(ParticleCount()) < maxParticles; ++i) {
        // Uniform over the spherical cap around +z.
        float z = Lerp(1, cosMax, Random01());
        float phi = glm::two_pi<float>() * Random01();
        float s = std::sqrt(std::max(0.0f, 1 - z * z));
        Vec3 dir{s * std::cos(phi), s * std::sin(phi), z};
        Vec3 start = dir * (radius * std::sqrt(Random01()));
        float speed = startSpeed * (1 - speedRandomness * Random01());
        Particle p;
        p.origin = world ? Vec3(toWorld * Vec4(start, 1)) : start;
        p.velocity = rot * dir * speed;
        p.born = clock_;
        p.lifetime = lifetime;
        p.size = startSize;
        p.color = startColor;
        if (ParticleCount() == 0) {
            diesInOrder_ = true;
            lastDeath_ = 0;
        }
        double death = clock_ + double(lifetime);
        // While deaths come in order, the dead form a run at the front that Simulate can skip. A 5
        // s particle born at 0 and a 1 s one born at 2 break this, since 3 < 5, until the store
        // empties.
        diesInOrder_ = diesInOrder_ && death >= lastDeath_;
        lastDeath_ = std::max(lastDeath_, death);
        particles_.push_back(p);
    }
}

Vec3 ParticleSystem::Gravity() const {
    // Local particles need gravity in the object's frame, so that it still pulls along its world
    // direction once the object's rotation is applied.
    return space == SimulationSpace::World ? gravity : glm::inverse(transform().Rotation()) * gravity;
}

Vec3 ParticleSystem::PositionOf(const Particle& p) const {
    float t = AgeOf(p);
    return p.origin + p.velocity * t + Gravity() * (0.5f * t * t);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    clock_ += double(dt);
    auto dead = [this](const Particle& p) { return clock_ - p.born >= double(p.lifetime); };
    if (diesInOrder_) {
        while (head_ < particles_.size() && dead(particles_[head_])) ++head_;
    } else {
        particles_.erase(std::remove_if(particles_.begin() + std::ptrdiff_t(head_), particles_.end(), dead),
                         particles_.end());
    }
    // Waiting until at least half are dead means no more survivors are moved than dead are
    // dropped: 6 dead of 10 moves 4.
    if (head_ > 0 && head_ * 2 >= particles_.size()) {
        particles_.erase(particles_.begin(), particles_.begin() + std::ptrdiff_t(head_));
        head_ = 0;
    }
    if (!playing_) return;

    float before = cycleTime_, after = cycleTime_ + dt;
    float emitEnd = loop ? after : std::min(after, duration);
    // The fraction is carried over: rate 10 with steps of 0.016 s adds 0.16 each, so the seventh
    // step emits one and keeps 0.12.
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
    // The floor keeps fmod from a zero divisor. With duration 5, a step from 4.9 to 5.2 starts the
    // new cycle at 0.2, and bursts up to there fire now.
    cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
    for (const Burst& b : bursts)
        if (b.time <= cycleTime_) Emit(b.count);
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (space == SimulationSpace::World) return PositionOf(p);
    // Transformed on request rather than at birth, so local particles follow the object.
    return transform().TransformPoint(PositionOf(p));
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    Color c = colorOverLife.Evaluate(AgeOf(p) / p.lifetime);
    return {p.color.r * c.r, p.color.g * c.g, p.color.b * c.b, p.color.a * c.a};
}

}  // namespace qe
