#pragma once
// A particle emitter simulated in game time every frame; the front end draws its particles as
// camera-facing quads. Particles leave from the object's origin inside a cone about its +z.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace qe {

struct CurveKey {
    float time = 0;
    float value = 1;
};

struct GradientKey {
    float time = 0;
    Color color;
};

/// Piecewise-linear value over 0..1 of a particle's life; no keys reads as 1.
struct Curve {
    std::vector<CurveKey> keys;  ///< times rising
    float Evaluate(float t) const;
};

/// Piecewise-linear colour over 0..1 of a particle's life; no keys reads as white.
struct Gradient {
    std::vector<GradientKey> keys;  ///< times rising
    Color Evaluate(float t) const;
};

enum class SimulationSpace { Local, World };

struct Burst {
    float time = 0;  ///< seconds into each cycle
    int count = 10;
};

/// A particle as it was born; where it is now follows from its age (the system's clock less `born`), so a
/// frame touches only the particles born or dying in it.
struct Particle {
    Vec3 origin{0, 0, 0};    ///< where it was born, in the emitter's space (local or world)
    Vec3 velocity{0, 0, 0};  ///< at birth, in the same space
    double born = 0;
    float lifetime = 1;
    float size = 1;  ///< start size; the drawn size follows `sizeOverLife`
    Color color;     ///< start colour; the drawn colour follows `colorOverLife`
};

class ParticleSystem : public Component {
public:
    float duration = 5;  ///< length of one emission cycle, seconds
    bool loop = true;
    bool playOnAwake = true;  ///< starts playing each time it is enabled
    float startLifetime = 2;
    float startSpeed = 3;
    float speedRandomness = 0;  ///< 0..1: speed drawn from [speed * (1 - r), speed]
    float startSize = 0.3f;
    Color startColor;
    float coneAngle = 25;     ///< half angle in degrees; 180 sends particles every way
    float radius = 0;         ///< particles start within this distance of the origin
    Vec3 gravity{0, 0, 0};    ///< world acceleration
    float rateOverTime = 10;  ///< continuous emission, particles per second
    std::vector<Burst> bursts;
    Curve sizeOverLife;
    Gradient colorOverLife;
    SimulationSpace space = SimulationSpace::Local;
    int maxParticles = 1000;
    std::shared_ptr<Texture> texture;  ///< none: round soft dots
    std::string textureKey;            ///< image key the texture is loaded from when the emitter is created
    bool additive = false;
    uint32_t seed = 1;

    void Play();
    /// Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() {
        particles_.clear();
        head_ = 0;
        diesInOrder_ = true;
    }
    bool IsPlaying() const { return playing_; }
    /// Playing or still showing particles.
    bool IsAlive() const { return playing_ || ParticleCount() > 0; }
    size_t ParticleCount() const { return particles_.size() - head_; }
    /// The live particles, oldest first.
    std::span<const Particle> Particles() const {
        return std::span<const Particle>(particles_).subspan(head_);
    }
    /// Advances the simulation; the frame step calls it with game delta.
    void Simulate(float dt);

    float AgeOf(const Particle& p) const { return float(clock_ - p.born); }
    /// In the emitter's space: the launch plus the fall under gravity since birth.
    Vec3 PositionOf(const Particle& p) const;
    Vec3 VelocityOf(const Particle& p) const { return p.velocity + Gravity() * AgeOf(p); }
    Vec3 WorldPosition(const Particle& p) const;
    float SizeOf(const Particle& p) const { return p.size * sizeOverLife.Evaluate(AgeOf(p) / p.lifetime); }
    Color ColorOf(const Particle& p) const;

    void OnCreate() override;
    void OnEnable() override;
    void Update() override;

private:
    void Emit(int count);
    float Random01();
    Vec3 Gravity() const;  // in the emitter's space

    std::vector<Particle> particles_;  // the live ones from head_ on
    size_t head_ = 0;
    double clock_ = 0;         // game time simulated so far
    double lastDeath_ = 0;     // latest death among the live
    bool diesInOrder_ = true;  // each particle dies no later than those born after it
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    uint32_t rng_ = 0;
};

}  // namespace qe
