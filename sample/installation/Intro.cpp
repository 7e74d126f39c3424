// The intro: the title comes out of the dawn while the horse trots by.

#include <algorithm>

#include "sample/art/Horse.h"
#include "sample/art/Landscape.h"
#include "sample/art/Quantizer.h"
#include "sample/art/Sounds.h"
#include "sample/installation/Installation.h"
#include "sample/installation/Movies.h"
#include "sample/writers/DataFileWriter.h"
#include "sample/writers/WaveWriter.h"

namespace sample {
namespace {

constexpr int kFrames = 90;
constexpr int kFramesPerSecond = 20;
constexpr int kFramesPerStride = 12;
// The first trace of the title shows in frame 17, and frame 28 has it in full.
constexpr int kTitleStart = 16;
constexpr int kTitleSteps = 12;

// `dawn` is taken by value, so the title is laid on a copy and the caller's painting stays bare
// for the next step.
Painting DawnWithTitle(Painting dawn, const Painting& title, float opacity) {
    dawn.Lay(title, (kScreenWidth - title.GetWidth()) / 2, 64, opacity);
    return dawn;
}

void Stamp(Picture& picture, const Picture& figure, int left, int top) {
    // Only the columns are clipped, as the horse enters and leaves at the sides. The figure's rows
    // must all lie within the picture.
    for (int y = 0; y < figure.height; ++y)
        for (int x = std::max(0, -left); x < std::min(figure.width, picture.width - left); ++x)
            if (figure.At(x, y) != kKeyIndex) picture.At(left + x, top + y) = figure.At(x, y);
}

}  // namespace

void WriteIntro(const Folders& folders) {
    const Painting dawn = PaintDawn(), title = PaintTitle(), titled = DawnWithTitle(dawn, title, 1);
    std::vector<Painting> trot;
    for (int i = 0; i < kFramesPerStride; ++i) {
        const float stride = static_cast<float>(i) / kFramesPerStride, bounce = std::sin(4 * kPi * stride);
        trot.push_back(PaintHorse({.head = 0.15F + 0.07F * bounce, .tail = 0.8F + 0.2F * bounce, .stride = stride}));
    }
    // All frames share this palette, which lets Stamp copy bare indices. The titled dawn brings in
    // the title's colours, and one pose stands for the whole trot.
    Quantizer quantizer({&titled, &trot.front()});

    const Picture background = quantizer.Reduce(dawn);
    Picture backdrop = background;
    std::vector<Picture> frames;
    for (int frame = 0; frame < kFrames; ++frame) {
        // The backdrop is reduced anew only while the title fades in; later frames keep the last
        // one.
        if (const int step = frame - kTitleStart; step > 0 && step <= kTitleSteps)
            backdrop = quantizer.Reduce(DawnWithTitle(dawn, title, static_cast<float>(step) / kTitleSteps));
        // The horse starts at 640, just beyond the right edge, and in the last frame stands at
        // -kHorseWidth, just beyond the left one. The first frame is therefore the bare
        // background.
        const int left = kScreenWidth - (kScreenWidth + kHorseWidth) * frame / (kFrames - 1);
        // The horse rises by 2 pixels in the last three of every six frames, twice in a stride.
        const int lift = frame % (kFramesPerStride / 2) >= 3 ? 2 : 0;
        Stamp(frames.emplace_back(backdrop), quantizer.Reduce(trot[frame % kFramesPerStride]), left,
              kDawnGround - kHorseGround - lift);
    }

    constexpr platform::WaveFormat kFormat{.sampleRate = kSampleRate};
    // The factor 1.0F keeps the divisions from being done in whole numbers: 90 / 20 must give 4.5
    // seconds and 12 / 20 a stride of 0.6, or sound and pictures would drift apart.
    const Levels sound = PlayIntro(1.0F * kFrames / kFramesPerSecond, 1.0F * kFramesPerStride / kFramesPerSecond);
    MovieSource movie = MovieOf(std::move(frames));
    movie.frameMicroseconds = 1'000'000 / kFramesPerSecond;
    movie.tracks.push_back({kFormat, EncodeSamples(kFormat, sound)});

    SaveFile((folders.cd / "smk/Intro.smk").native(), EncodeMovie(movie));
    DataFileWriter().AddCanvas("intromovie background", background).Save((folders.cd / "intromovie.lmr").native());
}

}  // namespace sample
