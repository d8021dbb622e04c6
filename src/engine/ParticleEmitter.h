#pragma once

#include <cstddef>
#include <vector>

#include "engine/Component.h"
#include "engine/Gradient.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

// A burst of sprite particles around its node. Particle storage is sized once at Awake.
class ParticleEmitter : public Component {
  public:
    // Authored settings.
    const Sprite* sprite = nullptr;
    int burstCount = 12;
    int maxParticles = 32;
    float lifetime = 0.5f;
    float lifetimeJitter = 0.15f;              // fraction
    float speedMin = 1.5f, speedMax = 4.0f;    // world units per second
    float sizeStart = 0.35f, sizeEnd = 0.05f;  // world units
    float gravity = -6.0f;
    float spin = 360.0f;  // degrees per second, random sign
    float spawnRadius = 0.3f;
    int sortingOrder = 8;
    // A round sprite looks the same turned: drawn upright, it is a plain copy, not triangles.
    bool symmetric = false;
    Gradient colorOverLifetime = Gradient::Solid(Color::White());

    void Awake() override;
    void Update() override;
    void Render(RenderContext& ctx) const override;

    // Starts a new burst (old particles of this emitter are dropped).
    void Play();
    bool IsAlive() const { return alive_ > 0; }
    int AliveCount() const { return alive_; }
    // Slots reserved at Awake; a burst never grows it.
    std::size_t Capacity() const { return particles_.capacity(); }

  private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 1, rotation = 0, spin = 0;
    };
    std::vector<Particle> particles_;
    int alive_ = 0;
};

}  // namespace engine
