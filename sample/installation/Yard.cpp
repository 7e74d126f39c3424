// The yard: its figures, how they move, and the scripts that answer a press on them.

#include "sample/art/Horse.h"
#include "sample/art/Landscape.h"
#include "sample/art/Props.h"
#include "sample/art/Quantizer.h"
#include "sample/installation/Installation.h"
#include "sample/installation/Movies.h"
#include "sample/writers/CacheFileWriter.h"
#include "sample/writers/DataFileWriter.h"

namespace sample {
namespace {

// Every figure has the first sequence, and those that answer a press have the second.
constexpr int kAtEase = 0;
constexpr int kAnswering = 1;

constexpr uint16_t kForEver = 0;  // As the duration of a frame.

enum Depth : uint16_t { kOnTheBarn = 10, kOnTheGrass = 20, kInTheAir = 30, kAboveAll = 1000 };

/// An anim with the paintings of its images.
struct Figure {
    // The place goes to every image added later, and the duration holds for frames that set none
    // of their own.
    Figure(Vec topLeft, Depth depth, uint16_t frameDuration) : place(topLeft) {
        anim.defaultDepth = depth;
        anim.defaultDuration = frameDuration;
    }

    /// Adds an image, and answers a frame that shows it.
    Anim::Frame Show(Painting painting) {
        // Paintings and offsets grow together, so the new size is the number of the image just
        // added: the first is 1, not 0.
        paintings.push_back(std::move(painting));
        anim.images.push_back({static_cast<int16_t>(place.x), static_cast<int16_t>(place.y)});
        return {.image = static_cast<int32_t>(paintings.size())};
    }

    void AddLoop(std::vector<Anim::Frame> frames) {
        anim.sequences.push_back({.loops = true, .frames = std::move(frames)});
    }

    /// A sequence that starts with a sound and stays on its last frame.
    void AddAnswer(const char* sound, std::vector<Anim::Frame> frames) {
        // The list must not be empty. A single frame gets both the sound and the stop.
        frames.front().events.playSound = sound;
        frames.back().events.stop = true;
        anim.sequences.push_back({.frames = std::move(frames)});
    }

    std::vector<Picture> Pictures(Quantizer& quantizer) const {
        std::vector<Picture> pictures;
        for (const Painting& painting : paintings) pictures.push_back(quantizer.Reduce(painting).WithKey());
        return pictures;
    }

    // Needs at least one painting, since the movie takes its size and palette from the first
    // picture.
    AnimMovie Movie(Quantizer& quantizer) const { return EncodeMovie(MovieOf(Pictures(quantizer))); }

    Vec place;
    Anim anim;
    std::vector<Painting> paintings;
};

Anim::Frame Held(Anim::Frame frame, uint16_t milliseconds) {
    frame.duration = milliseconds;
    return frame;
}

// Frames that show the same painting share one image, so the 53 frames of the horse need only 31
// paintings.
Figure Horse() {
    Figure horse(kHorsePlace, kOnTheGrass, 80);
    const Anim::Frame standing = horse.Show(PaintHorse({}));

    std::vector<Anim::Frame> ease = {Held(standing, 1800), horse.Show(PaintHorse({.blinking = true})),
                                     Held(standing, 900)};
    for (const float tail : {0.4F, 0.9F, 0.6F, 0.0F, -0.6F, -0.8F, -0.4F})
        ease.push_back(horse.Show(PaintHorse({.tail = tail})));
    ease.push_back(Held(standing, 1200));
    // Kept apart from the loop because its frames serve three times: forwards to lower the head,
    // the last one between bites, and backwards to raise it.
    std::vector<Anim::Frame> lowering;
    for (const float head : {-0.06F, -0.18F, -0.34F, -0.52F, -0.7F, -0.85F, -0.95F, -1.0F})
        lowering.push_back(horse.Show(PaintHorse({.head = head})));
    const Anim::Frame chewing = horse.Show(PaintHorse({.head = -0.985F, .jaw = 0.7F}));
    ease.insert(ease.end(), lowering.begin(), lowering.end());
    // Six bites of 240 and 280 milliseconds take 3120 of the loop's 8940.
    for (int bite = 0; bite < 6; ++bite) ease.insert(ease.end(), {Held(chewing, 240), Held(lowering.back(), 280)});
    ease.insert(ease.end(), lowering.rbegin(), lowering.rend());
    horse.AddLoop(ease);

    std::vector<Anim::Frame> call;
    // One value drives head, tail and jaw together. Thirteen images and the closing standing frame
    // take 80 milliseconds each, 1120 in all, and the horse then stays standing.
    for (const float head : {0.3F, 0.7F, 1.0F, 0.9F, 1.0F, 0.88F, 0.98F, 0.85F, 0.9F, 0.72F, 0.5F, 0.25F, 0.08F})
        call.push_back(horse.Show(PaintHorse({.head = head, .tail = head, .jaw = head})));
    call.push_back(standing);
    horse.AddAnswer("whinny", call);
    return horse;
}

Figure Hen() {
    Figure hen(kHenPlace, kOnTheGrass, 70);
    const Anim::Frame upright = hen.Show(PaintHen(0, 0)), stooping = hen.Show(PaintHen(0.55F, 0));
    const Anim::Frame pecking = hen.Show(PaintHen(1, 0));
    const Anim::Frame half = hen.Show(PaintHen(-0.1F, 0.5F)), full = hen.Show(PaintHen(-0.2F, 1));
    hen.AddLoop({Held(upright, 1300), stooping, pecking, stooping, pecking, stooping, Held(upright, 500), stooping,
                 Held(pecking, 160), stooping});
    hen.AddAnswer("cluck",
                  {half, full, half, upright, half, full, half, upright, half, Held(full, 260), half, upright});
    return hen;
}

Figure Bell() {
    Figure bell(kBellPlace, kOnTheBarn, 90);
    const Anim::Frame hanging = bell.Show(PaintBell(0));
    const Anim::Frame left = bell.Show(PaintBell(0.7F)), farLeft = bell.Show(PaintBell(1));
    const Anim::Frame right = bell.Show(PaintBell(-0.7F)), farRight = bell.Show(PaintBell(-1));
    // A duration of zero is still written and replaces the default of 90, since the writer asks
    // whether a duration is present, not whether it is zero.
    bell.AddLoop({Held(hanging, kForEver)});
    // A full swing takes eight frames of 90 milliseconds, 720 in all. This answer loops and has no
    // sound of its own, so the script for a press plays the sound and ends the swing.
    bell.AddLoop({farLeft, left, hanging, right, farRight, right, hanging, left});
    return bell;
}

Figure Butterfly() {
    Figure butterfly({}, kInTheAir, 60);
    // Painted first, so it is image 1. The braces below are evaluated from left to right, which
    // makes the painting for 1 image 2 and the one for 0.1 image 3.
    const Anim::Frame half = butterfly.Show(PaintButterfly(0.55F));
    butterfly.AddLoop({butterfly.Show(PaintButterfly(1)), half, butterfly.Show(PaintButterfly(0.1F)), half});
    return butterfly;
}

Figure Still(Painting painting, Vec place, Depth depth) {
    Figure still(place, depth, kForEver);
    still.AddLoop({still.Show(std::move(painting))});
    return still;
}

/// Sets the figures going; then, every few seconds, sends the butterfly across the meadow.
ScriptAssembler YardScript() {
    using enum QxOpcode;
    constexpr int kOffLeft = -24, kSameDepth = -1;
    ScriptAssembler script;
    for (const char* figure : {"bell", "horse", "hen", "signpost"}) script.ShowAnim(figure, kAtEase);
    // The height is 404 + 26 * sine(x / 34), so the butterfly stays between 378 and 430. Each pass
    // waits 30 and moves x by 3, and the flight ends once x is no longer below the screen width;
    // then the script rests for another random time.
    return script.Label("rest")
        .Emit(Random, {6000})
        .Emit(Wait)
        .Set("x", kOffLeft)
        .ShowAnimAt("butterfly", kAtEase, kOffLeft, 0)
        .Label("fly")
        .Push("butterfly")
        .Push(ValueOf{"x"})
        .Emit(Divide, {ValueOf{"x"}, 34})
        .Emit(Sine)
        .Emit(Multiply, {26})
        .Emit(Add, {404})
        .Emit(PositionAnim, {kSameDepth})
        .Wait(30)
        .Emit(Add, {ValueOf{"x"}, 3})
        .Emit(Assign, {Variable{"x"}})
        .Emit(Less, {kScreenWidth})
        .JumpUnlessZero("fly")
        .Jump("rest");
}

// Waiting needs an answer that ends, as AddAnswer builds with its stop event; the bell's looping
// answer has a script of its own.
ScriptAssembler AnswerScript(const char* figure) {
    return ScriptAssembler().ShowAnim(figure, kAnswering, Then::Wait).ShowAnim(figure, kAtEase);
}

}  // namespace

void WriteYard(const Folders& folders) {
    const Painting yard = PaintYard();
    const Figure horse = Horse(), hen = Hen(), bell = Bell(), butterfly = Butterfly();
    const Figure signpost = Still(PaintSignpost(), kSignpostPlace, kOnTheGrass);
    const Figure pointer = Still(PaintPointer(), {}, kAboveAll);

    // The first painting of each figure stands for the whole figure. The pointers lead into
    // figures that live until the function ends.
    std::vector<const Painting*> paintings = {&yard};
    for (const Figure* figure : {&horse, &hen, &bell, &butterfly, &signpost, &pointer})
        paintings.push_back(&figure->paintings.front());
    // One quantizer reduces everything in the scene, so the background, the anims and the movies
    // come from the same choice of colours.
    Quantizer quantizer(paintings);
    const Picture background = quantizer.Reduce(yard);

    // The scene's file is in both folders: the disc has the large pictures, the hard disk the rest.
    DataFileWriter()
        .AddCanvas("yard background", background)
        .AddBlit("yard background", background)
        .AddMovieAnim("horse", horse.anim, horse.Movie(quantizer))
        .Save((folders.cd / "yard.lmr").native());
    // The horse and the hen have only their scripts here; their images go as movies into the data
    // file and the cache file of the disc folder.
    DataFileWriter()
        .AddPictureAnim("bell", bell.anim, bell.Pictures(quantizer))
        .AddPictureAnim("butterfly", butterfly.anim, butterfly.Pictures(quantizer))
        .AddPictureAnim("signpost", signpost.anim, signpost.Pictures(quantizer))
        .AddPictureAnim("pointer", pointer.anim, pointer.Pictures(quantizer))
        .AddScript("yard", YardScript())
        .AddScript("horse", AnswerScript("horse"))
        .AddScript("hen", AnswerScript("hen"))
        .AddScript(
            "bell",
            ScriptAssembler().ShowAnim("bell", kAnswering).PlaySound("bell", Then::Wait).ShowAnim("bell", kAtEase))
        .AddScript("signpost", ScriptAssembler().GoToNode("intromovie"))
        .Save((folders.hd / "yard.lmr").native());
    CacheFileWriter().AddAnim("hen", hen.anim, hen.Movie(quantizer)).Save((folders.cd / "yard.lmr.cache").native());
}

}  // namespace sample
