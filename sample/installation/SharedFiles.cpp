/*
 * Turns generated sounds into wave resources and a font drawn by the system into a picture, then
 * saves them as three data files. Three sounds and the font go to the hard disk folder, the music
 * to the disc folder. A sound is encoded and then wrapped with one and the same format, and the
 * two steps must keep agreeing on it.
 */
#include <algorithm>

#include "platform/drawing/DeviceContext.h"
#include "sample/art/Sounds.h"
#include "sample/installation/Installation.h"
#include "sample/writers/DataFileWriter.h"
#include "sample/writers/WaveWriter.h"

namespace sample {
namespace {

Bytes Wave(const Levels& levels) {
    constexpr platform::WaveFormat kFormat{.sampleRate = kSampleRate};
    return WriteWave(kFormat, EncodeSamples(kFormat, levels));
}

/// At half the rate and in 8 bits, which the framework doubles as it loads.
Bytes SmallWave(const Levels& levels) {
    constexpr platform::WaveFormat kFormat{.sampleRate = kSampleRate / 2, .bitsPerSample = 8};
    Levels halved(levels.size() / 2);
    // Averaging neighbours gives one level for two, and an odd last level is dropped, so five
    // levels become two.
    for (size_t i = 0; i < halved.size(); ++i) halved[i] = (levels[2 * i] + levels[2 * i + 1]) / 2;
    return WriteWave(kFormat, EncodeSamples(kFormat, halved));
}

/// A column of cells, one for each character from 31 on, white on black: the two colours that every scene has.
Picture DebugFont() {
    constexpr int kCellWidth = 12, kCellHeight = 18, kFirst = 31, kGlyphs = 256 - kFirst;
    constexpr uint8_t kBlackIndex = 0, kWhiteIndex = 255, kMidGrey = 128;
    platform::Bitmap cell;
    if (const std::error_code error = cell.Allocate(kCellWidth, kCellHeight, platform::PixelFormat::Rgb32))
        throw std::system_error(error);
    platform::DeviceContext context(cell);

    Picture font(kCellWidth, kCellHeight * kGlyphs, kBlackIndex);
    // Cell 0, for character 31, stays black; glyph 1 is the space, character 32.
    for (int glyph = 1; glyph < kGlyphs; ++glyph) {
        cell.Fill(cell.GetBounds(), 0xFFFFFF);
        context.DrawText({0, 0}, std::string(1, static_cast<char>(kFirst + glyph)));
        // The cell was filled with white, so a pixel darker than half belongs to a letter and
        // turns white in the font.
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x)
                if (context.GetPixel({x, y})->green < kMidGrey) font.At(x, glyph * kCellHeight + y) = kWhiteIndex;
    }
    return font.WithKey(kBlackIndex);
}

}  // namespace

void WriteSharedFiles(const Folders& folders) {
    DataFileWriter()
        .AddSound("bell", Wave(RingBell()))
        .AddSound("whinny", Wave(Whinny()))
        .AddSound("cluck", SmallWave(Cluck()))
        .Save((folders.hd / "commonhd.lmr").native());
    DataFileWriter().AddSound("yard music", Wave(PlayYardMusic())).Save((folders.cd / "common.lmr").native());
    DataFileWriter().AddCanvas("Lucida_Console_10", DebugFont()).Save((folders.hd / "debug.lmr").native());
}

}  // namespace sample
