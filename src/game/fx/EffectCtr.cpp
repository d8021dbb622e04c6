/*
 * Keeps finished particle emitters on a stack for reuse. Effect takes one, places it, plays it and
 * starts a task that puts it back after durationDeactive. When the stack is empty GetParticle
 * instantiates the template, so the pool grows with the number of bursts alive at once.
 */
#include "game/fx/EffectCtr.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ParticleEmitter.h"

namespace tessel {

void EffectCtr::CreateFirst() {
    if (preload <= 0)
        return;
    // Takes them all before returning one: returned singly, the same emitter would be handed out
    // again, and a preload of 5 on an empty pool would create one instance, not five.
    std::vector<engine::ParticleEmitter*> taken;
    taken.reserve(static_cast<std::size_t>(preload));
    for (int i = 0; i < preload; ++i)
        taken.push_back(GetParticle(0));
    // Room for the whole warm pool, so returning bursts in play does not reallocate.
    listParticlesDisable.reserve(listParticlesDisable.size() + taken.size());
    for (engine::ParticleEmitter* particle : taken)
        SetParticle(particle);
}

void EffectCtr::Effect(engine::Vec2 pos, int iD) {
    engine::ParticleEmitter* particle = GetParticle(iD);
    particle->node().SetWorldPosition({pos.x, pos.y, 0});
    particle->Play();
    StartTask(WaitDisable(particle));
}

engine::ParticleEmitter* EffectCtr::GetParticle(int ID) {
    engine::ParticleEmitter* particle = nullptr;
    if (!listParticlesDisable.empty()) {
        particle = listParticlesDisable.back();
        listParticlesDisable.pop_back();
        particle->node().SetActive(true);
    } else {
        particle =
            scene().Instantiate(particleTemplate).GetComponentInChildren<engine::ParticleEmitter>();
    }
    // Set on each take, since a reused emitter still has its last tint. ID is not checked and must
    // be a valid index; CreateFirst uses 0, so preloading needs at least one gradient.
    particle->colorOverLifetime = listGradientColor[static_cast<std::size_t>(ID)];
    return particle;
}

// Return an emitter once per take; listed twice, it would serve two bursts at the same time.
void EffectCtr::SetParticle(engine::ParticleEmitter* particle) {
    listParticlesDisable.push_back(particle);
    particle->node().SetActive(false);
}

engine::Task EffectCtr::WaitDisable(engine::ParticleEmitter* particle) {
    co_await engine::Wait(durationDeactive);
    SetParticle(particle);
}

}  // namespace tessel
