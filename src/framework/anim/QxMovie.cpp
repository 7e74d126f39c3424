/*
 * Plays a movie file as a canvas element: Open builds the canvases, opens the movie and shows the
 * first frame, and SpendTime then brings the next one whenever it is due. A frame is decoded
 * straight into frameCanvas_, or into halfPixels_ when the size is doubled, and copied on to
 * keyedCanvas_ if there is one. A null movie_ means that nothing is playing, which SpendTime,
 * UpdateFrame and NextFrame test first. The end of the movie is reported to the current scene,
 * which may destroy this object during that call.
 */
#include "framework/anim/QxMovie.h"

#include <algorithm>
#include <array>

#include "engine/core/LumoLog.h"
#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/graphics/worlds/LumoCanvas.h"
#include "engine/graphics/worlds/LumoWorldLock.h"
#include "engine/scene/LumoWorld.h"
#include "framework/anim/QxFrameBuffer.h"
#include "framework/application/QxApplication.h"
#include "framework/data/QxPixmapWorld.h"
#include "framework/scene/QxNode.h"
#include "platform/system/File.h"
#include "platform/video/Movie.h"

QxMovie::QxMovie(QxNode& scene) : application_(scene.GetApplication()), palette_(std::make_unique<LumoPalette>()) {
    palette_->SetPrivate(true);
}

QxMovie::~QxMovie() { Close(); }

void QxMovie::Close() {
    // The movie goes first because it holds a pointer into frameCanvas_ or halfPixels_, and the
    // element lets go of its canvas before the canvases are destroyed.
    movie_.reset();
    SetCanvas(nullptr);
    keyedCanvas_.reset();
    frameCanvas_.reset();
}

std::optional<LumoSize> QxMovie::ReadSmackerHeader(std::string_view path) {
    std::array<uint8_t, platform::MovieHeader::kSize> bytes;
    platform::File file;
    if (file.Open(path) || file.Read(std::as_writable_bytes(std::span(bytes)))) return std::nullopt;

    const std::string signature(bytes.begin(), bytes.begin() + 4);
    // The first generation of the format is known, but has no size to be found here.
    if (signature == "SMKa" || signature == "SMKb") return LumoSize{};
    const auto header = signature == "SMK2" ? platform::MovieHeader::Parse(bytes) : std::nullopt;
    if (!header) return std::nullopt;
    return LumoSize{header->width, header->ShownHeight()};
}

bool QxMovie::Open(std::string_view name, const QxMovieOptions& options) {
    Close();
    name_ = name;
    scale_ = options.doubleSize ? 2 : 1;

    const std::optional<std::string> path = application_.DataFileExists(name_);
    if (!path) {
        LumoLog("Error loading movie %s: couldn't find!\n", platform::ShownPath(name_).c_str());
        return false;
    }
    const std::optional<LumoSize> size = ReadSmackerHeader(*path);
    if (!size) {
        LumoLog("Error getting Smacker info for movie %s!\n", platform::ShownPath(name_).c_str());
        return false;
    }
    if (options.directToScreen)
        LumoLog("DirectToScreen flag ignored for movie %s for the following reason: it doesn't work.\n",
                platform::ShownPath(name_).c_str());
    // Movies of the first generation arrive here with a size of 0 by 0, which CreateCanvas
    // refuses, so they end with this message rather than the one above.
    if (!CreateCanvas(*size, options.transparent)) {
        LumoLog("Error loading movie %s: NULL GfxWorld\n", platform::ShownPath(name_).c_str());
        return false;
    }

    std::error_code error;
    movie_ = platform::Movie::Open(*path,
                                   {.preload = options.preload,
                                    .noSkip = options.noSkip,
                                    .extraBuffer = options.extraBuffer,
                                    .soundDriver = application_.GetSoundDriver()},
                                   error);
    if (!movie_) {
        LumoLog("Error: movie %s cannot be played: %s.\n", platform::ShownPath(*path).c_str(), error.message().c_str());
        return false;
    }
    if (!AttachBuffer(*size)) {
        LumoLog("Unexpected error: no gfxworld for movie %s playback.\n", platform::ShownPath(name_).c_str());
        movie_.reset();
        return false;
    }
    // Cleared before NextFrame, which does nothing for an ended movie that does not loop.
    ended_ = false;
    // A movie of a single frame that does not loop already ends inside this call and may be
    // deleted there, so no member may be used afterwards.
    NextFrame();
    return true;
}

bool QxMovie::CreateCanvas(LumoSize size, bool transparent) {
    if (size.width == 0 || size.height == 0) return false;
    frameCanvas_ = QxCreateFrameCanvas(size.width * scale_, size.height * scale_, transparent);
    // Surfaces keep their key whatever their palettes; other worlds only between equal formats.
    if (transparent && !frameCanvas_->GetWorld()->GetDXSurfaceWorld()) {
        keyedCanvas_ = std::make_unique<LumoCanvas>();
        keyedCanvas_->SetWorld(std::make_unique<QxPixmapWorld>());
        keyedCanvas_->CreatePixels(frameCanvas_->GetWidth(), frameCanvas_->GetHeight(), nullptr, kQxFrameKeyColor);
    }
    SetCanvas(keyedCanvas_ ? keyedCanvas_.get() : frameCanvas_.get());
    return true;
}

bool QxMovie::AttachBuffer(LumoSize movieSize) {
    const LumoPixelLock lock(*frameCanvas_->GetWorld());
    if (!lock.GetBuffer().pixels) return false;
    if (scale_ == 1) {
        movie_->SetBuffer(QxAsMovieBuffer(lock.GetBuffer()));
        return true;
    }
    // A 320 by 240 movie shown at 640 by 480 decodes into these 76,800 bytes, 320 to a row, and
    // DecodeFrame doubles them. The movie is given their address, so halfPixels_ must not be
    // resized while it is open.
    halfPixels_.assign(static_cast<size_t>(movieSize.width) * movieSize.height, 0);
    halfBuffer_ = {halfPixels_.data(), movieSize.width, movieSize.width, movieSize.height};
    movie_->SetBuffer(halfBuffer_);
    return true;
}

void QxMovie::SetHeld(bool held) {
    // This stops its clock and its sound, which both go on from here when the next frame is asked for.
    if (held && movie_) movie_->GoToFrame(movie_->CurrentFrame());
    held_ = held;
    // SpendTime answers never while the movie is held, so it has to be woken to be asked again.
    if (!held) Wake();
}

LumoPeriodical::Due QxMovie::SpendTime() {
    if (!movie_ || held_ || (ended_ && !loop_)) return Due::Never();
    if (!movie_->IsFrameDue()) return movie_->GetFrameDue();
    // The last frame ends the movie, and the scene may delete it then.
    const bool last = !loop_ && movie_->CurrentFrame() == movie_->FrameCount() - 1;
    NextFrame();
    // The local is tested first, so that movie_ is not touched once the movie has ended. Of 10
    // frames, number 9 is the last.
    return last ? Due::Never() : movie_->GetFrameDue();
}

void QxMovie::UpdateFrame() {
    if (movie_) LumoCanvasElement::UpdateFrame();
}

void QxMovie::NextFrame() {
    if (!movie_ || (ended_ && !loop_)) return;
    // The palette comes before the pixels, so that the copy DecodeFrame makes for keyedCanvas_
    // already has the new colours.
    if (useMoviePalette_)
        if (const auto colors = movie_->TakeNewPalette()) ShowPalette(*colors);
    DecodeFrame();

    if (loop_ || movie_->CurrentFrame() < movie_->FrameCount() - 1) {
        movie_->NextFrame();
        return;
    }
    // Set before the scene is told, so that a call back into NextFrame finds the movie over. In
    // the name passed below, a missing backslash makes rfind return npos, and adding 1 wraps that
    // to 0, which keeps the whole name.
    ended_ = true;
    // Last of all, and with a copy of the name: the movie may be gone when this returns.
    if (QxNode* scene = application_.GetCurrentNode()) scene->MovieEnded(name_.substr(name_.rfind('\\') + 1));
}

void QxMovie::ShowPalette(const platform::MoviePalette& colors) {
    std::array<LumoRGBColor, std::tuple_size_v<platform::MoviePalette>> entries;
    std::ranges::transform(colors, entries.begin(), [](const platform::MovieColour& color) {
        return LumoRGBColor::FromBytes(color.red, color.green, color.blue);
    });
    palette_->SetEntries(entries);

    LumoWinScreenDevice& screen = GetScreenDevice();
    // The device's palette colours the whole screen, so it is changed only for a movie that fills
    // the view; a smaller one gets its colours through its canvas.
    const bool fillsView =
        frameCanvas_->GetWidth() == QxNode::kViewWidth && frameCanvas_->GetHeight() == QxNode::kViewHeight;
    if (fillsView && screen.GetScreenWorld() && screen.GetPaletteDriver().IsPaletteDevice()) {
        application_.ScreenSync();
        screen.GetPaletteDriver().SetPalette(*palette_);
    } else {
        frameCanvas_->GetWorld()->SetPalette(palette_.get());
        // Pixels that the frame leaves alone change their colour too.
        MarkChanged();
    }
}

void QxMovie::DecodeFrame() {
    {
        const LumoPixelLock lock(*frameCanvas_->GetWorld());
        movie_->DecodeFrame();
        if (scale_ != 1 && lock.GetBuffer().pixels)
            platform::BlitDoubled(halfBuffer_, QxAsMovieBuffer(lock.GetBuffer()));
    }
    // The qualified name calls the base class's DrawTo even where the world overrides it.
    if (keyedCanvas_) frameCanvas_->GetWorld()->LumoGfxWorld::DrawTo(*keyedCanvas_->GetWorld(), 0, 0);
    // The changed areas are in the movie's own pixels, and the scale brings them to those of the
    // canvas.
    QxRepaintChanges(*this, movie_->ChangedRects(), scale_);
    // The world's turn has passed, or is still to come: either way its next frame shows the picture.
    if (LumoWorld* world = GetWorld()) world->NoteChange();
}
