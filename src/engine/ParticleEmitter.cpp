/*
 * Simulates and draws bursts of sprite particles from a fixed pool. Awake sizes the pool, Play
 * fills slots from the front, Update ages and moves them, and Render turns them into quads. The
 * live particles are always the first alive_ slots, and the code after Awake relies on that.
 */
#include "engine/ParticleEmitter.h"

#include <algorithm>
#include <numbers>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"
#include "engine/SpriteQuad.h"

namespace engine {

void ParticleEmitter::Awake() {
    // Sized once: a burst in play only reuses these slots.
    particles_.resize(static_cast<std::size_t>(std::max(maxParticles, 0)));
    alive_ = 0;
}

void ParticleEmitter::Play() {
    Random& random = engine().random;
    const Vec2 origin = node().WorldPosition().xy();
    // Capped by the pool, so a burstCount above maxParticles is cut; before Awake the pool is
    // empty and nothing spawns.
    const int count = std::clamp(burstCount, 0, static_cast<int>(particles_.size()));
    for (int i = 0; i < count; ++i) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        const float angle = random.Range(0.0f, 2 * std::numbers::pi_v<float>);
        const Vec2 dir{std::cos(angle), std::sin(angle)};
        p.position = origin + dir * random.Range(0.0f, spawnRadius);
        // Shares dir with the position offset, so with positive speeds particles fly outward.
        p.velocity = dir * random.Range(speedMin, speedMax);
        p.age = 0;
        // A lifetime of 0.5 with jitter 0.15 gives 0.425 to 0.575 seconds. The floor keeps life
        // above zero for the division in Render.
        p.life = std::max(lifetime * (1 + random.Range(-lifetimeJitter, lifetimeJitter)), 1e-4f);
        p.rotation = random.Range(0.0f, 360.0f);
        // The integer Range leaves out its upper end, so this draws 0 or 1.
        p.spin = random.Range(0, 2) == 0 ? spin : -spin;
    }
    alive_ = count;
}

void ParticleEmitter::Update() {
    const float dt = engine().time.deltaTime;
    int i = 0;
    while (i < alive_) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.life) {
            // Swap the last live particle in; order among particles does not matter.
            p = particles_[static_cast<std::size_t>(--alive_)];
            // i stays put, because the particle just moved into this slot has not been aged in
            // this pass.
            continue;
        }
        p.velocity.y += gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
}

void ParticleEmitter::Render(RenderContext& ctx) const {
    if (!ctx.camera || alive_ == 0)
        return;
    Vec2 uv[4];
    SpriteUvs(sprite, engine().platform().textures(), uv);
    const float aspect = sprite && sprite->h > 0 ? static_cast<float>(sprite->w) / sprite->h : 1.0f;
    const TextureId texture = sprite ? sprite->texture : kNoTexture;
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = particles_[static_cast<std::size_t>(i)];
        const float t = p.age / p.life;
        const Color c = colorOverLifetime.Evaluate(t);
        if (c.a <= 0)
            continue;
        const float half = Lerp(sizeStart, sizeEnd, t) * 0.5f;
        Vec2 corners[4];
        // The size is the sprite's height; its width follows the aspect, so 0.35 with a 64 by 32
        // sprite is 0.7 wide.
        BoxCornersYUp(p.position, {half * aspect, half}, symmetric ? 0.0f : p.rotation, corners);
        for (Vec2& corner : corners)
            corner = ctx.camera->WorldToScreen(corner);
        ctx.list.AddQuad(sortingOrder, texture, corners, uv, c);
    }
}

}  // namespace engine
