#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Gradient.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Task.h"

namespace engine {
class ParticleEmitter;
}

namespace tessel {

// A pooled particle burst for every cleared block, tinted with the block's colour.
class EffectCtr : public engine::Component {
  public:
    engine::Prefab particleTemplate;
    std::vector<engine::ParticleEmitter*> listParticlesDisable;
    std::vector<engine::Gradient> listGradientColor;  // one per palette ID
    float durationDeactive = 1;
    int preload = 0;

    void CreateFirst();
    void Effect(engine::Vec2 pos, int iD);
    engine::ParticleEmitter* GetParticle(int ID);
    void SetParticle(engine::ParticleEmitter* particle);
    engine::Task WaitDisable(engine::ParticleEmitter* particle);
};

}  // namespace tessel
