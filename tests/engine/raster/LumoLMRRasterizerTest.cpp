/*
 * Draws small fans through the software rasterizer and compares the target's pixels and the
 * z-buffer's entries with worked values. A scene owns the target, texture and material; a frame
 * must be begun on a rasterizer before DrawElement has any effect. Depths become 16-bit entries,
 * cleared to 0xFFFF at the start of a frame that uses them, and a pixel is drawn where its own
 * entry is lower. The z-buffer is shared between rasterizers, so several tests look at one frame
 * through another. Two tests repeat their drawing for each instruction set of the span fillers.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/graphics/worlds/LumoDXTextureWorld.h"
#include "engine/graphics/worlds/LumoGfxWorldFactory.h"
#include "engine/raster/LumoDXRasterizerFactory.h"
#include "engine/raster/RasterScene.h"
#include "engine/raster/textured/SpanFillers.h"
#include "support/Allocations.h"
#include "support/InstructionSets.h"

namespace {

using enum TexturedFormat;
using testing::Each;

constexpr LumoRGBColor kBlue{0, 0, 0xFFFF};
constexpr WideLoops kSpanFillers{textured::GetBuiltTargets, textured::GetChosenTarget};

TEST(LumoLMRRasterizerTest, WorkedPixels) {
    const struct {
        const char* name;
        TexturedFormat format;
        // The same texel fills the whole texture, so the result does not depend on texture
        // coordinates.
        uint32_t texel, behind;
        // The share of the background that shows through. In 32 bits it is counted in 256ths,
        // truncated: 0.45 gives 115, so green 0xFF behind leaves 0x72 and blue 0xFF in front
        // leaves 0x8C. Between 0.45 and 0.55 both are simply halved. In 16 bits it is counted in
        // steps of 15: 0.25 gives level 4, and red 31 becomes 31 * 11 / 15 = 22.
        float transparency;
        uint32_t expected;
        // Diffuse light multiplies the texel and specular light is then added: 0xC0 under 0x8000
        // is 0x60, and 0x64 more makes 0xC4. In 32 bits the top byte and red act as one 16-bit
        // number, so 0xFFFF plus 5 wraps to 4 instead of saturating. Light that is full white in
        // each channel is skipped, which is why 0xFFFE in green alone darkens red and blue too.
        Lumo3DVertex vertex = {};
        // Without an explicit start and end the fog spans the whole depth. At z = 0.53 its level
        // is 16, which turns red 31 into 15 and adds 16 of blue.
        LumoFog fog = {};
    } cases[] = {
        {"0.01 is opaque", Rgb32, 0xFF, 0xFF00, 0.01f, 0xFF},
        {"negative is opaque", Rgb32, 0xFF, 0xFF00, -3, 0xFF},
        {"not a number is opaque", Rgb32, 0xFF, 0xFF00, NAN, 0xFF},
        {"above 0.01 blends by 2", Rgb32, 0xFF, 0xFF00, std::nextafter(0.01f, 1.f), 0x01FD},
        {"0.45 blends by 115", Rgb32, 0xFF, 0xFF00, 0.45f, 0x728C},
        {"above 0.45 is half", Rgb32, 0xFF, 0xFF00, std::nextafter(0.45f, 1.f), 0x7F7F},
        {"below 0.55 is half", Rgb32, 0xFF, 0xFF00, std::nextafter(0.55f, 0.f), 0x7F7F},
        {"0.55 blends by 140", Rgb32, 0xFF, 0xFF00, 0.55f, 0x8B73},
        {"1 is invisible", Rgb32, 0xFF, 0xFF00, 1, 0xFF00},
        {"blend level 4", Rgb565, 0xF81F, 0x07E0, 0.25f, 0xB216},
        {"blend level 15 drops green's low bit", Rgb565, 0xF81F, 0x07E0, 0.999f, 0x07C0},
        {"an unlit texel keeps it", Rgb565, 0xFFFF, 0, 0, 0xFFFF},
        {"almost white light darkens", Rgb565, 0xFFFF, 0, 0, 0xF79E, {.diffuse = {0xFFFF, 0xFFFE, 0xFFFF}}},
        {"specular saturates",
         Rgb32,
         0xC08040,
         0,
         0,
         0xC47FFF,
         {.diffuse = {0x8000, 0xFFFF, 0x4000}, .specular = {0x6400, 0, 0xFA00}}},
        {"the farthest depth is hidden", Rgb32, 1, 2, 0, 2, {.z = 0.99999f}},
        {"before the fog", Rgb565, 0xFFFF, 0, 0, 0xFFFF, {.z = 0.25f}, {true, kBlue, 0.5f, 0.75f}},
        {"fog level 16", Rgb555, 0x7C00, 0, 0, 0x3C10, {.z = 0.53f}, {true, kBlue}},
        {"beyond the fog", Rgb32, 0xFFFFFF, 0, 0, 0xFF, {.z = 0.875f}, {true, kBlue, 0.5f, 0.75f}},
        {"on a fog of no depth", Rgb32, 0xFFFFFF, 0, 0, 0xFFFFFF, {.z = 0.5f}, {true, kBlue, 0.5f, 0.5f}},
        {"in a fog that ends before it starts", Rgb32, 0xFFFFFF, 0, 0, 0xFF, {.z = 0.5f}, {true, kBlue, 0.5f, 0.25f}},
        {"beyond a fog without a start", Rgb32, 0xFFFFFF, 0, 0, 0xFFFFFF, {.z = 0.875f}, {true, kBlue, NAN, 0.75f}},
        {"a depth that is no number is unfogged", Rgb32, 0xFFFFFF, 0, 0, 0xFFFFFF, {.z = NAN}, {true, kBlue}},
        {"black fog dims the light", Rgb32, 0xFFFFFF, 0, 0, 0x7E7E7E, {.z = 0.5f}, {true, kLumoBlack}},
        {"bit 15 is no red", Rgb555, 0xFC00, 0x8000, 0.25f, 0x5800},
        {"a top byte goes with red", Rgb32, 0xFF000000, 0, 0.25f, 0x5FA00000, {.diffuse = {0x8000, 0, 0}}},
        {"and saturates it", Rgb32, 0x01000000, 0, 0, 0xFF0000, {.specular = {0x0100, 0, 0}}},
        {"unless the sum wraps in 16 bits", Rgb32, 0xFFFF0000, 0, 0, 0x040000, {.specular = {0x0500, 0, 0}}},
    };
    for (const auto& row : cases) {
        // Eleven columns are not a multiple of eight, so a filler that works in groups must also
        // get the leftover pixels right.
        RasterScene scene(row.format, 11, 2);
        scene.MakeTexture(2, 2, [&](uint32_t) { return row.texel; });
        RasterScene::Paint(scene.target, [&](uint32_t) { return row.behind; });
        LumoLMRRasterizer rasterizer;
        rasterizer.SetFog(row.fog);
        scene.Begin(rasterizer);
        auto quad = MakeQuad(0, 0, 11, 2, row.vertex);
        rasterizer.DrawElement({&scene.material, quad, row.transparency});
        EXPECT_THAT(scene.GetPixels(), Each(row.expected)) << row.name;
    }
}

/// A black target of 8 x 8 and a white texture.
class RasterFrameTest : public testing::Test, public RasterScene {
protected:
    // The texture is white and the target black, so a visible draw leaves pixels that are not 0,
    // which is how CountDrawn finds them.
    RasterFrameTest() : RasterScene(Rgb32, 8, 8) {
        MakeTexture(64, 4, [](uint32_t) { return 0xFFFFFF; });
    }

    int CountDrawn() {
        const std::vector<uint32_t> pixels = GetPixels();
        return static_cast<int>(std::ranges::count_if(pixels, [](uint32_t pixel) { return pixel != 0; }));
    }

    LumoLMRRasterizer rasterizer;
    std::vector<Lumo3DVertex> quad = MakeQuad(0, 0, 8, 8, {.z = 0.5f});
};

TEST_F(RasterFrameTest, BlackFogIsFoldedIntoTheVerticesThatLight) {
    rasterizer.SetFog({.enabled = true});
    Begin(rasterizer);
    const auto countFolded = [&](bool gouraud, float transparency) {
        // DrawElement writes its results into the caller's vertices, so each call needs a new fan.
        // At z = 0.25 black fog leaves three quarters of the light: 0xFFFF becomes 0xBFFF and
        // 0x4000 becomes 0x3000.
        auto fan = MakeQuad(0, 0, 8, 8, {.z = 0.25f, .specular = {0x4000, 0, 0}});
        rasterizer.DrawElement({&material, fan, transparency, gouraud});
        return std::ranges::count_if(
            fan, [](const Lumo3DVertex& v) { return v.diffuse.blue == 0xBFFF && v.specular.red == 0x3000; });
    };
    // Flat shading takes its light from a single vertex, so just one is changed. With Gouraud
    // shading all four are, even when the element is fully transparent.
    EXPECT_EQ(countFolded(false, 0), 1);
    EXPECT_EQ(countFolded(true, 0), 4);
    EXPECT_EQ(countFolded(true, 1), 4);
    material.SetFogBypass(true);
    EXPECT_EQ(countFolded(true, 0), 0);
}

TEST_F(RasterFrameTest, TextureCoordinatesAreRewrittenEvenWithoutATriangle) {
    Begin(rasterizer);
    // Two vertices make no triangle, but the coordinates are still converted. Each that is not 0
    // moves 0.0001 towards 0 and is then multiplied by the texture's size and by invW: u = 1
    // becomes 0.9999 * 64 * 0.5 = 31.9968.
    Lumo3DVertex line[] = {{.u = 1, .v = 0, .invW = 0.5f}, {.x = 8, .y = 8, .u = -0.25f, .v = 2}};
    rasterizer.DrawElement({&material, line});
    EXPECT_FLOAT_EQ(line[0].u, 31.9968f);
    EXPECT_EQ(line[0].v, 0);
    EXPECT_FLOAT_EQ(line[1].u, 64 * -0.2499f);
    EXPECT_FLOAT_EQ(line[1].v, 4 * 1.9999f);
    EXPECT_EQ(CountDrawn(), 0);
}

TEST_F(RasterFrameTest, DrawsNothingWithoutAFrameAUsableTextureOrAPlace) {
    // Each cause spoils one thing in a setup that would otherwise draw. The causes run inside the
    // loop, after the frame has begun, and act on the fixture's members by reference.
    const std::pair<const char*, std::function<void()>> faults[] = {
        {"frame ended", [&] { rasterizer.EndFrame(); }},
        {"area outside", [&] { rasterizer.BeginFrame(target, 8, 0, 8, 8); }},
        {"no texture", [&] { material.SetTexture(nullptr); }},
        {"unlocked", [&] { texture->Unlock(); }},
        {"empty", [&] { texture->SetSize(0, 4, nullptr, std::nullopt, 32); }},
        {"other depth", [&] { texture->SetSize(4, 4, texture.get(), std::nullopt, 16); }},
        {"other kind",
         [&] {
             // Matches the usual texture in size and depth, so the class of the world is the one
             // thing wrong with it.
             const std::shared_ptr<LumoGfxWorld> other = LumoDXTextureWorld::CreateInstance();
             other->Create(4, 4, texture.get(), std::nullopt, 32);
             material.SetTexture(other);
         }},
        {"infinite x", [&] { quad[3].x = -INFINITY; }},
        {"y not a number", [&] { quad[3].y = NAN; }},
        {"no vertices", [&] { quad.clear(); }},
    };
    for (const auto& [name, cause] : faults) {
        // Restores whatever the previous cause changed, so that faults do not add up and hide one
        // another.
        MakeTexture(4, 4, [](uint32_t) { return 0xFFFFFF; });
        material.SetTexture(texture);
        quad = MakeQuad(0, 0, 8, 8);
        Begin(rasterizer);
        cause();
        rasterizer.DrawElement({&material, quad});
        ASSERT_EQ(CountDrawn(), 0) << name;
    }
}

// A triangle behind or level with every entry under it is passed over whole; one entry farther than it, at a pixel
// that it covers, is enough to draw that pixel. Each shape lies a fraction of an entry behind the 0x8000 of the rest,
// and each poke is a pixel that it covers at its first or last row or column, or just inside a slanted edge.
TEST(LumoLMRRasterizerTest, OneEntryBehindATriangleLetsItsPixelThrough) {
    constexpr int kWidth = 16, kHeight = 8;
    // kBehind is the next float after 0.5. It truncates to entry 0x8000 as well, so it loses
    // against 0x8000 but wins against the 0x8001 of kJustFarther.
    constexpr float kLevel = 0.5f, kJustFarther = 0x8001 / 65536.f, kBehind = 0.5f + 0x1p-24f;
    // White under a light of 0x8000 gives 0x7F in each channel, which tells the tested triangle
    // from the white rectangles before it.
    constexpr uint32_t kWhite = 0xFFFFFF, kDim = 0x7F7F7F;
    using Poke = std::pair<int, int>;
    const struct {
        const char* name;
        std::vector<Lumo3DVertex> fan;
        // Each poke gets a run of its own, with one entry farther away. For the edge slanting
        // left, row 4 ends before 13 - 5 = 8, so its last covered column is 7.
        std::vector<Poke> pokes;
    } shapes[] = {
        {"columns 3 to 10 of every row", MakeQuad(3, 0, 11, 8), {{3, 0}, {10, 0}, {3, 7}, {10, 7}, {6, 4}}},
        // Row r covers the columns from 3 to the one before 13 - 1.25 r truncated.
        {"an edge slanting left", {{.x = 3}, {.x = 13}, {.x = 3, .y = 8}}, {{12, 0}, {7, 4}, {5, 5}, {3, 7}}},
        // Row r covers the columns from 3 + 1.25 r truncated to 12.
        {"an edge slanting right", {{.x = 13}, {.x = 3}, {.x = 13, .y = 8}}, {{3, 0}, {8, 4}, {9, 5}, {11, 7}}},
        // Cut by the top: on row r the edges have x = 4 - r / 2 and 12 + r / 2.
        {"a corner above the target",
         {{.x = 8, .y = -8}, {.x = 16, .y = 8}, {.x = 0, .y = 8}},
         {{4, 0}, {11, 0}, {0, 7}, {14, 7}}},
        // The left edge's line has x = 5 on row 3, where its x walked in steps of -1/3 is 4.9999995.
        {"a left x walked below its line", {{.x = 6}, {.x = 14}, {.x = 4, .y = 6}}, {{4, 3}}},
        // The right edge's line has x = 4.9999999 on row 1, where its x walked from 3.8 is 5.
        {"a right x walked above its line", {{.x = 1}, {.x = 3.8f}, {.x = 6.2f, .y = 2}}, {{4, 1}}},
        // Row r covers the columns from 9 + 7r / 8 truncated to the target's last, 15. The entries that it reaches,
        // from two columns left of its corners to the last, are read eight at a time from column 7: the second group
        // begins at the last column and holds nothing else that the triangle covers.
        {"a last column that begins a group of entries",
         {{.x = 9}, {.x = 16}, {.x = 16, .y = 8}},
         {{15, 0}, {15, 4}, {15, 7}, {9, 0}}},
    };
    RasterScene scene(Rgb32, kWidth, kHeight);
    scene.MakeTexture(4, 4, [](uint32_t) { return kWhite; });
    // Takes just the positions from the fan; depth and light come from the model and are the same
    // at each vertex.
    const auto draw = [&](LumoLMRRasterizer& rasterizer, std::vector<Lumo3DVertex> fan, Lumo3DVertex model) {
        for (Lumo3DVertex& vertex : fan) {
            model.x = vertex.x;
            model.y = vertex.y;
            vertex = model;
        }
        rasterizer.DrawElement({&scene.material, fan});
    };
    const auto drawRectangle = [&](LumoLMRRasterizer& rasterizer, int left, int top, int right, int bottom,
                                   Lumo3DVertex model) {
        // A hole in the first or last column leaves nothing on one side of it, and such an empty
        // rectangle is skipped.
        if (left < right) {
            draw(rasterizer,
                 MakeQuad(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                          static_cast<float>(bottom)),
                 model);
        }
    };
    ForEachInstructionSet(kSpanFillers, [&] {
        for (const auto& shape : shapes) {
            // The first run has no poke, so the triangle must leave no trace at all.
            std::vector<std::optional<Poke>> pokes{std::nullopt};
            pokes.insert(pokes.end(), shape.pokes.begin(), shape.pokes.end());
            for (const auto& poke : pokes) {
                SCOPED_TRACE(shape.name);
                RasterScene::Paint(scene.target, [](uint32_t) { return 0; });
                LumoLMRRasterizer rasterizer;
                scene.Begin(rasterizer);
                for (int y = 0; y < kHeight; ++y) {
                    // On a row without a poke the hole lies past the last column: the first
                    // rectangle then covers the whole row and the second is empty.
                    const int hole = poke && poke->second == y ? poke->first : kWidth;
                    drawRectangle(rasterizer, 0, y, hole, y + 1, {.z = kLevel});
                    drawRectangle(rasterizer, hole + 1, y, kWidth, y + 1, {.z = kLevel});
                }
                if (poke) {
                    drawRectangle(rasterizer, poke->first, poke->second, poke->first + 1, poke->second + 1,
                                  {.z = kJustFarther});
                }
                // Eight triangles outside the target, none of them nearer than what came before, after which the next
                // is tested whole.
                for (int i = 0; i < 4; ++i) drawRectangle(rasterizer, -4, 0, -2, kHeight, {.z = kBehind});
                // Half light makes the one pixel that gets through come out as kDim.
                draw(rasterizer, shape.fan, {.z = kBehind, .diffuse = {0x8000, 0x8000, 0x8000}});

                std::vector<uint32_t> pixels(kWidth * kHeight, kWhite);
                if (poke) pixels[poke->second * kWidth + poke->first] = kDim;
                EXPECT_EQ(scene.GetPixels(), pixels);
                // The poked entry was 0x8001, so finding 0x8000 there shows that the triangle
                // stored its depth as well as its colour.
                EXPECT_THAT(rasterizer.GetZBuffer(), Each(0x8000));
            }
        }
    });
}

// The upper corners of a triangle have no number for their depth, which gives 0, and every edge starts at one of them
// and stays there; so the triangle is drawn in front of the quad before it, though its one depth lies behind. Row r
// covers the columns before 16 - 2r.
TEST(LumoLMRRasterizerTest, CornersWithoutADepthAreNotBoundedByTheOthers) {
    constexpr int kWidth = 16, kHeight = 8;
    constexpr uint32_t kWhite = 0xFFFFFF, kGrey = 0x7F7F7F;
    RasterScene scene(Rgb32, kWidth, kHeight);
    scene.MakeTexture(4, 4, [](uint32_t) { return kWhite; });
    ForEachInstructionSet(kSpanFillers, [&] {
        LumoLMRRasterizer rasterizer;
        scene.Begin(rasterizer);
        // At entry 0x7FFF, which 0.5 less the units that steps may lose gives too.
        auto before = MakeQuad(0, 0, kWidth, kHeight, {.z = 0.49999f});
        rasterizer.DrawElement({&scene.material, before});
        const LumoRGBColor grey{0x8000, 0x8000, 0x8000};
        // The lower corner has the one real depth, entry 0x8000, behind the quad's 0x7FFF. A bound
        // taken from it alone would discard the whole triangle.
        std::vector<Lumo3DVertex> triangle{{.y = kHeight, .z = 0.5f, .diffuse = grey},
                                           {.z = NAN, .diffuse = grey},
                                           {.x = kWidth, .z = NAN, .diffuse = grey}};
        rasterizer.DrawElement({&scene.material, triangle});

        std::vector<uint32_t> pixels;
        std::vector<uint16_t> entries;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // On row 3, for example, columns 0 to 9 are grey with entry 0 and the other six
                // keep the quad's white and 0x7FFF.
                pixels.push_back(x < kWidth - 2 * y ? kGrey : kWhite);
                entries.push_back(x < kWidth - 2 * y ? 0 : 0x7FFF);
            }
        }
        EXPECT_EQ(scene.GetPixels(), pixels);
        EXPECT_THAT(rasterizer.GetZBuffer(), testing::ElementsAreArray(entries));
    });
}

TEST_F(RasterFrameTest, AFrameLocksTheTargetAndClipsToItsArea) {
    // The last two numbers are a width and a height. From (5, 2) the target has 3 columns left,
    // and 4 rows are asked for, hence the 12 pixels and the 12 entries of the z-buffer.
    rasterizer.BeginFrame(target, 5, 2, 100, 4);
    EXPECT_EQ(target.GetLockCount(), 1);
    quad = MakeQuad(-1000, -1000, 1000, 1000, {.z = 0.5f});
    // Even a quad that reaches far outside on each side must be clipped without allocating memory.
    EXPECT_EQ(AllocationsOf([&] { rasterizer.DrawElement({&material, quad}); }), 0);
    EXPECT_EQ(CountDrawn(), 3 * 4);
    EXPECT_NE(GetPixel(5, 2), 0);
    EXPECT_THAT(rasterizer.GetZBuffer(), testing::AllOf(testing::SizeIs(3 * 4), Each(0x8000)));

    LumoLMRRasterizer other;
    Begin(other);
    EXPECT_THAT(rasterizer.GetZBuffer(), Each(0xFFFF)) << "the z-buffer is shared";
    // Both open frames hold the target locked, so both must end before the count can return to 0.
    other.EndFrame();
    rasterizer.EndFrame();
    EXPECT_EQ(target.GetLockCount(), 0);
}

TEST_F(RasterFrameTest, AnOpenFrameSurvivesTheGrowthOfTheSharedZBuffer) {
    Begin(rasterizer);
    // Needs 60000 entries where the open frame has 64, so the shared buffer has to grow while the
    // first rasterizer is still using it.
    RasterScene large(Rgb32, 300, 200);
    LumoLMRRasterizer other;
    large.Begin(other);
    EXPECT_THAT(other.GetZBuffer(), testing::AllOf(testing::SizeIs(300 * 200), Each(0xFFFF)));

    rasterizer.DrawElement({&material, quad});
    EXPECT_EQ(CountDrawn(), 8 * 8);
    // The small frame's depths turn up in the buffer seen by the large one, so the first
    // rasterizer did not go on writing to the storage from before the growth.
    EXPECT_EQ(std::ranges::count(other.GetZBuffer(), 0x8000), 8 * 8);

    LumoLMRRasterizer withoutDepths({}, LumoLMRRasterizer::kNoZBuffer);
    // The 64 depths drawn above must survive the start of this frame.
    large.Begin(withoutDepths);
    EXPECT_THAT(rasterizer.GetZBuffer(), Each(0x8000)) << "a frame without depths clears none";
}

TEST(LumoRasterizerFactoryTest, TheCurrentRasterizerDecidesTheTextureWorld) {
    const LumoRendererInfo software = GetScreenDevice().GetRenderers().at(0);
    const LumoGfxWorldFactory& worlds = LumoGfxWorldFactory::GetFactory();
    // No rasterizer exists yet, and without one there is no kind of texture to choose.
    EXPECT_FALSE(worlds.CreateWorld(kWorldTexture));

    LumoRasterizerFactory::SetCurrent(std::make_unique<LumoDXRasterizerFactory>());
    LumoRendererInfo direct3D;
    direct3D.kind = LumoRasterizerKind::Direct3D;
    // This factory has no rasterizer for a Direct3D renderer and answers with null.
    EXPECT_FALSE(LumoRasterizerFactory::GetCurrent().CreateRasterizer(direct3D, 0));

    auto older = LumoRasterizerFactory::GetCurrent().CreateRasterizer(software, 0);
    auto newer = LumoRasterizerFactory::GetCurrent().CreateRasterizer(software, 0);
    // The newer one became current when it was created, so destroying the older must not clear
    // that. Once the newer is gone too, texture worlds can no longer be made.
    older.reset();
    EXPECT_EQ(Lumo3DAbstractRasterizer::GetCurrent(), newer.get());
    EXPECT_EQ(worlds.CreateWorld(kWorldTexture)->GetWorldFlags(), 4108);
    newer.reset();
    EXPECT_FALSE(worlds.CreateWorld(kWorldTexture));
}

}  // namespace
