// Particle bursts: fixed storage, lifetimes, and one quad per live particle.
#include "engine/ParticleEmitter.h"

#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"

namespace {

// One camera and one emitter in a loaded scene. The tests drive the emitter by hand through Play,
// Update and Render, and change its public fields between bursts without loading again.
struct ParticleEmitterTest : ::testing::Test {
    fakes::FakeEngine fake{{540, 960}};
    engine::ParticleEmitter* emitter = nullptr;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        fake.Load([this](engine::Scene& s) {
            camera = &s.CreateNode("Camera").AddComponent<engine::Camera>();
            camera->halfHeight = 5;
            engine::Node& n = s.CreateNode("Burst");
            // Off the origin, so that particles spawned around the world's centre instead of the
            // node would be noticed.
            n.localPosition = {1, 2, 0};
            emitter = &n.AddComponent<engine::ParticleEmitter>();
            emitter->maxParticles = 32;
            emitter->burstCount = 12;
            emitter->lifetime = 0.5f;
            emitter->lifetimeJitter = 0.2f;  // lives between 0.4 and 0.6 s
        });
    }

    // Sets the time step and calls Update directly instead of running engine frames, so a test
    // picks its own dt: 7 steps of 0.05 age the burst by 0.35 s.
    void Advance(int frames, float dt) {
        fake.engine.time.deltaTime = dt;
        for (int i = 0; i < frames; ++i)
            emitter->Update();
    }
};

TEST_F(ParticleEmitterTest, BurstFillsUpToItsStorage) {
    // Read once and compared after each burst: storage is set up front and must not grow, whatever
    // is asked for.
    const std::size_t capacity = emitter->Capacity();
    EXPECT_GE(capacity, 32u);
    struct Case {
        int burst, alive;
    };
    // The order matters, as no time passes between bursts. 1 after 12 shows that Play replaces the
    // living particles rather than adding to them, 50 is cut to the 32 there is room for, and 0
    // clears the lot.
    const Case cases[] = {{12, 12}, {1, 1}, {32, 32}, {50, 32}, {0, 0}};
    for (const Case& c : cases) {
        emitter->burstCount = c.burst;
        emitter->Play();
        EXPECT_EQ(emitter->AliveCount(), c.alive) << "burst " << c.burst;
        EXPECT_EQ(emitter->IsAlive(), c.alive > 0);
        EXPECT_EQ(emitter->Capacity(), capacity);
    }
}

TEST_F(ParticleEmitterTest, EveryParticleDiesAfterItsLifetime) {
    const std::size_t capacity = emitter->Capacity();
    emitter->Play();
    // The jitter is a share of the lifetime: 0.5 x (1 - 0.2) = 0.4 s at the shortest and 0.5 x (1
    // + 0.2) = 0.6 s at the longest.
    Advance(7, 0.05f);  // 0.35 s: younger than the shortest life
    EXPECT_EQ(emitter->AliveCount(), 12);
    Advance(6, 0.05f);  // 0.65 s: older than the longest
    EXPECT_EQ(emitter->AliveCount(), 0);
    EXPECT_FALSE(emitter->IsAlive());
    EXPECT_EQ(emitter->Capacity(), capacity);
}

TEST_F(ParticleEmitterTest, PlayingAgainStartsAFreshBurst) {
    emitter->Play();
    Advance(10, 0.05f);  // some have died by 0.5 s
    // Exactly 12 again: survivors of the first burst must not be counted in.
    emitter->Play();
    EXPECT_EQ(emitter->AliveCount(), 12);
    Advance(7, 0.05f);  // the new burst is young, so none has died
    EXPECT_EQ(emitter->AliveCount(), 12);
}

TEST_F(ParticleEmitterTest, DrawsEachParticleWithItsAgeColourAndSize) {
    // Without jitter all particles are the same age, so one expected colour and size fits them
    // all.
    emitter->lifetimeJitter = 0;
    emitter->sizeStart = 1;
    emitter->sizeEnd = 0;
    // White fading to black, with no alpha keys: half-way the red is 0.5 while the alpha stays 1.
    engine::Gradient fade;
    fade.AddColorKey(0, 1, 1, 1);
    fade.AddColorKey(1, 0, 0, 0);
    emitter->colorOverLifetime = fade;
    emitter->Play();
    Advance(5, 0.05f);  // half of the 0.5 s life

    engine::DrawList list;
    engine::RenderContext ctx{list, camera, nullptr, fake.platform.screen, 1};
    emitter->Render(ctx);
    ASSERT_EQ(list.commands.size(), 12u);
    const float side = 0.5f * camera->PixelsPerUnit();  // half-way from 1 to 0 world units
    for (const engine::DrawCommand& cmd : list.commands) {
        // Two triangles of three indices make one quad.
        EXPECT_EQ(cmd.count, 6u);
        EXPECT_EQ(cmd.layer, emitter->sortingOrder);
        // cmd.first counts into the index list, and the index found there leads to the vertex.
        const engine::Vertex& v0 = list.vertices[list.indices[cmd.first]];
        const engine::Vertex& v1 = list.vertices[list.indices[cmd.first + 1]];
        EXPECT_NEAR(v0.color.r, 0.5f, 1e-3f);
        EXPECT_NEAR(v0.color.a, 1, 1e-3f);
        // The first two corners share an edge, so their distance is the side of the square,
        // however it is turned.
        EXPECT_NEAR((v1.position - v0.position).Length(), side, 1e-2f);
    }
}

TEST_F(ParticleEmitterTest, SpawnsAroundItsNodeAndFliesOut) {
    // Equal limits leave no spread in speed, and without gravity the flight is straight, so 2
    // units a second for 0.25 s is 0.5 units.
    emitter->speedMin = emitter->speedMax = 2;
    emitter->gravity = 0;
    emitter->spawnRadius = 0.3f;
    emitter->Play();
    // Still younger than the shortest life of 0.4 s, so all 12 are there to be drawn.
    Advance(1, 0.25f);  // 0.5 units out, plus up to the spawn radius

    engine::DrawList list;
    engine::RenderContext ctx{list, camera, nullptr, fake.platform.screen, 1};
    emitter->Render(ctx);
    ASSERT_EQ(list.commands.size(), 12u);
    const engine::Vec2 origin = camera->WorldToScreen({1, 2});
    const float ppu = camera->PixelsPerUnit();
    for (const engine::DrawCommand& cmd : list.commands) {
        engine::Vec2 centre;
        // Averages the quad's corners, which lie one after another in the vertex list from the one
        // its first index names.
        for (std::uint32_t k = 0; k < 4; ++k)
            centre = centre + list.vertices[list.indices[cmd.first] + k].position * 0.25f;
        const float distance = (centre - origin).Length() / ppu;
        // The lower limit holds only if a particle flies away from the centre, on the side where
        // it spawned; one crossing over would end up nearer. The upper limit is 0.5 + 0.3.
        EXPECT_GE(distance, 0.5f - 1e-3f);
        EXPECT_LE(distance, 0.8f + 1e-3f);
    }
}

}  // namespace
