#pragma once

#include <vector>

namespace platform {

enum class Device3DKind { Hardware, Mmx, RgbEmulation, Ramp };

enum class ColorModel { None, Mono, Rgb };

/// What a 3-D device can do with triangles, either in hardware or by emulation.
struct Capabilities3D {
    ColorModel colorModel = ColorModel::None;  ///< `None`: this half of the device does not exist.
    bool sourceBlendInverseAlpha = false;
    bool destinationBlendAlpha = false;
    bool dithering = false;
    bool antialiasing = false;
    bool textureTransparency = false;
    bool textureFiltering = false;
    bool textureModulation = false;
    bool powerOfTwoTextures = false;
    bool flatFog = false;
    bool gouraudMono = false;
    bool gouraudRgb = false;
    std::vector<int> zBufferDepths;
};

struct Device3DDescription {
    Device3DKind kind = Device3DKind::Hardware;
    Capabilities3D hardware;
    Capabilities3D emulation;
};

enum class CullMode { None, CounterClockwise };
enum class BlendFactor { Zero, One, SourceAlpha, InverseSourceAlpha };

struct RenderStates {
    CullMode cullMode = CullMode::CounterClockwise;
    BlendFactor sourceBlend = BlendFactor::One;
    BlendFactor destinationBlend = BlendFactor::Zero;
    bool specular = false;
    bool perspectiveTextures = false;
    bool colorKeying = false;
    bool zTest = false;
    bool zWrite = false;
};

/// A 3-D device opened on a surface: what it can do and how it is set up. It draws nothing, and the layer's own driver
/// lists none, so one exists only where a `DisplayDriver` has been given a description.
struct Device3D {
    Device3DDescription description;
    RenderStates states;
};

}  // namespace platform
