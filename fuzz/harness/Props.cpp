/*
 * Builds in memory the props that a scene can refer to: a background, sounds, a script and two
 * animations. MakeProps gathers everything into one DataFileWriter and calls the other builders
 * for its parts. MakePicture is the common source of pixels, for the movie's frames as well as for
 * the single canvases and blits. Nothing here is random, so the props don't vary between calls.
 */
#include "fuzz/harness/Props.h"

#include "engine/graphics/worlds/LumoCanvas.h"
#include "engine/stream/LumoMemoryStream.h"
#include "framework/data/QxResourceTypes.h"
#include "sample/writers/WaveWriter.h"

namespace fuzz {

using namespace sample;

namespace {

/// In true colour, because reading a palette for each scene would take longer than most inputs do.
Bytes WriteBackground() {
    LumoCanvas canvas;
    canvas.CreateWorld(kKeyedPixmapWorldFlags);
    canvas.CreatePixels(32, 24, nullptr, std::nullopt, 32);
    LumoMemoryStream body;
    canvas.Write(body);
    return BytesOf(body);
}

}  // namespace

// The variant changes the fill and the slope of row 4, which keeps the images distinct: variant 0
// writes 0, 1, 2 there, variant 1 writes 0, 2, 4. Row 6 is written at odd columns only, so its
// pixels alternate.
Picture MakePicture(int variant) {
    Picture picture(24, 8, kKeyIndex);
    picture.Fill({1, 1, 23, 3}, 37 + variant).WithKey();
    for (int x = 0; x < picture.width; ++x) {
        picture.At(x, 4) = x * (variant + 1);
        if (x % 2 != 0) picture.At(x, 6) = x;
    }
    return picture;
}

MovieSource MakeMovie() {
    MovieSource movie{.width = MakePicture().width, .height = MakePicture().height, .frameMicroseconds = 40'000};
    for (int frame = 0; frame < kImageCount; ++frame) movie.frames.push_back(MakePicture(frame).pixels);
    movie.backdrop = kKeyIndex;
    return movie;
}

AnimMovie MakeAnimMovie(bool oldFormat) {
    if (!oldFormat) return EncodeMovie(MakeMovie());
    // The old format also takes a size for each image, here 20 by 6 although the frames are 24 by
    // 8.
    return {EncodeMovie(MakeMovie()), std::vector<ImageSize>(kImageCount, {20, 6})};
}

// The names used in the events have to agree with the entries that MakeProps adds, such as the
// script "cue".
Anim MakeAnim() {
    const Anim::Sequence loop{.loops = true, .frames = Frames(1, kImageCount)};
    const Anim::Sequence starts{
        .depth = 20,
        .frames = {{.image = 3, .events = {.cue = true, .playSound = "creak.wav", .startScript = "cue"}},
                   {.image = 1, .duration = 5, .events = {.jump = 2, .showAnim = {{"gate", 1}}}}}};
    const Anim::Sequence stops{.frames = {{.image = 4, .events = {.hideAnim = "horse", .stopScript = "cue"}},
                                          {.image = 2, .events = {.stop = true, .showAnim = {{kSubject, 0}}}}}};
    return {.defaultDuration = 30, .sequences = {loop, starts, stops}};
}

DataFileWriter MakeProps() {
    DataFileWriter props;
    props.Add(kQxCanvasType, "stage background", WriteBackground())
        .AddSound("creak", WriteTone({.sampleRate = 11025, .bitsPerSample = 8}, 440, 30))
        .AddSound("neigh", WriteTone({}, 880, 100))
        .AddScript("cue", ScriptAssembler().StartScript(kSubject).ShowAnim("gate", 2, Then::Wait).HideAnim("gate"))
        .AddMovieAnim("horse", MakeAnim(), MakeAnimMovie(false))
        .Add(kQxAnimType, "gate", WriteAnimHeader(MakeAnim()));
    // The last image of each stays without a picture.
    for (const char* anim : {"gate", kSubject})
        for (int image = 1; image < kImageCount; ++image)
            props.AddCanvas(Anim::GetPictureName(anim, image), MakePicture(image))
                .AddBlit(Anim::GetPictureName(anim, image), MakePicture(image));
    return props;
}

}  // namespace fuzz
