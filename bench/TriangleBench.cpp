// Textured, z-buffered triangles beside Mesa's llvmpipe. An iteration is a frame: both sides clear their z-buffer, then
// draw the same triangles in the same order. From back to front every pixel passes the depth test; shuffled, or from
// front to back, many are hidden. The mesh is what a game draws: a closed, lit surface in perspective, of which the
// screen shows a part, and whose back hides behind its front. The engine's picture must be llvmpipe's, but for what
// their different roundings allow, and at 8 bits what its palette's coarseness allows.

#define GL_GLEXT_PROTOTYPES
#include <GL/osmesa.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bench/Harness.h"
#include "engine/blit/LumoPixelState.h"
#include "engine/core/LumoScope.h"
#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/worlds/LumoTextureWorld.h"
#include "engine/raster/Lumo3DMaterial.h"
#include "engine/raster/LumoLMRRasterizer.h"
#include "engine/raster/textured/TexturedMember.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kTextureSide = 256;
constexpr int kPixelsPerFrame = 1'000'000;
constexpr int kSmallArea = 50;
constexpr int kMiddleArea = 2048;
constexpr int kLargeArea = 20000;
constexpr uint32_t kColourBits = 0xFFFFFF;  ///< Of a 32-bit pixel.

struct Shading {
    const char* name;
    bool gouraud;
    float transparency;
};

constexpr Shading kPlain{"plain", false, 0};
constexpr Shading kGouraud{"gouraud", true, 0};
constexpr Shading kGouraudBlend{"gouraud+blend", true, 0.3f};

/// The order in which a frame's triangles are drawn. Each triangle lies nearer than those made before it.
enum class Order { BackToFront, Shuffled, FrontToBack };

using Triangle = std::array<Lumo3DVertex, 3>;

/// Right-angled triangles of one area, at any place and angle, with about a texel to the pixel.
std::vector<Triangle> MakeTriangles(int area, const Shading& shading, Order order) {
    std::mt19937 random(area);
    const auto between = [&](float low, float high) { return std::uniform_real_distribution(low, high)(random); };
    const auto light = [&](float low, float high) {
        return LumoRGBColor{uint16_t(between(low, high)), uint16_t(between(low, high)), uint16_t(between(low, high))};
    };
    const float leg = std::sqrt(2.f * area);

    std::vector<Triangle> triangles(kPixelsPerFrame / area);
    for (size_t i = 0; i < triangles.size(); ++i) {
        const float x = between(leg, kWidth - leg), y = between(leg, kHeight - leg);
        const float u = between(0, 0.2f), v = between(0, 0.2f);
        const float angle = between(0, 2 * std::numbers::pi_v<float>);
        for (int corner = 0; corner < 3; ++corner) {
            const float along = corner == 1 ? leg : 0, across = corner == 2 ? leg : 0;
            Lumo3DVertex& vertex = triangles[i][corner];
            vertex.x = x + along * std::cos(angle) - across * std::sin(angle);
            vertex.y = y + along * std::sin(angle) + across * std::cos(angle);
            vertex.z = 0.99f - 0.98f * (i + between(0, 0.25f)) / triangles.size();
            vertex.u = u + along / kTextureSide;
            vertex.v = v + across / kTextureSide;
            vertex.invW = between(0.5f, 1);
            const LumoRGBColor diffuse = light(0x4000, 0xFFFF), specular = light(0, 0x2000);
            if (shading.gouraud) vertex.diffuse = diffuse, vertex.specular = specular;
        }
    }
    if (order == Order::Shuffled) std::shuffle(triangles.begin(), triangles.end(), random);
    if (order == Order::FrontToBack) std::reverse(triangles.begin(), triangles.end());
    return triangles;
}

/// Smooth colours, so that the neighbouring texel, which the other side's rounding may pick, looks nearly the same.
/// At 8 bits, neighbouring texels are the same entry of the palette or entries one step apart.
uint32_t GetTexel(int x, int y) {
    const auto wave = [](int position, int periods) {
        constexpr float kTurn = 2 * std::numbers::pi_v<float>;
        return static_cast<uint32_t>(std::lround(128 + 96 * std::sin(kTurn * position * periods / kTextureSide)));
    };
    return wave(x, 6) << 16 | wave(y, 2) << 8 | wave(x + y, 2);
}

// The fields of a 16-bit pixel: where the low bit of red, green and blue sits, and how many bits green has.
constexpr int kRgb565[] = {11, 5, 0, 6};
constexpr int kRgb555[] = {10, 5, 0, 5};

// The 8-bit palette: 3 bits of red, 3 of green and 2 of blue, from the top, each in even steps.
constexpr int kStep = 36;      ///< Of red and green, 0 to 252.
constexpr int kBlueStep = 85;  ///< 0 to 255.

uint32_t GetPaletteColour(int index) {
    return static_cast<uint32_t>((index >> 5) * kStep << 16 | (index >> 2 & 7) * kStep << 8 | (index & 3) * kBlueStep);
}

/// A 32-bit colour as a pixel of the format, with the top bits of each channel. At 8 bits it is the index of the
/// nearest entry of the palette.
uint32_t ToPixel(uint32_t colour, TexturedFormat format) {
    if (format == TexturedFormat::Rgb32) return colour & kColourBits;
    if (format == TexturedFormat::Indexed8) {
        const auto nearest = [&](int shift, int step) { return ((colour >> shift & 0xFF) + step / 2) / step; };
        return nearest(16, kStep) << 5 | nearest(8, kStep) << 2 | nearest(0, kBlueStep);
    }
    const int* fields = format == TexturedFormat::Rgb565 ? kRgb565 : kRgb555;
    const uint32_t red = colour >> 16 & 0xFF, green = colour >> 8 & 0xFF, blue = colour & 0xFF;
    return red >> 3 << fields[0] | green >> (8 - fields[3]) << fields[1] | blue >> 3 << fields[2];
}

/// A picture's colours at 32 bits: a 16-bit channel widened by repeating its top bits, an 8-bit pixel the colour of its
/// entry. A pixel drawn black, which can only be at 8 bits, is told from one left clear by `depths`, and shown one
/// level off black.
std::vector<uint32_t> ToColours(const LumoPixelBuffer& picture, TexturedFormat format,
                                std::span<const uint16_t> depths) {
    const auto widen = [](uint32_t value, int bits) {
        value &= (1u << bits) - 1;
        return (value << (8 - bits) | value >> (2 * bits - 8)) & 0xFF;
    };
    std::vector<uint32_t> colours;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t value = picture.GetValue(x, y);
            if (format == TexturedFormat::Indexed8) {
                const bool drawn = depths[static_cast<size_t>(y) * picture.width + x] != UINT16_MAX;
                colours.push_back(std::max(GetPaletteColour(static_cast<int>(value)), drawn ? 1u : 0u));
                continue;
            }
            if (format == TexturedFormat::Rgb32) {
                colours.push_back(value & kColourBits);
                continue;
            }
            const int* fields = format == TexturedFormat::Rgb565 ? kRgb565 : kRgb555;
            colours.push_back(widen(value >> fields[0], 5) << 16 | widen(value >> fields[1], fields[3]) << 8 |
                              widen(value >> fields[2], 5));
        }
    }
    return colours;
}

/// Triangles that share their vertices.
struct Mesh {
    std::vector<Lumo3DVertex> vertices;
    std::vector<std::array<uint32_t, 3>> triangles;  ///< Vertex indices.
};

/// A drawing target and a texture of one format, for the engine.
class EngineStage {
public:
    explicit EngineStage(TexturedFormat format)
        : layout_(LumoUse565, format != TexturedFormat::Rgb555), depth_(8 * BytesPerPixel(format)) {
        if (depth_ == 8) {
            palette_.SetCount(256);
            for (int i = 0; i < 256; ++i) {
                const uint32_t colour = GetPaletteColour(i);
                palette_.SetEntry(LumoRGBColor::FromBytes(colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF), i);
            }
            palette_.BuildInverseTable();
            target_.SetPalette(&palette_);
        }
        target_.Create(kWidth, kHeight, nullptr, std::nullopt, depth_);

        const auto texture = std::make_shared<LumoTextureWorld>();
        texture->SetSize(kTextureSide, kTextureSide, nullptr, std::nullopt, depth_);
        const LumoPixelBuffer texels = texture->GetBuffer();
        for (int y = 0; y < kTextureSide; ++y) {
            for (int x = 0; x < kTextureSide; ++x) {
                const uint32_t texel = ToPixel(GetTexel(x, y), format);
                std::memcpy(texels.GetAddress(x, y), &texel, depth_ / 8);
            }
        }
        material_.SetTexture(texture);
    }

    /// Draws a frame of triangles, each from fresh vertices, since drawing consumes them.
    void DrawFrame(const std::vector<Triangle>& triangles, const Shading& shading) {
        rasterizer_.BeginFrame(target_, 0, 0, kWidth, kHeight);
        for (Triangle fresh : triangles) Draw(fresh, shading);
        rasterizer_.EndFrame();
    }

    void DrawFrame(const Mesh& mesh, const Shading& shading) {
        rasterizer_.BeginFrame(target_, 0, 0, kWidth, kHeight);
        for (const auto& [a, b, c] : mesh.triangles)
            Draw({mesh.vertices[a], mesh.vertices[b], mesh.vertices[c]}, shading);
        rasterizer_.EndFrame();
    }

    void Clear() {
        const LumoPixelBuffer picture = target_.GetBuffer();
        std::memset(picture.pixels, 0, static_cast<size_t>(picture.rowBytes) * picture.height);
    }

    LumoPixelBuffer GetPicture() { return target_.GetBuffer(); }

    /// Of the last frame: a pixel that it drew holds its depth, one that it left holds the cleared entry.
    std::span<const uint16_t> GetDepths() const { return rasterizer_.GetZBuffer(); }

private:
    void Draw(Triangle fresh, const Shading& shading) {
        rasterizer_.DrawElement({&material_, fresh, shading.transparency, shading.gouraud});
    }

    const LumoScopedValue<bool> layout_;
    const int depth_;
    LumoPalette palette_;
    LumoWinPixmapWorld target_;
    Lumo3DMaterial material_;
    LumoLMRRasterizer rasterizer_;
};

struct MesaVertex {
    std::array<float, 4> position;  ///< In clip space.
    std::array<float, 2> texture;
    std::array<uint8_t, 4> diffuse;
    std::array<uint8_t, 4> specular;
};

MesaVertex ToMesa(const Lumo3DVertex& v, float transparency) {
    const float w = 1 / v.invW;
    return {{(2 * v.x / kWidth - 1) * w, (2 * v.y / kHeight - 1) * w, (2 * v.z - 1) * w, w},
            {v.u, v.v},
            {v.diffuse.Red(), v.diffuse.Green(), v.diffuse.Blue(), uint8_t(255 * (1 - transparency))},
            {v.specular.Red(), v.specular.Green(), v.specular.Blue(), 0}};
}

/// llvmpipe on one thread, drawing into a 32-bit frame whose rows are the engine's, since Mesa's y points up and the
/// vertices' y is turned round with it.
class MesaStage {
public:
    MesaStage() : frame_(kWidth * kHeight), context_(nullptr, OSMesaDestroyContext) {
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        setenv("LP_NUM_THREADS", "0", 1);
        context_.reset(OSMesaCreateContextExt(OSMESA_BGRA, 16, 0, 0, nullptr));
        if (!context_ || !OSMesaMakeCurrent(context_.get(), frame_.data(), GL_UNSIGNED_BYTE, kWidth, kHeight) ||
            !std::string_view(reinterpret_cast<const char*>(glGetString(GL_RENDERER))).starts_with("llvmpipe"))
            context_.reset();
    }

    bool IsReady() const { return context_ != nullptr; }

    /// With the nearest texel, lit as the engine lights it: by the diffuse colour and the specular one added. The
    /// texels are the colours of the engine's texture of `format`.
    void SetUp(std::vector<MesaVertex> vertices, const Shading& shading,
               TexturedFormat format = TexturedFormat::Rgb32) {
        vertices_ = std::move(vertices);
        const auto colourAt = [format](int x, int y) {
            const uint32_t texel = GetTexel(x, y);
            if (format != TexturedFormat::Indexed8) return texel;
            return GetPaletteColour(static_cast<int>(ToPixel(texel, format)));
        };
        std::vector<uint32_t> texels;
        for (int y = 0; y < kTextureSide; ++y)
            for (int x = 0; x < kTextureSide; ++x) texels.push_back(colourAt(x, y) | 0xFF000000);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSide, kTextureSide, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, shading.gouraud ? GL_MODULATE : GL_REPLACE);
        glEnable(GL_TEXTURE_2D);

        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(4, GL_FLOAT, sizeof(MesaVertex), &vertices_[0].position);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, sizeof(MesaVertex), &vertices_[0].texture);
        if (shading.gouraud) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(MesaVertex), &vertices_[0].diffuse);
            glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
            glSecondaryColorPointer(3, GL_UNSIGNED_BYTE, sizeof(MesaVertex), &vertices_[0].specular);
            glEnable(GL_COLOR_SUM);
        }

        glDisable(GL_DITHER);
        glEnable(GL_DEPTH_TEST);
        if (shading.transparency > 0) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        glClear(GL_COLOR_BUFFER_BIT);
    }

    /// Draws a frame with what `draw` hands the pipeline, and waits for its last pixel.
    template <class Draw>
    void DrawFrame(Draw draw) {
        glClear(GL_DEPTH_BUFFER_BIT);
        draw();
        glFinish();
    }

    /// The colour of each pixel, without the alpha that llvmpipe writes.
    std::vector<uint32_t> GetColours() const {
        std::vector<uint32_t> colours(frame_);
        for (uint32_t& colour : colours) colour &= kColourBits;
        return colours;
    }

private:
    std::vector<uint32_t> frame_;
    std::vector<MesaVertex> vertices_;  ///< Which the pipeline reads from where they are.
    std::unique_ptr<osmesa_context, decltype(&OSMesaDestroyContext)> context_;
};

// The mesh: a torus of shared vertices, lit from the upper left, tilted toward the eye and so near that it overhangs
// the screen's sides and bottom. No vertex lies behind the eye, so both sides clip at the screen's edges alone.
constexpr int kRingSegments = 64;  ///< Around the hole.
constexpr int kTubeSegments = 32;  ///< Around the tube.
constexpr float kRingRadius = 1.0f;
constexpr float kTubeRadius = 0.4f;
constexpr float kTilt = -0.9f;        ///< Radians about the horizontal axis.
constexpr float kDistance = 2.5f;     ///< From the eye to the torus's centre.
constexpr float kFocalLength = 520;   ///< In pixels.
constexpr float kLowered = 40;        ///< How far the centre lies below the screen's, in pixels.
constexpr float kNear = 1, kFar = 5;  ///< The depths that z maps to 0 and 1.
constexpr float kAmbient = 0.25f;

const Mesh& GetMesh() {
    static const Mesh mesh = [] {
        constexpr float kTurn = 2 * std::numbers::pi_v<float>;
        const float lightLength = std::sqrt(1.f + 1.f + 1.f);
        const std::array<float, 3> light{-1 / lightLength, -1 / lightLength, -1 / lightLength};
        Mesh built;
        // The seam's vertices come twice, with the texture's two ends.
        for (int ring = 0; ring <= kRingSegments; ++ring) {
            for (int tube = 0; tube <= kTubeSegments; ++tube) {
                const float a = kTurn * ring / kRingSegments, b = kTurn * tube / kTubeSegments;
                const std::array<float, 3> normal{std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)};
                const float spread = kRingRadius + kTubeRadius * std::cos(b);
                const std::array<float, 3> point{spread * std::cos(a), spread * std::sin(a), kTubeRadius * std::sin(b)};
                // Tilted about x, with y down the screen and depth away from the eye.
                const auto tilt = [](const std::array<float, 3>& p) {
                    return std::array<float, 3>{p[0], p[1] * std::cos(kTilt) - p[2] * std::sin(kTilt),
                                                p[1] * std::sin(kTilt) + p[2] * std::cos(kTilt)};
                };
                const std::array<float, 3> seen = tilt(point), facing = tilt(normal);
                const float w = kDistance + seen[2];
                const float lit = std::max(0.f, facing[0] * light[0] + facing[1] * light[1] + facing[2] * light[2]);
                const auto level = static_cast<uint8_t>(std::lround(255 * (kAmbient + (1 - kAmbient) * lit)));

                Lumo3DVertex& vertex = built.vertices.emplace_back();
                vertex.x = kWidth / 2.f + kFocalLength * seen[0] / w;
                vertex.y = kHeight / 2.f + kLowered + kFocalLength * seen[1] / w;
                vertex.z = (1 / kNear - 1 / w) / (1 / kNear - 1 / kFar);
                vertex.invW = 1 / w;
                vertex.u = float(ring) / kRingSegments;
                vertex.v = float(tube) / kTubeSegments;
                vertex.diffuse = LumoRGBColor::FromBytes(level, level, level);
            }
        }
        constexpr uint32_t kRow = kTubeSegments + 1;
        for (uint32_t ring = 0; ring < kRingSegments; ++ring) {
            for (uint32_t tube = 0; tube < kTubeSegments; ++tube) {
                const uint32_t corner = ring * kRow + tube;
                built.triangles.push_back({corner, corner + kRow, corner + 1});
                built.triangles.push_back({corner + 1, corner + kRow, corner + kRow + 1});
            }
        }
        return built;
    }();
    return mesh;
}

/// What llvmpipe is handed for a scene, and what then draws a frame of it.
using MesaScene = std::function<std::function<void()>(MesaStage&)>;

MesaScene GetTrianglesForMesa(int area, const Shading& shading, Order order,
                              TexturedFormat format = TexturedFormat::Rgb32) {
    return [=](MesaStage& stage) -> std::function<void()> {
        std::vector<MesaVertex> vertices;
        for (const Triangle& triangle : MakeTriangles(area, shading, order))
            for (const Lumo3DVertex& vertex : triangle) vertices.push_back(ToMesa(vertex, shading.transparency));
        const auto count = static_cast<GLsizei>(vertices.size());
        stage.SetUp(std::move(vertices), shading, format);
        return [count] { glDrawArrays(GL_TRIANGLES, 0, count); };
    };
}

/// The mesh's vertices, and the indices of its triangles.
std::function<void()> SetUpMeshForMesa(MesaStage& stage) {
    const Mesh& mesh = GetMesh();
    std::vector<MesaVertex> vertices;
    for (const Lumo3DVertex& vertex : mesh.vertices) vertices.push_back(ToMesa(vertex, 0));
    stage.SetUp(std::move(vertices), kGouraud);
    return [&mesh] {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(3 * mesh.triangles.size()), GL_UNSIGNED_INT,
                       mesh.triangles.data());
    };
}

void DrawWithMesa(benchmark::State& state, const MesaScene& scene) {
    MesaStage stage;
    if (!stage.IsReady()) return state.SkipWithError("llvmpipe is not available");
    const std::function<void()> draw = scene(stage);
    stage.DrawFrame(draw);  // Compiles the shaders.
    for (auto _ : state) stage.DrawFrame(draw);
}

/// llvmpipe's picture of a scene on a cleared frame, made once for each name. Empty without llvmpipe.
const std::vector<uint32_t>& GetMesaPicture(const std::string& name, const MesaScene& scene) {
    static std::map<std::string, std::vector<uint32_t>> pictures;
    const auto [entry, isNew] = pictures.try_emplace(name);
    if (!isNew) return entry->second;
    if (MesaStage stage; stage.IsReady()) {
        stage.DrawFrame(scene(stage));
        entry->second = stage.GetColours();
    }
    return entry->second;
}

// Where the engine and llvmpipe may part. Either may pick the texel beside the other's, which the smooth texture makes
// a near colour, and light or blend it a little differently. At an edge, of a triangle or of the picture, one may cover
// a pixel that the other leaves to what lies behind.
/// Levels of red, green and blue by which a colour of the engine's may lie from llvmpipe's.
using Tolerance = std::array<int, 3>;
constexpr Tolerance Evenly(int levels) { return {levels, levels, levels}; }
constexpr Tolerance kColourTolerance = Evenly(32);
/// At 16 bits the texel, the light and their product are each cut to 5 or 6 bits.
constexpr Tolerance kColourTolerance16 = Evenly(48);
/// An unlit 8-bit texel is drawn as it is, its entry's colour, which is llvmpipe's texel too; but the neighbouring
/// texel, which either side's rounding may pick, may be the next entry, a step of the palette away.
constexpr Tolerance kUnlitTolerance8 = {kStep, kStep, kBlueStep};
// A lit 8-bit texel is lit as at 16 bits, 5 bits to the channel, and the lit colour goes to the entry of its cell in
// the palette's cube of 16 levels to the channel: an entry whose channel farthest from the cell's lies nearest. The
// entries lie 5 levels of the cube apart in blue, so a cell may lie 2 from the nearest, and then red and green may lie
// 2 away too, where their entries lie 2 or 3 apart. So a lit red of 23, widened to 189, in cell 11, may go to an entry
// of red 9 in the cube, 144; and a blue of 5, widened to 41, to one of blue 0. Over every colour, at most 45 levels of
// red or green and 41 of blue lie between a lit colour and its entry.
constexpr Tolerance kPaletteCoarseness = {45, 45, 41};
/// Beyond the 16-bit rows' allowance, by the palette's coarseness; and where a colour is blended, by level 4 of 15 at
/// the rows' transparency, over one that was itself cut to the palette, by 4/15 of that one's difference from
/// llvmpipe's too: over as many layers as a frame piles up, e = lit + 4e / 15, so e = 15 lit / 11.
template <bool blended>
constexpr Tolerance kLitTolerance8 = [] {
    Tolerance lit{};
    for (size_t channel = 0; channel < lit.size(); ++channel) {
        lit[channel] = kColourTolerance16[channel] + kPaletteCoarseness[channel];
        if (blended) lit[channel] = (15 * lit[channel] + 10) / 11;
    }
    return lit;
}();
/// Neighbours inside a triangle are at most about 15 levels apart, and those on either side of its edge mostly more.
constexpr int kEdgeStep = 16;
constexpr int kNearEdge = 2;  ///< Pixels. At the screen's side an edge may pass just beyond it.

/// Whether two pixels show different things: one covered and the other not, or a channel more than `tolerance` apart.
bool AreUnlike(uint32_t one, uint32_t other, const Tolerance& tolerance) {
    if ((one == 0) != (other == 0)) return true;
    for (size_t channel = 0; channel < tolerance.size(); ++channel) {
        const int shift = 16 - 8 * static_cast<int>(channel);
        if (std::abs(int(one >> shift & 0xFF) - int(other >> shift & 0xFF)) > tolerance[channel]) return true;
    }
    return false;
}

/// Says how the engine's picture differs from llvmpipe's, if it does beyond `tolerance`: in a pixel away from every
/// edge of llvmpipe's picture, or in more than `mostUnlike` of the pixels that either covers.
std::optional<std::string> ComparePictures(std::span<const uint32_t> engine, std::span<const uint32_t> mesa,
                                           const Tolerance& tolerance, double mostUnlike) {
    std::vector<bool> isEdge(mesa.size());
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int at = y * kWidth + x;
            for (const int next : {x + 1 < kWidth ? at + 1 : at, y + 1 < kHeight ? at + kWidth : at})
                if (AreUnlike(mesa[at], mesa[next], Evenly(kEdgeStep))) isEdge[at] = isEdge[next] = true;
        }
    }
    const auto isNearEdge = [&](int x, int y) {
        for (int dy = std::max(y - kNearEdge, 0); dy <= std::min(y + kNearEdge, kHeight - 1); ++dy)
            for (int dx = std::max(x - kNearEdge, 0); dx <= std::min(x + kNearEdge, kWidth - 1); ++dx)
                if (isEdge[dy * kWidth + dx]) return true;
        return false;
    };

    int covered = 0, unlike = 0, strays = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t own = engine[y * kWidth + x], other = mesa[y * kWidth + x];
            covered += own != 0 || other != 0 ? 1 : 0;
            if (!AreUnlike(own, other, tolerance)) continue;
            ++unlike;
            if (!isNearEdge(x, y)) ++strays;
        }
    }
    const auto of = [](int part, int whole) { return std::to_string(part) + " of " + std::to_string(whole); };
    if (covered < kWidth * kHeight / 3) return "llvmpipe covers too little of the screen";
    if (strays > 0) return std::to_string(strays) + " pixels away from the edges differ";
    if (unlike > mostUnlike * covered) return of(unlike, covered) + " pixels differ";
    return std::nullopt;
}

/// The share of the pixels that may differ, almost all along the edges of triangles, of which small ones have many.
double GetMostUnlike(int area) {
    if (area == kSmallArea) return 0.25;
    return area == kMiddleArea ? 0.06 : 0.03;
}
constexpr double kMeshMostUnlike = 0.01;

Tolerance GetTolerance(TexturedFormat format, const Shading& shading) {
    if (format == TexturedFormat::Rgb32) return kColourTolerance;
    if (format != TexturedFormat::Indexed8) return kColourTolerance16;
    if (!shading.gouraud) return kUnlitTolerance8;
    return shading.transparency > 0 ? kLitTolerance8<true> : kLitTolerance8<false>;
}

/// Times the engine's frames, then draws one more on a cleared target, which must be llvmpipe's picture of the scene.
template <class DrawFrame>
void DrawWithEngine(benchmark::State& state, TexturedFormat format, DrawFrame drawFrame, const std::string& name,
                    const MesaScene& scene, const Tolerance& tolerance, double mostUnlike) {
    EngineStage stage(format);
    drawFrame(stage);
    for (auto _ : state) drawFrame(stage);
    // Blending shows what the frames before left, of which llvmpipe's picture has none.
    stage.Clear();
    drawFrame(stage);

    const std::vector<uint32_t>& picture = GetMesaPicture(name, scene);
    if (picture.empty()) return state.SkipWithError("llvmpipe is not available");
    if (const std::optional<std::string> fault =
            ComparePictures(ToColours(stage.GetPicture(), format, stage.GetDepths()), picture, tolerance, mostUnlike))
        state.SkipWithError(("the picture is not llvmpipe's: " + *fault).c_str());
}

/// What a healthy build holds beside llvmpipe on the processor of docs/performance.md: 10% under the least that the
/// formats of one family reached there in runs beside other work, counting apart the rounds in which a neighbour on
/// the core slowed both sides, rounded down to a twentieth.
struct Floors {
    std::string_view work;  ///< As in the case's name.
    double deep;            ///< At 16 and 32 bits.
    double indexed;         ///< At 8 bits.
    double heldDeep;        ///< Held to 128-bit vectors.
    double heldIndexed;
};

constexpr Floors kFloors[] = {
    {"plain/50", 2.05, 2.15, 1.80, 1.95},
    {"plain/2048", 3.05, 2.95, 2.25, 2.45},
    {"plain/20000", 3.25, 3.25, 2.35, 2.55},
    {"gouraud/50", 1.95, 1.85, 1.60, 1.60},
    {"gouraud/2048", 2.75, 2.40, 2.00, 1.75},
    {"gouraud/20000", 2.85, 2.45, 2.15, 1.70},
    {"gouraud+blend/50", 1.95, 1.95, 1.60, 1.60},
    {"gouraud+blend/2048", 2.80, 2.30, 1.90, 1.70},
    {"gouraud+blend/20000", 2.95, 2.30, 2.00, 1.75},
    {"plain/50/shuffled", 1.75, 0, 0, 0},
    {"plain/50/front to back", 1.75, 0, 0, 0},
    {"plain/2048/shuffled", 3.00, 0, 0, 0},
    {"plain/2048/front to back", 3.30, 0, 0, 0},
    {"gouraud/50/shuffled", 1.70, 0, 0, 0},
    {"gouraud/50/front to back", 1.60, 0, 0, 0},
    {"gouraud/2048/shuffled", 2.75, 0, 0, 0},
    {"gouraud/2048/front to back", 3.00, 0, 0, 0},
    {"mesh", 2.35, 0, 1.85, 0},
};

/// The share of those floors that holds on any other processor. llvmpipe's speed beside the engine's differs from one
/// processor to another, and of the other one measured, a Xeon with AVX-512 under the load of other work, it is only
/// known that the engine reached 53% of these beside it, and held to 128-bit vectors 50%; less 15% for a heavier load.
constexpr double kElsewhere = 0.4;

double GetFloor(double measured) { return bench::IsMeasuredProcessor() ? measured : measured * kElsewhere; }

/// Held to 128-bit vectors, as on a processor without AVX2, every row has one goal.
constexpr double kHeldGoal = 2.0;

/// The bars of a row, and those of its held pair if it has one.
std::pair<bench::Bar, bench::Bar> GetBars(std::string_view work, TexturedFormat format, const Shading& shading,
                                          int area, Order order) {
    const Floors& floors = *std::ranges::find(kFloors, work, &Floors::work);
    const bool indexed = format == TexturedFormat::Indexed8;
    double goal = order == Order::BackToFront ? 2.0 : 2.5;
    // Small triangles are mostly set-up.
    if (area == kSmallArea) goal = 3.0;
    // An 8-bit target lights its texels through its palette.
    if (indexed) goal = shading.gouraud ? 3.0 : 1.0;
    const bench::Bar held{GetFloor(indexed ? floors.heldIndexed : floors.heldDeep), kHeldGoal};
    return {{GetFloor(indexed ? floors.indexed : floors.deep), goal},
            order == Order::BackToFront ? held : bench::Bar{}};
}

const bench::Suite kTriangles([] {
    using enum TexturedFormat;
    static constexpr Shading kShadings[] = {kPlain, kGouraud, kGouraudBlend};
    static constexpr std::pair<const char*, TexturedFormat> kFormats[] = {
        {"32", Rgb32}, {"565", Rgb565}, {"555", Rgb555}, {"8", Indexed8}};
    static constexpr std::pair<const char*, Order> kOtherOrders[] = {{"/shuffled", Order::Shuffled},
                                                                     {"/front to back", Order::FrontToBack}};
    // llvmpipe reads its vector width once, when the process first draws; bench.sh holds it in a process of its own.
    const char* width = std::getenv("LP_NATIVE_VECTOR_WIDTH");
    const std::string peer = width ? "llvmpipe@" + std::string(width) : "llvmpipe";

    const auto compare = [&](const std::string& format, TexturedFormat pixels, const Shading& shading, int area,
                             const std::string& orderName, Order order) {
        const std::string work = std::string(shading.name) + "/" + std::to_string(area) + orderName;
        const auto [bar, held] = GetBars(work, pixels, shading, area, order);
        const MesaScene scene = GetTrianglesForMesa(area, shading, order);
        // At 8 bits llvmpipe's picture is drawn with the colours of the engine's texels.
        const bool indexed = pixels == Indexed8;
        const MesaScene picture = indexed ? GetTrianglesForMesa(area, shading, order, pixels) : scene;
        const std::string pictureName = indexed ? format + "/" + work : work;
        const auto drawWithEngine = [=](benchmark::State& state) {
            const std::vector<Triangle> triangles = MakeTriangles(area, shading, order);
            const auto drawFrame = [&](EngineStage& stage) { stage.DrawFrame(triangles, shading); };
            DrawWithEngine(state, pixels, drawFrame, pictureName, picture, GetTolerance(pixels, shading),
                           GetMostUnlike(area));
        };
        bench::Compare("triangles/" + format + "/" + work, drawWithEngine,
                       {{peer + "/" + work, [=](benchmark::State& state) { DrawWithMesa(state, scene); }, bar, held}});
    };
    for (const auto& [name, format] : kFormats)
        for (const Shading& shading : kShadings)
            for (const int area : {kSmallArea, kMiddleArea, kLargeArea})
                compare(name, format, shading, area, "", Order::BackToFront);
    // Where pixels are hidden, at the sizes where set-up and pixels bound the speed, at 16 and 32 bits.
    for (const auto& [name, format] : std::span(kFormats).first(2))
        for (const Shading& shading : {kPlain, kGouraud})
            for (const int area : {kSmallArea, kMiddleArea})
                for (const auto& [orderName, order] : kOtherOrders)
                    compare(name, format, shading, area, orderName, order);

    // Its triangles are small, so it shares the goal of the smallest above.
    const Floors& mesh = *std::ranges::find(kFloors, "mesh", &Floors::work);
    const auto drawMesh = [](benchmark::State& state) {
        const auto drawFrame = [](EngineStage& stage) { stage.DrawFrame(GetMesh(), kGouraud); };
        DrawWithEngine(state, Rgb32, drawFrame, "mesh", SetUpMeshForMesa, kColourTolerance, kMeshMostUnlike);
    };
    bench::Compare("triangles/32/mesh", drawMesh,
                   {{peer + "/mesh",
                     [](benchmark::State& state) { DrawWithMesa(state, SetUpMeshForMesa); },
                     {GetFloor(mesh.deep), 3.0},
                     {GetFloor(mesh.heldDeep), kHeldGoal}}});
});

}  // namespace
