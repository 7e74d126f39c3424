#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <tuple>

#include "engine/raster/RasterScene.h"
#include "engine/raster/textured/SpanFillers.h"
#include "support/InstructionSets.h"

namespace {

using enum TexturedLighting;
using Fan = std::vector<Lumo3DVertex>;

constexpr WideLoops kSpanFillers{textured::GetBuiltTargets, textured::GetChosenTarget};

/// Draws the fans in one frame, into `area`, in the way that selects the member.
void DrawAs(TexturedMember member, RasterScene& scene, const LumoRect& area, std::vector<Fan> fans) {
    LumoLMRRasterizer rasterizer({}, member.zBuffer ? 0 : LumoLMRRasterizer::kNoZBuffer);
    rasterizer.SetFog({member.fog, {0x9000, 0xB000, 0xE000}, 0.125f, 0.875f});
    const float transparency = std::array{0.f, 0.5f, 0.3125f}[static_cast<int>(member.transparency)];

    rasterizer.BeginFrame(scene.target, area.left, area.top, area.Width(), area.Height());
    for (Fan& fan : fans) {
        for (Lumo3DVertex& vertex : fan) {
            if (member.lighting == Flat || member.lighting == FlatSpec) vertex.diffuse = kLumoWhite;
            if (member.lighting == Flat || member.lighting == FlatDiff) vertex.specular = kLumoBlack;
        }
        rasterizer.DrawElement({&scene.material, fan, transparency, member.lighting == Gouraud});
    }
    rasterizer.EndFrame();
}

constexpr LumoRGBColor kMagenta{0xFFFF, 0, 0xFFFF};

struct DigestFile {
    struct Row {
        int index;
        std::string name;
        uint32_t digest;
    };
    std::vector<Fan> fans{3};
    std::vector<Row> rows;

    DigestFile() {
        std::ifstream file(PADDOCK_TEXTURED_DIGESTS);
        for (std::string line, kind; std::getline(file, line); kind.clear()) {
            std::istringstream words(line);
            words >> kind;
            if (size_t fan; kind == "vertex" && words >> fan) {
                Lumo3DVertex& v = fans.at(fan).emplace_back();
                words >> v.x >> v.y >> v.z >> v.u >> v.v >> v.invW;
                for (LumoRGBColor* color : {&v.diffuse, &v.specular})
                    words >> color->red >> color->green >> color->blue;
            } else if (kind == "digest") {
                Row& row = rows.emplace_back();
                words >> row.index >> row.name >> std::hex >> row.digest;
            }
        }
    }
};

uint32_t Digest(const LumoPixelBuffer& buffer) {
    uint32_t hash = 2166136261;
    for (int y = 0; y < buffer.height; ++y)
        for (const uint8_t byte : std::span(buffer.GetRow(y), buffer.GetAddress(buffer.width, y)))
            hash = (hash ^ byte) * 16777619;
    return hash;
}

TEST(TexturedMembersTest, AllAgreeWithTheDigestsOfAnotherModel) {
    ForEachInstructionSet(kSpanFillers, [] {
        const DigestFile file;
        ASSERT_EQ(file.rows.size(), TexturedMember::kCount);
        for (int format = 0; format < 4; ++format) {
            const uint32_t mask = std::array{0xFF, 0xFFFF, 0x7FFF, 0xFFFFFF}[format];
            const uint32_t magenta = std::array{0xE3, 0xF81F, 0x7C1F, 0xFF00FF}[format];
            RasterScene scene(static_cast<TexturedFormat>(format), 96, 64);
            for (const auto& row :
                 std::span(file.rows).subspan(format * TexturedMember::kPerFormat, TexturedMember::kPerFormat)) {
                const TexturedMember member = TexturedMember::FromIndex(row.index);
                ASSERT_EQ(member.GetName(), row.name);
                RasterScene::Paint(scene.target, [&](uint32_t i) { return Noise(i) & mask; });
                scene.MakeTexture(
                    32, 16, [&](uint32_t i) { return i % 5 == 0 ? magenta : Noise(10000 + i) & mask; },
                    member.key ? std::optional(kMagenta) : std::nullopt);
                DrawAs(member, scene, scene.target.GetBounds(), file.fans);
                EXPECT_EQ(Digest(scene.target.GetBuffer()), row.digest) << row.name;
            }
        }
    });
}

/// The member 32ZOpaqueGouraud, one pixel and one integer division at a time; or with a palette, 8ZOpaqueGouraud or
/// 8ZBlendGouraud, whose 5-bit channels are lit, blended with those behind and looked up in the 5:5:5 table.
class PlainRasterizer {
public:
    PlainRasterizer(int width, int height, const LumoPixelBuffer& texture, const LumoPalette* palette = nullptr,
                    int blendLevel = 0)
        : pixels(width * height),
          depths(width * height, 0xFFFF),
          width_(width),
          texture_(texture),
          palette_(palette),
          blendLevel_(blendLevel) {}

    void Draw(Fan triangle) {
        for (Lumo3DVertex& v : triangle) {
            const auto nudge = [](double t) { return static_cast<float>(t > 0 ? t - 0.0001 : t < 0 ? t + 0.0001 : 0); };
            v.u = static_cast<float>(1.0 * texture_.width * nudge(v.u) * v.invW);
            v.v = static_cast<float>(1.0 * texture_.height * nudge(v.v) * v.invW);
        }
        Lumo3DVertex &a = triangle[0], &b = triangle[1], &c = triangle[2];
        if (b.y < a.y) std::swap(a, b);
        if (c.y < a.y) std::swap(a, c);
        if (c.y < b.y) std::swap(b, c);

        const int channelBits = palette_ ? 5 : 8;
        Edge longEdge(a, c, channelBits), shortEdge(a, b, channelBits);
        const bool longIsLeft =
            int(a.x + 0.5) != int(b.x + 0.5) ? a.x + (1.0 * b.y - a.y) * longEdge.xStep < b.x : c.x < b.x;
        for (int y = int(a.y); y < int(c.y); ++y, longEdge.Step(), shortEdge.Step()) {
            if (y == int(b.y)) shortEdge = Edge(b, c, channelBits);
            DrawSpan(y, longIsLeft ? longEdge : shortEdge, longIsLeft ? shortEdge : longEdge);
        }
    }

    std::vector<uint32_t> pixels;
    std::vector<uint16_t> depths;

private:
    enum { kU, kV, kW, kZ, kDiffuse, kSpecular = kDiffuse + 3, kValues = kSpecular + 3 };

    struct Edge {
        Edge(const Lumo3DVertex& from, const Lumo3DVertex& to, int channelBits) : x(from.x) {
            const int rows = std::max(int(to.y) - int(from.y), 1);
            xStep = static_cast<float>((1.0 * to.x - from.x) / rows);
            for (int i = 0; i < kValues; ++i) {
                values[i] = int64_t(Scale(from, channelBits)[i]);
                steps[i] = int64_t(Scale(to, channelBits)[i] - Scale(from, channelBits)[i]) / rows;
            }
        }
        static std::array<double, kValues> Scale(const Lumo3DVertex& v, int channelBits) {
            const auto level = [channelBits](int channel) { return (channel >> (16 - channelBits)) * 0x1p16; };
            return {v.u * 0x1p23,          v.v * 0x1p23,          v.invW * 0x1p30,
                    v.z * 0x1p32,          level(v.diffuse.red),  level(v.diffuse.green),
                    level(v.diffuse.blue), level(v.specular.red), level(v.specular.green),
                    level(v.specular.blue)};
        }
        void Step() {
            x += xStep;
            for (int i = 0; i < kValues; ++i) values[i] += steps[i];
        }
        float x, xStep;
        std::array<int64_t, kValues> values, steps;
    };

    void DrawSpan(int y, const Edge& left, const Edge& right) {
        const int count = int(right.x) - int(left.x);
        const int start = y * width_ + int(left.x);
        const auto at = [&](int i, int k) { return left.values[i] + k * ((right.values[i] - left.values[i]) / count); };
        const auto project = [&](int i, int k) { return at(i, k) / (at(kW, k) >> 9) * (1 << 18); };
        const auto visible = [&](int k) { return at(kZ, k) >> 16 < depths[start + k]; };

        int first = 0;
        while (first < count && !visible(first)) ++first;
        for (int k = first; k < count; ++k) {
            if (!visible(k)) continue;
            const int block = k - (k - first) % 8;
            const int length = std::min(8, count - block);
            const auto texel = [&](int i, int size) {
                const int64_t step = (project(i, block + length) - project(i, block)) / length;
                return int((project(i, block) + (k - block) * step) >> 20) & (size - 1);
            };
            const uint32_t color = texture_.GetValue(texel(kU, texture_.width), texel(kV, texture_.height));
            const auto lit = [&](int c, int64_t channel, int channelBits) {
                const int64_t scaled = channel * (at(kDiffuse + c, k) >> 16) >> channelBits;
                return std::min<int64_t>(scaled + (at(kSpecular + c, k) >> 16), (1 << channelBits) - 1);
            };
            uint32_t pixel = 0;
            if (palette_) {
                const auto channels = [this](uint32_t index) {
                    const LumoTranslatorEntry entry = palette_->GetTranslatorEntries()[index];
                    return std::array<int64_t, 3>{entry.red, entry.green, entry.blue};
                };
                const auto own = channels(color), behind = channels(pixels[start + k]);
                for (int c = 0; c < 3; ++c)
                    pixel = pixel << 5 | (lit(c, own[c], 5) * (15 - blendLevel_) + behind[c] * blendLevel_) / 15;
                pixel = palette_->GetColorTable555()[pixel];
            } else {
                for (int c = 0; c < 3; ++c) pixel = pixel << 8 | lit(c, color >> (16 - 8 * c) & 255, 8);
            }
            pixels[start + k] = pixel;
            depths[start + k] = at(kZ, k) >> 16;
        }
    }

    int width_;
    LumoPixelBuffer texture_;
    const LumoPalette* palette_;
    int blendLevel_;
};

LumoRGBColor RandomColor(std::mt19937& random) { return {uint16_t(random()), uint16_t(random()), uint16_t(random())}; }

/// A triangle in a target of this size, a sixth of its corners on the last column or row.
Fan RandomTriangle(std::mt19937& random, int width, int height) {
    const auto between = [&](float low, float high) { return low + (high - low) * float(random() % 65536) / 65536; };
    Fan triangle(3);
    for (Lumo3DVertex& v : triangle)
        v = {std::min(between(0, 1.2f), 1.f) * width,
             std::min(between(0, 1.2f), 1.f) * height,
             between(0, 1),
             RandomColor(random),
             RandomColor(random),
             between(-1.5, 1.5),
             between(-1.5, 1.5),
             between(0.05f, 1)};
    return triangle;
}

// What the digests' small scene does not reach: spans of hundreds of pixels, the target's last columns, short spans on
// which 1/w changes steeply, depths more than a half apart, and textures narrower than a word.
TEST(TexturedMembersTest, RandomTrianglesMatchAPlainLoop) {
    ForEachInstructionSet(kSpanFillers, [] {
        struct Case {
            int width, height, textureWidth, textureHeight;
        };
        std::mt19937 random(1);
        for (const Case& size : {Case{701, 70, 32, 64}, Case{37, 90, 1, 8}, Case{6, 5, 16, 1}}) {
            RasterScene scene(TexturedFormat::Rgb32, size.width, size.height);
            scene.MakeTexture(size.textureWidth, size.textureHeight, [](uint32_t i) { return Noise(i + 99); });
            LumoLMRRasterizer rasterizer;
            for (int frame = 0; frame < 30; ++frame) {
                PlainRasterizer plain(size.width, size.height, scene.texture->GetBuffer());
                RasterScene::Paint(scene.target, [](uint32_t) { return 0; });
                scene.Begin(rasterizer);
                for (int i = 0; i < 4; ++i) {
                    Fan triangle = RandomTriangle(random, size.width, size.height);
                    plain.Draw(triangle);
                    rasterizer.DrawElement({&scene.material, triangle, 0, true});
                }
                ASSERT_TRUE(scene.GetPixels() == plain.pixels) << size.width << ", frame " << frame;
                ASSERT_TRUE(std::ranges::equal(rasterizer.GetZBuffer(), plain.depths))
                    << size.width << ", frame " << frame;
            }
        }
    });
}

// The same at 8 bits, where the channels go through the palette: opaque, and blended at level 5 over what the frame
// drew before. The first texture is wide enough that a span's texels do not repeat within a vector; the others have
// the narrowest rows, which are padded to a word, and the widest, each over the same texels as the first.
TEST(TexturedMembersTest, Random8BitGouraudTrianglesMatchAPlainLoop) {
    ForEachInstructionSet(kSpanFillers, [] {
        std::mt19937 random(3);
        for (const auto& [transparency, textureWidth, textureHeight] :
             {std::tuple{0.f, 64, 32}, {0.3125f, 64, 32}, {0.f, 1, 64}, {0.3125f, 32768, 4}}) {
            RasterScene scene(TexturedFormat::Indexed8, 331, 60);
            // The noise of a texel's index leaves its row out where rows are 2^15 texels apart.
            scene.MakeTexture(textureWidth, textureHeight, [](uint32_t i) { return Noise(i + 7) ^ i >> 15; });
            LumoLMRRasterizer rasterizer;
            for (int frame = 0; frame < 20; ++frame) {
                PlainRasterizer plain(331, 60, scene.texture->GetBuffer(), &scene.GetPalette(),
                                      static_cast<int>(16 * transparency));
                RasterScene::Paint(scene.target, [](uint32_t i) { return Noise(i) & 0xFF; });
                plain.pixels = scene.GetPixels();
                scene.Begin(rasterizer);
                for (int i = 0; i < 4; ++i) {
                    Fan triangle = RandomTriangle(random, 331, 60);
                    for (Lumo3DVertex& vertex : triangle) vertex.u *= 64.f / static_cast<float>(textureWidth);
                    plain.Draw(triangle);
                    rasterizer.DrawElement({&scene.material, triangle, transparency, true});
                }
                rasterizer.EndFrame();
                ASSERT_TRUE(scene.GetPixels() == plain.pixels)
                    << transparency << ", " << textureWidth << " wide, frame " << frame;
                ASSERT_TRUE(std::ranges::equal(rasterizer.GetZBuffer(), plain.depths))
                    << transparency << ", " << textureWidth << " wide, frame " << frame;
            }
        }
    });
}

// A span's blocks count from its first pixel in sight, so a hidden run that ends before, at or after the end of a
// vector or a block moves every texel after it; the texture changes steeply under a perspective, which shows any shift.
// The row comes nearer from left to right, and passes in front of a level occluder after about `hidden` pixels.
TEST(TexturedMembersTest, HiddenRunsOfAnyLengthMatchAPlainLoop) {
    ForEachInstructionSet(kSpanFillers, [] {
        constexpr int kWidth = 48;
        RasterScene scene(TexturedFormat::Rgb32, kWidth, 2);
        scene.MakeTexture(64, 1, [](uint32_t i) { return Noise(i + 5); });
        for (const int hidden : {0, 1, 5, 7, 8, 9, 15, 16, 17, 31, 33, 47, 48}) {
            PlainRasterizer plain(kWidth, 2, scene.texture->GetBuffer());
            RasterScene::Paint(scene.target, [](uint32_t) { return 0; });
            LumoLMRRasterizer rasterizer;
            scene.Begin(rasterizer);
            const float level = 0.75f - 0.25f * (static_cast<float>(hidden) - 0.5f) / kWidth;
            std::vector<Fan> quads{MakeQuad(0, 0, kWidth, 2, {.z = level}), MakeQuad(0, 0, kWidth, 2, {.z = 0.75f})};
            quads[1][1].u = quads[1][2].u = 1;
            quads[1][1].invW = quads[1][2].invW = 0.125f;
            quads[1][1].z = quads[1][2].z = 0.5f;
            for (Fan& quad : quads) {
                plain.Draw({quad[0], quad[1], quad[2]});
                plain.Draw({quad[0], quad[2], quad[3]});
                rasterizer.DrawElement({&scene.material, quad, 0, true});
            }
            EXPECT_TRUE(scene.GetPixels() == plain.pixels) << hidden;
            EXPECT_TRUE(std::ranges::equal(rasterizer.GetZBuffer(), plain.depths)) << hidden;
        }
    });
}

// Nearer pixels, at a depth of 0.25 (entry 0x4000) and of texel 0, hide the ends of row 0 and 1, all of row 2 and all
// but one pixel of row 3 from one triangle at 0.5 (entry 0x8000) of texel 1, which covers the target's 4 rows of 12.
// Blended by half over black, texel 1's even channels halve exactly.
TEST(TexturedMembersTest, HiddenPixelsAreKeptWhereverTheyLieInASpan) {
    ForEachInstructionSet(kSpanFillers, [] {
        constexpr int kWidth = 12, kHeight = 4;
        constexpr uint32_t kNear = 0x111111, kFar = 0x123456;
        constexpr uint16_t kNearEntry = 0x4000, kFarEntry = 0x8000;
        // The columns from the first to before the last of each hiding run.
        constexpr std::array<std::array<int, 3>, 5> kHiding{{{0, 0, 5}, {1, 7, 12}, {2, 0, 12}, {3, 0, 6}, {3, 7, 12}}};
        for (const auto& [transparency, drawn] : {std::pair{0.f, kFar}, {0.5f, uint32_t{0x091A2B}}}) {
            RasterScene scene(TexturedFormat::Rgb32, kWidth, kHeight);
            RasterScene::Paint(scene.target, [](uint32_t) { return 0; });
            scene.MakeTexture(2, 1, [](uint32_t i) { return i == 0 ? kNear : kFar; });
            LumoLMRRasterizer rasterizer;
            scene.Begin(rasterizer);
            std::vector<uint32_t> pixels(kWidth * kHeight, drawn);
            std::vector<uint16_t> entries(kWidth * kHeight, kFarEntry);
            for (const auto& [row, first, end] : kHiding) {
                Fan quad = MakeQuad(first, row, end, row + 1, {.z = 0.25f});
                rasterizer.DrawElement({&scene.material, quad});
                std::fill_n(pixels.begin() + row * kWidth + first, end - first, kNear);
                std::fill_n(entries.begin() + row * kWidth + first, end - first, kNearEntry);
            }
            Fan triangle{{.x = 0, .y = 0, .z = 0.5f, .u = 0.75f},
                         {.x = 2 * kWidth, .y = 0, .z = 0.5f, .u = 0.75f},
                         {.x = 0, .y = 2 * kHeight, .z = 0.5f, .u = 0.75f}};
            rasterizer.DrawElement({&scene.material, triangle, transparency});
            EXPECT_EQ(scene.GetPixels(), pixels) << transparency;
            EXPECT_TRUE(std::ranges::equal(rasterizer.GetZBuffer(), entries)) << transparency;
        }
    });
}

TEST(TexturedMembersTest, HostileVerticesStayInsideTheDrawingArea) {
    ForEachInstructionSet(kSpanFillers, [] {
        using Limits = std::numeric_limits<float>;
        const float kOdd[] = {0,
                              1,
                              -1,
                              2,
                              0x1p-22f,
                              -0x1p-21f,
                              256,
                              32768,
                              -65536,
                              0x1p31f,
                              -1e12f,
                              Limits::max(),
                              Limits::lowest(),
                              Limits::infinity(),
                              Limits::quiet_NaN()};
        std::mt19937 random(2);
        const auto pick = [&](float scale) {
            return random() % 6 == 0 ? kOdd[random() % std::size(kOdd)] : (float(random() % 300) / 100 - 1) * scale;
        };
        // The area ends with the target's memory, so the sanitizers also see a read past its last row or column.
        constexpr LumoRect kArea{13, 5, 48, 24};
        for (int format = 0; format < 4; ++format) {
            RasterScene scene(static_cast<TexturedFormat>(format), kArea.right, kArea.bottom);
            RasterScene::Paint(scene.target, [](uint32_t i) { return Noise(i) * 257; });
            const std::vector<uint32_t> before = scene.GetPixels();
            for (int offset = 0; offset < TexturedMember::kPerFormat; ++offset) {
                const TexturedMember member = TexturedMember::FromIndex(format * TexturedMember::kPerFormat + offset);
                scene.MakeTexture(
                    1 << random() % 5, 1 << random() % 5, [](uint32_t i) { return ~Noise(i); },
                    member.key ? std::optional(kMagenta) : std::nullopt);
                std::vector<Fan> fans(8);
                for (Fan& fan : fans)
                    for (size_t count = random() % 6; count > 0; --count)
                        fan.push_back({pick(35), pick(19), pick(1), RandomColor(random), RandomColor(random), pick(4),
                                       pick(4), pick(1)});
                DrawAs(member, scene, kArea, fans);
            }

            const std::vector<uint32_t> after = scene.GetPixels();
            EXPECT_NE(after, before);
            for (int i = 0; i < kArea.right * kArea.bottom; ++i) {
                if (i % kArea.right >= kArea.left && i / kArea.right >= kArea.top) continue;
                ASSERT_EQ(after[i], before[i]) << "format " << format << ", pixel " << i;
            }
        }
    });
}

// Row 0 of this triangle runs from a depth of 2^32 - 1 (-2^-32 wraps round) to one of 0 (1.0 wraps round) in 2 pixels.
// The step is (1 - 2^32) / 2 truncated toward zero, 1 - 2^31, so the second pixel's depth is 2^31 and its entry 0x8000.
// The first pixel's entry would be 0xFFFF, which the cleared z-buffer keeps out, and row 1 lies at 2^32 - 1 throughout.
TEST(TexturedMembersTest, DepthsOutsideTheirRangeStepAlikeOnEveryTarget) {
    ForEachInstructionSet(kSpanFillers, [] {
        RasterScene scene(TexturedFormat::Rgb32, 3, 3);
        RasterScene::Paint(scene.target, [](uint32_t) { return 0; });
        scene.MakeTexture(1, 1, [](uint32_t) { return 0x123456; });
        LumoLMRRasterizer rasterizer;
        scene.Begin(rasterizer);
        Fan triangle{{.x = 0, .y = 0, .z = -0x1p-32f}, {.x = 2, .y = 0, .z = 1}, {.x = 0, .y = 2, .z = -0x1p-32f}};
        rasterizer.DrawElement({&scene.material, triangle});
        EXPECT_THAT(rasterizer.GetZBuffer(),
                    testing::ElementsAre(0xFFFF, 0x8000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF));
        EXPECT_THAT(scene.GetPixels(), testing::ElementsAre(0, 0x123456, 0, 0, 0, 0, 0, 0, 0));
    });
}

// Row 0 of each triangle runs from its far left corner, at a depth of 0, to column 4, at 2^31; row 1 is closed. A
// column is clamped to -2^24, so from -2^25 the step is 2^31 / (2^24 + 4) truncated, 127, and column 0 lies 2^24 steps
// in, at 127 x 2^24: entry 0x7F00. From -2^21 the step is 1023 and column 0 lies at 1023 x 2^21: entry 0x7FE0.
TEST(TexturedMembersTest, ColumnsFarOutsideTheTargetAreClampedAlikeOnEveryTarget) {
    ForEachInstructionSet(kSpanFillers, [] {
        constexpr uint16_t kFarthest = 0xFFFF;
        for (const auto& [left, entry] : {std::pair{-0x1p25f, uint16_t{0x7F00}}, {-0x1p21f, uint16_t{0x7FE0}}}) {
            RasterScene scene(TexturedFormat::Rgb32, 4, 2);
            RasterScene::Paint(scene.target, [](uint32_t) { return 0; });
            scene.MakeTexture(1, 1, [](uint32_t) { return 0x123456; });
            LumoLMRRasterizer rasterizer;
            scene.Begin(rasterizer);
            Fan triangle{{.x = left, .y = 0}, {.x = 4, .y = 0, .z = 0.5f}, {.x = left, .y = 2}};
            rasterizer.DrawElement({&scene.material, triangle});
            EXPECT_THAT(rasterizer.GetZBuffer(),
                        testing::ElementsAre(entry, entry, entry, entry, kFarthest, kFarthest, kFarthest, kFarthest))
                << left;
            EXPECT_THAT(scene.GetPixels(), testing::ElementsAre(0x123456, 0x123456, 0x123456, 0x123456, 0, 0, 0, 0));
        }
    });
}

TEST(TexturedMembersTest, ADivisorOfZeroCountsAsOne) {
    ForEachInstructionSet(kSpanFillers, [] {
        RasterScene scene(TexturedFormat::Rgb32, 4, 4);
        scene.MakeTexture(64, 1, [](uint32_t i) { return i; });
        // 1/w is 256 in 30 fraction bits, so the divisor is 0. u is 41.59 x 2 in 23 bits, which gives 83 quarter
        // texels.
        DrawAs({}, scene, scene.target.GetBounds(), {MakeQuad(0, 0, 4, 4, {.u = 0.65f, .invW = 0x1p-22f})});
        EXPECT_THAT(scene.GetPixels(), testing::Each(20));
    });
}

// Both ends of a block are divided by 1/w with one division, whose three roundings come out low at these divisors if
// nothing outweighs them. 0.015725 is nudged down to 1/64, one texel of 64, so that u in 23 fraction bits is 2^23 / w,
// exactly 4 times the divisor, 1/w in 30 bits shifted down by 9: 61 x 2^10, then 2^22 - 17. The quotient is 4 quarter
// texels, texel 1.
TEST(TexturedMembersTest, AnExactQuotientOfThePerspectiveDivideStaysWhole) {
    ForEachInstructionSet(kSpanFillers, [] {
        for (const float invW : {61 * 0x1p-11f, 4194287 * 0x1p-21f}) {
            RasterScene scene(TexturedFormat::Rgb32, 4, 4);
            scene.MakeTexture(64, 1, [](uint32_t i) { return i; });
            DrawAs({}, scene, scene.target.GetBounds(), {MakeQuad(0, 0, 4, 4, {.u = 0.015725f, .invW = invW})});
            EXPECT_THAT(scene.GetPixels(), testing::Each(1)) << invW;
        }
    });
}

}  // namespace
