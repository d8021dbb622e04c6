// The gradient meshes: band layout by f, vertex colours as authored or read from the material,
// drawn through the SDL renderer with the colours blended between vertices.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "CanvasFixture.h"
#include "FakePlatform.h"
#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"
#include "engine/Scene.h"
#include "game/fx/BgQuadMesh.h"
#include "game/fx/QuadCenterColor.h"
#include "game/fx/QuadLerpColor.h"
#include "platform/sdl/SdlDeleter.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

using engine::Color;
using engine::Vec2;

constexpr Color kTop{1, 0, 0, 1};
constexpr Color kBottom{0, 0, 1, 1};

// Twice the signed area of a triangle of mesh vertices.
float Area2(const engine::Mesh& m, std::size_t first) {
    const Vec2 a = m.vertices[m.triangles[first]], b = m.vertices[m.triangles[first + 1]],
               c = m.vertices[m.triangles[first + 2]];
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// A world backdrop filling a 200 x 200 view (camera half-height 1: the square scaled by 2).
struct BackdropScene {
    fakes::FakeEngine fe{{200, 200}};
    tessel::BgQuadMesh* quad = nullptr;
    engine::Material material;

    explicit BackdropScene(float f) {
        fe.Load([&](engine::Scene& s) {
            auto& cam = s.CreateNode("Camera").AddComponent<engine::Camera>();
            cam.halfHeight = 1;
            auto& bg = s.CreateNode("BG");
            bg.localScale = {2, 2, 1};
            bg.AddComponent<engine::MeshRenderer>();
            quad = &bg.AddComponent<tessel::BgQuadMesh>();
            quad->bgMat = &material;
            quad->color0 = kTop;
            quad->color1 = kBottom;
            quad->f = f;
        });
        fe.engine.RunFrame();
    }
    const engine::DrawList& Drawn() { return fe.platform.fakeRenderer().last; }
};

TEST(GradientMesh, BackdropBandsFollowFAndCollapseAtOneHalf) {
    struct Case {
        float f;
        float top, middle, bottom;  // band areas, the square being 1
    };
    for (const Case& c : {Case{0.2f, 0.3f, 0.4f, 0.3f}, Case{0.5f, 0, 1, 0}}) {
        SCOPED_TRACE(c.f);
        BackdropScene scene(c.f);
        const engine::Mesh& m = scene.quad->mesh();
        ASSERT_EQ(m.vertices.size(), 8u);
        ASSERT_EQ(m.triangles.size(), 18u);
        const float bands[3] = {c.top, c.middle, c.bottom};
        for (int band = 0; band < 3; ++band) {
            const float area =
                std::abs(Area2(m, band * 6)) / 2 + std::abs(Area2(m, band * 6 + 3)) / 2;
            EXPECT_NEAR(area, bands[band], 1e-6f) << "band " << band;
        }
        // Every vertex on or above the upper edge is the top colour, the rest the bottom one.
        for (std::size_t i = 0; i < m.vertices.size(); ++i)
            EXPECT_EQ(m.colors[i], m.vertices[i].y >= c.f ? kTop : kBottom) << i;
        // The drawer got the mesh and the material.
        const auto* drawer = scene.quad->node().GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(drawer->mesh, &m);
        EXPECT_EQ(drawer->material, &scene.material);
        EXPECT_EQ(scene.Drawn().commands.size(), 1u);
        EXPECT_EQ(scene.Drawn().vertices.size(), 8u);
    }
}

// The draw list on the real renderer: with f = 0.5 the whole height is one blend, so a quarter
// of the way down is three parts top colour to one part bottom colour.
TEST(GradientMesh, AtOneHalfTheWholeSquareIsOneBlendOnScreen) {
    BackdropScene scene(0.5f);
    platform::SdlPtr<SDL_Surface, SDL_FreeSurface> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32)};
    platform::SdlPtr<SDL_Renderer, SDL_DestroyRenderer> sdl{
        SDL_CreateSoftwareRenderer(surface.get())};
    platform::SdlRenderer renderer{sdl.get()};
    renderer.Present(scene.Drawn());
    auto at = [&](int x, int y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        return SDL_Color{row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    };
    for (int x : {10, 100, 190}) {
        for (const auto& [y, redShare] :
             {std::pair{2, 1.0f}, {50, 0.75f}, {100, 0.5f}, {197, 0.0f}}) {
            const SDL_Color c = at(x, y);
            EXPECT_NEAR(c.r, 255 * redShare, 6) << x << "," << y;
            EXPECT_NEAR(c.b, 255 * (1 - redShare), 6) << x << "," << y;
            EXPECT_EQ(c.g, 0);
        }
    }
}

const Color kC0{0.1f, 0.2f, 0.3f, 1}, kC1{0.4f, 0.5f, 0.6f, 1}, kC23{0.7f, 0.8f, 0.9f, 1},
    kC67{0.9f, 0.1f, 0.5f, 0.5f};

void AuthorPanelMaterial(engine::Material& m) {
    m.color = {0.3f, 0.3f, 0.3f, 1};
    m.SetColor("_Color0", kC0);
    m.SetColor("_Color1", kC1);
    m.SetColor("_Color23", kC23);
    m.SetColor("_Color67", kC67);
}

using PanelGradient = CanvasFixture;

// Until SetColor the panel draws in the material's own colour; then in the material's four
// colour properties, as tabled by vertex.
TEST_F(PanelGradient, ColoursComeFromTheMaterialOnlyWhenSetColorRuns) {
    engine::Material material;
    AuthorPanelMaterial(material);
    tessel::QuadCenterColor* center = nullptr;
    tessel::QuadLerpColor* lerp = nullptr;
    LoadButton([&](engine::Node& n) {
        center = &n.AddComponent<tessel::QuadCenterColor>();
        center->bgMat = &material;
        auto& other = n.scene().CreateNode("Other", n.parent());
        other.AddComponent<engine::UiRect>().sizeDelta = {200, 100};
        lerp = &other.AddComponent<tessel::QuadLerpColor>();
        lerp->bgMat = &material;
    });
    ASSERT_EQ(center->mesh.vertices.size(), 8u);
    ASSERT_EQ(center->mesh.triangles.size(), 18u);
    ASSERT_EQ(lerp->mesh.vertices.size(), 12u);
    ASSERT_EQ(lerp->mesh.triangles.size(), 36u);
    EXPECT_NEAR(lerp->mesh.vertices[9].y, 0.25f, 1e-6f);  // its own default band edge

    fake.engine.RunFrame();
    const engine::DrawList& before = fake.platform.fakeRenderer().last;
    ASSERT_EQ(before.vertices.size(), 20u);
    for (const engine::Vertex& v : before.vertices)
        EXPECT_EQ(v.color, material.color);

    center->SetColor();
    lerp->SetColor();
    const Color centerWant[8] = {kC0, kC1, kC23, kC23, kC1, kC0, kC67, kC67};
    const Color lerpWant[12] = {kC0, kC1, kC23, kC23, kC1, kC0, kC67, kC67, kC0, kC67, kC67, kC0};
    fake.engine.RunFrame();
    const engine::DrawList& after = fake.platform.fakeRenderer().last;
    ASSERT_EQ(after.vertices.size(), 20u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(after.vertices[i].color, centerWant[i]) << i;
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(after.vertices[8 + i].color, lerpWant[i]) << i;
    EXPECT_EQ(center->color4, kC1);
    EXPECT_EQ(center->color5, kC0);
    EXPECT_EQ(lerp->color8, kC0);
    EXPECT_EQ(lerp->color10, kC67);

    // The square fills the rect: the top-left corner of the 200 x 100 button on a canvas at
    // half scale is 50 x 25 pixels up and left of the screen's centre.
    EXPECT_NEAR(after.vertices[0].position.x, 180 - 50, 1e-3f);
    EXPECT_NEAR(after.vertices[0].position.y, 320 - 25, 1e-3f);
}

TEST_F(PanelGradient, UiMeshesFadeWithTheirGroup) {
    engine::Material material;
    material.color = {1, 1, 1, 0.8f};
    LoadButton(
        [&](engine::Node& n) { n.AddComponent<tessel::QuadCenterColor>().bgMat = &material; });
    const auto* drawer = rect->node().GetComponent<engine::MeshRenderer>();
    engine::RenderContext ctx = Context(0.5f);
    drawer->Render(ctx);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].layer, engine::kUiLayerBase);
    EXPECT_FLOAT_EQ(list.vertices[0].color.a, 0.4f);
}

}  // namespace
