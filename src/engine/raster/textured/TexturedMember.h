#pragma once

#include <string>

/// The pixels of a target and of the textures drawn into it.
enum class TexturedFormat { Indexed8, Rgb565, Rgb555, Rgb32 };
enum class TexturedTransparency { Opaque, Half, Blend };
enum class TexturedLighting { Flat, FlatSpec, FlatDiff, FlatDiffSpec, Gouraud };

/// The bits of a colour channel while it is lit and mixed. 5-6-5 pixels give up the lowest bit of their green.
constexpr int ChannelBits(TexturedFormat format) { return format == TexturedFormat::Rgb32 ? 8 : 5; }

constexpr int BytesPerPixel(TexturedFormat format) {
    return format == TexturedFormat::Indexed8 ? 1 : format == TexturedFormat::Rgb32 ? 4 : 2;
}

/// One of the 480 ways to draw a textured fan. The members are numbered by their fields, the last varying fastest.
struct TexturedMember {
    static constexpr int kPerFormat = 2 * 2 * 3 * 2 * 5;
    static constexpr int kCount = 4 * kPerFormat;

    TexturedFormat format = TexturedFormat::Indexed8;
    bool zBuffer = true;  ///< The z-buffered members come first.
    bool key = false;
    TexturedTransparency transparency = TexturedTransparency::Opaque;
    bool fog = false;
    TexturedLighting lighting = TexturedLighting::Flat;

    static constexpr TexturedMember FromIndex(int index) {
        const auto next = [&index](int choices) {
            const int choice = index % choices;
            index /= choices;
            return choice;
        };
        TexturedMember member;
        member.lighting = static_cast<TexturedLighting>(next(5));
        member.fog = next(2) != 0;
        member.transparency = static_cast<TexturedTransparency>(next(3));
        member.key = next(2) != 0;
        member.zBuffer = next(2) == 0;
        member.format = static_cast<TexturedFormat>(index);
        return member;
    }

    constexpr int GetIndex() const {
        int index = static_cast<int>(format);
        index = index * 2 + (zBuffer ? 0 : 1);
        index = index * 2 + (key ? 1 : 0);
        index = index * 3 + static_cast<int>(transparency);
        index = index * 2 + (fog ? 1 : 0);
        return index * 5 + static_cast<int>(lighting);
    }

    constexpr bool operator==(const TexturedMember&) const = default;

    /// As in "8ZOpaqueFlat" and "565NoZKeyHalfFogGouraud".
    std::string GetName() const;
};
