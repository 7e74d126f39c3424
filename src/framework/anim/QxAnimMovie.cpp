/*
 * Decodes a movie's frames on demand into one 8-bit canvas and, on a screen of 16 or 32 bits,
 * converts them into a second canvas, which is the one shown. GotoSmackerFrame is the path for
 * each image: decode, clear what lies outside an old-format image, mark the element, convert. An
 * empty imageSizes_ is what tells the new format from the old, so ReadImageSizes has to run before
 * the first image is shown.
 */
#include "framework/anim/QxAnimMovie.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/graphics/worlds/LumoCanvas.h"
#include "engine/graphics/worlds/LumoWorldLock.h"
#include "engine/scene/LumoElement.h"
#include "engine/stream/LumoStream.h"
#include "framework/anim/QxFrameBuffer.h"
#include "framework/data/QxPixmapWorld.h"
#include "framework/scene/QxNode.h"
#include "platform/drawing/PixelFormat.h"
#include "platform/video/Movie.h"

namespace {

void ClearOutside(const LumoPixelBuffer& frame, LumoSize image) {
    for (int y = 0; y < frame.height; ++y) {
        // With a 100 by 80 frame and a 60 by 50 image, rows 0 to 49 keep 60 pixels and have 40
        // cleared, and rows 50 to 79 are cleared whole. The clamp keeps a stored width that is
        // negative or wider than the frame inside the row.
        const int kept = y < image.height ? std::clamp(image.width, 0, frame.width) : 0;
        std::fill(frame.GetRow(y) + kept, frame.GetRow(y) + frame.width, QxAnimMovie::kKeyIndex);
    }
}

template <class Pixel>
void Expand(const LumoPixelBuffer& frame, std::span<const platform::Color> colors, platform::PixelFormat format,
            const LumoPixelBuffer& display) {
    std::array<Pixel, LumoPalette::kMaxEntries> pixels{};
    std::ranges::transform(colors, pixels.begin(), [&](platform::Color color) { return PackColor(format, color); });
    for (int y = 0; y < frame.height; ++y) {
        const uint8_t* from = frame.GetRow(y);
        uint8_t* to = display.GetRow(y);
        for (int x = 0; x < frame.width; ++x) std::memcpy(to + x * sizeof(Pixel), &pixels[from[x]], sizeof(Pixel));
    }
}

}  // namespace

// Members are initialised in the order of their declaration, so frameCanvas_ gets its size from
// the movie before the movie is moved away.
QxAnimMovie::QxAnimMovie(std::unique_ptr<platform::Movie> movie)
    : frameCanvas_(QxCreateFrameCanvas(movie->Width(), movie->Height(), true)), movie_(std::move(movie)) {
    const LumoPixelLock frame(*frameCanvas_->GetWorld());
    ClearOutside(frame.GetBuffer(), {});
    // The movie goes on writing here after this lock has ended, which relies on the canvas's
    // pixels staying where they are.
    movie_->SetBuffer(QxAsMovieBuffer(frame.GetBuffer()));

    if (const int depth = GetScreenDevice().GetDepth(); depth == 16 || depth == 32) {
        displayCanvas_ = std::make_unique<LumoCanvas>();
        displayCanvas_->SetWorld(std::make_unique<QxPixmapWorld>());
        displayCanvas_->CreatePixels(movie_->Width(), movie_->Height(), nullptr, kQxFrameKeyColor, depth);
        ConvertForDisplay();
    }
}

QxAnimMovie::~QxAnimMovie() = default;

void QxAnimMovie::ReadImageSizes(LumoStream* stream, size_t count) {
    imageSizes_.resize(count);
    if (!stream) return;
    for (LumoSize& size : imageSizes_) {
        size = {stream->ReadShort(), stream->ReadShort()};
        stream->ReadUShort();
    }
}

uint64_t QxAnimMovie::GetMemorySize() const {
    // Not asked of the canvases: a surface does not count its pixels.
    const uint64_t bytesPerPixel = 1 + (displayCanvas_ ? displayCanvas_->GetWorld()->GetDepth() / 8 : 0);
    // On a 32-bit screen a pixel costs 1 + 4 bytes, so 640 by 480 adds 1,536,000 to the movie's
    // own memory.
    return movie_->MemorySize() + bytesPerPixel * movie_->Width() * movie_->Height();
}

void QxAnimMovie::GotoSmackerFrame(int32_t image, LumoElement& element) {
    const LumoPixelLock frame(*frameCanvas_->GetWorld());
    movie_->GoToFrame(image - 1);
    movie_->DecodeFrame();
    if (imageSizes_.empty()) {
        QxRepaintChanges(element, movie_->ChangedRects());
    } else {
        // This has to follow the decoding, which may write outside the image. The decoder's
        // changed areas do not account for what is cleared here, so the whole element is
        // repainted.
        ClearOutside(frame.GetBuffer(), imageSizes_[image - 1]);
        element.MarkChanged();
    }
    if (displayCanvas_) ConvertForDisplay();
}

void QxAnimMovie::ConvertForDisplay() {
    const LumoPalette* palette = QxNode::GetCurrentPalette();
    // Without a scene palette there are no colours to convert with, and the display canvas keeps
    // what it holds.
    if (!palette) return;
    LumoGfxWorld& world = *displayCanvas_->GetWorld();
    const LumoPixelLock frame(*frameCanvas_->GetWorld(), LumoPixelAccess::ReadOnly);
    const LumoPixelLock display(world);
    using enum platform::PixelFormat;
    if (world.GetDepth() == 32)
        Expand<uint32_t>(frame.GetBuffer(), palette->GetColorTable(), Rgb32, display.GetBuffer());
    else
        Expand<uint16_t>(frame.GetBuffer(), palette->GetColorTable(), world.Is565() ? Rgb565 : Rgb555,
                         display.GetBuffer());
}
