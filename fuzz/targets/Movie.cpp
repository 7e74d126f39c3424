// A movie file: played with its sound as an element of a scene, or read out of order as an anim reads it.

#include "platform/video/Movie.h"

#include "framework/anim/QxMovie.h"
#include "fuzz/harness/Input.h"
#include "fuzz/harness/Stage.h"
#include "tests/support/Listen.h"

namespace {

void Play(const fuzz::Input& input) {
    const fuzz::Stage stage(input.choices);
    QxMovie movie(stage.GetScene());
    const QxMovieOptions options{.preload = input.Chooses(3),
                                 .doubleSize = input.Chooses(4),
                                 .noSkip = input.Chooses(5),
                                 .transparent = input.Chooses(6)};
    if (!movie.Open(fuzz::Stage::Install(input.bytes), options)) return;
    movie.LinkToWorldAndInvalidate(stage.GetScene());
    movie.SetLoop(input.Chooses(7));
    for (int frame = 0; frame < 6; ++frame) {
        // After a hold the next frame is due at once, however slow the movie.
        movie.SetHeld(input.Chooses(1));
        movie.SetHeld(false);
        stage.Run(1);
        Listen(1);
    }
}

void Seek(const fuzz::Input& input) {
    const auto movie = platform::Movie::Open(sample::Bytes(input.bytes.begin(), input.bytes.end()), {});
    if (!movie) return;
    // Smaller than some movies and larger than others.
    constexpr int kSide = 22;
    std::vector<uint8_t> pixels(kSide * kSide);
    movie->SetBuffer({pixels.data(), kSide, kSide, kSide});
    for (const int frame : {0, 1, 3, 3, 2, movie->FrameCount() - 1, 0, 2}) {
        movie->GoToFrame(frame);
        movie->TakeNewPalette();
        movie->DecodeFrame();
        if (input.Chooses(frame % 2)) ++pixels.front();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    input.Chooses(2) ? Seek(input) : Play(input);
    return 0;
}
