// Sprites, sheets and clips by name under the asset folder; a missing file is not an error.
#include "engine/Assets.h"

#include <gtest/gtest.h>

#include "FakePlatform.h"

namespace {

struct AssetsTest : ::testing::Test {
    // The second argument is the asset folder, so the paths expected below begin with "root/".
    fakes::FakeEngine fake{{540, 960}, "root"};
    engine::Assets& assets = fake.engine.assets();
    fakes::FakeTextureFactory& textures() { return fake.platform.fakeTextures(); }
};

TEST_F(AssetsTest, SpriteIsTheWholeImageLoadedOnce) {
    fake.codec.files["root/sprites/block.png"] = engine::Image(64, 32);
    const engine::Sprite* s = assets.GetSprite("block", 32);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "block");
    EXPECT_EQ(s->w, 64);
    EXPECT_EQ(s->h, 32);
    // Extent is half the size in world units: at 32 pixels per unit, 64x32 pixels make 2x1 units,
    // hence 1 and 0.5.
    EXPECT_FLOAT_EQ(s->Extent().x, 1);
    EXPECT_FLOAT_EQ(s->Extent().y, 0.5f);
    EXPECT_EQ(textures().TextureSize(s->texture), (engine::Vec2{64, 32}));
    // The second lookup returns the same pointer, and the single recorded texture shows that
    // nothing was uploaded again.
    EXPECT_EQ(assets.GetSprite("block"), s);
    EXPECT_EQ(textures().sizes.size(), 1u);
}

TEST_F(AssetsTest, SheetIsCutRowByRowFromTheTopLeft) {
    fake.codec.files["root/sprites/alias.png"] = engine::Image(96, 64);
    const auto& cells = assets.LoadSheet("alias", 32, 32);
    // 96x64 pixels in 32-pixel cells give 3 columns and 2 rows. Cell 5 is row 1, column 2, so its
    // corner is x 64, y 32, with y counted downwards.
    ASSERT_EQ(cells.size(), 6u);
    struct Case {
        std::size_t index;
        int x, y;
    };
    for (const Case c :
         {Case{0, 0, 0}, Case{1, 32, 0}, Case{2, 64, 0}, Case{3, 0, 32}, Case{5, 64, 32}}) {
        EXPECT_EQ(cells[c.index]->x, c.x) << "cell " << c.index;
        EXPECT_EQ(cells[c.index]->y, c.y) << "cell " << c.index;
        EXPECT_EQ(cells[c.index]->w, 32);
        EXPECT_EQ(cells[c.index]->texture, cells[0]->texture);  // one texture for the sheet
    }
    // Comparing addresses shows that the cut sheet is cached, not built a second time.
    EXPECT_EQ(&assets.LoadSheet("alias", 32, 32), &cells);
}

TEST_F(AssetsTest, AddedSpriteReplacesInPlace) {
    const engine::Sprite* first = assets.AddSprite("gen", engine::Image(8, 8));
    const engine::Sprite* second = assets.AddSprite("gen", engine::Image(16, 4));
    EXPECT_EQ(first, second);  // holders of the old pointer see the new pixels
    EXPECT_EQ(second->w, 16);
    EXPECT_EQ(textures().TextureSize(second->texture), (engine::Vec2{16, 4}));
    // No file exists for "gen", so a lookup by name also finds sprites added from memory.
    EXPECT_EQ(assets.GetSprite("gen"), second);
}

TEST_F(AssetsTest, ClipsLoadFromTheSoundFolderOnce) {
    const engine::ClipId a = assets.GetClip("pop");
    EXPECT_NE(a, engine::kNoClip);
    EXPECT_EQ(assets.GetClip("pop"), a);
    // Two GetClip calls leave one path in the list, so the second was answered without reading the
    // file.
    EXPECT_EQ(fake.platform.fakeAudio().loadedPaths,
              (std::vector<std::string>{"root/sounds/pop.wav"}));
    EXPECT_EQ(fake.platform.fakeAudio().ClipName(a), "pop");
}

TEST_F(AssetsTest, MissingFilesGiveNothing) {
    // The fake audio loads any path unless told otherwise, as "pop" shows above, whereas an image
    // is missing simply by not being in codec.files.
    fake.platform.fakeAudio().unreadable.push_back("root/sounds/none.wav");
    EXPECT_EQ(assets.GetSprite("none"), nullptr);
    EXPECT_TRUE(assets.LoadSheet("none", 32, 32).empty());
    EXPECT_FALSE(assets.LoadImage("none").has_value());
    EXPECT_EQ(assets.GetClip("none"), engine::kNoClip);
    // A failed image load must not leave a texture behind.
    EXPECT_TRUE(textures().sizes.empty());
}

TEST_F(AssetsTest, LoadImageReadsTheSpriteFile) {
    engine::Image img(2, 1);
    // Marking the second pixel, not the first, shows that the position survives as well as the
    // colour.
    img.SetPixel(1, 0, {1, 0, 0, 1});
    fake.codec.files["root/sprites/px.png"] = img;
    const auto loaded = assets.LoadImage("px");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->GetPixel(1, 0), (engine::Color{1, 0, 0, 1}));
}

}  // namespace
