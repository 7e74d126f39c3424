/*
 * Plays small generated movies in a scene and compares the screen, the sound, the events and the
 * log with what the source calls for. MovieFixture::Place encodes a MovieSource to a file, opens
 * it as a QxMovie and links it to the scene, where it stays held until a test calls
 * SetHeld(false). Times count from that release: with frames of 100 ms, a check at 60 ms falls in
 * frame 0 and one at 160 ms in frame 1.
 */
#include "framework/anim/QxMovie.h"

#include "framework/FrameworkFixture.h"
#include "platform/audio/SoundDriver.h"
#include "sample/writers/MovieEncoder.h"
#include "sample/writers/WaveWriter.h"
#include "support/Listen.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr uint8_t kGround = 60;
constexpr uint8_t kBlock = 170;
constexpr int kFrameCount = 3;

/// The scenes' palette, with the entry for the ground taking the colour of another.
platform::MoviePalette MoviePalette(uint8_t ground = kGround) {
    platform::MoviePalette palette;
    std::ranges::transform(sample::StandardPalette(), palette.begin(), [](const platform::Color& color) {
        return platform::MovieColour{color.red, color.green, color.blue};
    });
    // With the default argument the entry is assigned to itself and the palette stays the standard
    // one.
    palette[kGround] = palette[ground];
    return palette;
}

/// Ten frames a second. In frame n a block of 4 x 4 pixels stands at (4n, 4).
sample::MovieSource MovingBlock(int width = 18, int height = 12, uint8_t ground = kGround) {
    // Here ground fills the pixels and leaves the palette alone, unlike the parameter of the same
    // name in MoviePalette.
    sample::MovieSource source{.width = width, .height = height, .palettes = {{0, MoviePalette()}}};
    for (int frame = 0; frame < kFrameCount; ++frame)
        source.frames.push_back(
            sample::Picture(width, height, ground).Fill({4 * frame, 4, 4 * frame + 4, 8}, kBlock).pixels);
    return source;
}

template <class Base>
class MovieFixture : public Base {
protected:
    QxMovie& Place(const sample::MovieSource& source, const QxMovieOptions& options = {}, float x = 0, float y = 0) {
        // The file is written in lower case and opened with a capital and a backslash, so Place
        // also relies on a lookup that accepts both.
        WriteFile("cd/smk/clip.smk", sample::EncodeMovie(source));
        movie_ = std::make_unique<QxMovie>(this->Scene());
        EXPECT_TRUE(movie_->Open("smk\\Clip.smk", options));
        movie_->LinkToWorldAndInvalidate(this->Scene());
        movie_->SetPosition(x, y, 0);
        return *movie_;
    }

    // As a member of the derived fixture it is destroyed before the members of Base. Once a test
    // resets it, the reference that Place returned dangles.
    std::unique_ptr<QxMovie> movie_;
};

using MovieScreenTest = MovieFixture<FrameworkScreenTest>;
using MovieTest = MovieFixture<FrameworkTest>;

TEST_P(MovieScreenTest, ShowsEveryFrameWhereItStandsAtEitherSize) {
    for (const LumoRenderMode mode : {LumoRenderMode::AllElements, LumoRenderMode::ChangedParts}) {
        for (const int scale : {1, 2}) {
            // The movie of the previous round goes first, so that none is still linked when the
            // scene is entered anew.
            movie_.reset();
            Enter().SetLayerKey(mode);
            // The world pads rows of this width.
            const sample::MovieSource source = MovingBlock();
            QxMovie& movie = Place(source, {.doubleSize = scale == 2}, 101, 50);
            // The movie is still held, so this half second uses up no frame: the first one is
            // checked 60 ms after the release.
            RunFor(500);

            for (int frame = 0; frame < kFrameCount; ++frame) {
                if (frame == 0) movie.SetHeld(false);
                RunFor(frame == 0 ? 60 : 100);
                // A source pixel covers scale x scale pixels of the screen. At scale 2 the offset
                // (17, 9) maps to source pixel (8, 4), index 4 * 18 + 8 = 80, which lies in the
                // block of frame 2. Of the 18 columns the first 16 are compared.
                for (int y = 0; y < 12 * scale; ++y)
                    for (int x = 0; x < 16 * scale; ++x)
                        ASSERT_EQ(IndexAt(101 + x, 50 + y), source.frames[frame][y / scale * source.width + x / scale])
                            << "scale " << scale << ", frame " << frame << " at " << x << ", " << y;
            }
            RunFor(500);
            // Each round must yield exactly one event, so the end is told once, and the last frame
            // stays on the screen after it.
            EXPECT_THAT(events_.Take(), ElementsAre("MovieEnded Clip.smk"));
            EXPECT_EQ(IndexAt(101 + 8 * scale, 50 + 4 * scale), kBlock);
        }
    }
}

TEST_P(MovieScreenTest, AFullScreenMovieChangesColourWithItsPalette) {
    constexpr uint8_t kDusk = 33;
    sample::MovieSource source = MovingBlock(640, 480);
    // The key is the frame at which the palette takes over. The pixel at (600, 400) is kGround in
    // every frame, so only the colour behind that index changes, and IndexAt goes by the colour.
    source.palettes[1] = MoviePalette(kDusk);
    Enter().SetLayerKey(LumoRenderMode::ChangedParts);
    Place(source).SetHeld(false);
    RunFor(60);
    EXPECT_EQ(IndexAt(600, 400), kGround);
    RunFor(100);
    EXPECT_EQ(IndexAt(600, 400), kDusk);
}

TEST_P(MovieScreenTest, ATransparentMovieLetsTheSceneThrough) {
    Enter().SetLayerKey(LumoRenderMode::ChangedParts);
    QxMovie& movie = Place(MovingBlock(16, 12, sample::kKeyIndex));
    movie.SetHeld(false);
    for (const bool ownPalette : {true, false}) {
        movie.SetUseMoviePalette(ownPalette);
        // Opening again does not hold the movie: SetHeld(false) is called once, yet both rounds
        // reach frame 1 within 160 ms. Pixel (0, 4), where frame 0 had its block, must then show
        // the scene again.
        movie.Open(movie.GetName(), {.transparent = true});
        RunFor(160);
        EXPECT_THAT((std::array{IndexAt(0, 4), IndexAt(4, 4)}), ElementsAre(kBackgroundIndex, kBlock)) << ownPalette;
    }
}

RUN_ON_EVERY_SCREEN(MovieScreenTest);

TEST_F(MovieTest, ALoopingMovieStartsOverAndNeverEnds) {
    Enter();
    QxMovie& movie = Place(MovingBlock(), {.extraBuffer = 100'000});
    movie.SetLoop(true);
    movie.SetHeld(false);
    // Three frames take 300 ms, so 660 ms is two full turns and 60 ms of the third, when frame 0
    // has its block at (0, 4).
    RunFor(660);
    EXPECT_THAT((std::array{IndexAt(0, 4), IndexAt(8, 4)}), ElementsAre(kBlock, kGround));
    EXPECT_THAT(events_.Take(), IsEmpty());
}

TEST_F(MovieTest, EachFrameReachesTheScreenAtItsOwnTimeInAMeasuredScene) {
    // Twenty frames a second, as the intro plays them; in frame n the block stands at (4n, 4).
    constexpr int kFrames = 6;
    sample::MovieSource source{.width = 4 * kFrames, .height = 12, .frameMicroseconds = 50'000};
    for (int frame = 0; frame < kFrames; ++frame)
        source.frames.push_back(
            sample::Picture(source.width, 12, kGround).Fill({4 * frame, 4, 4 * frame + 4, 8}, kBlock).pixels);
    ASSERT_EQ(Enter().GetTimingMode(), LumoTimingMode::Measured);
    QxMovie& movie = Place(source);
    RunFor(100);

    const uint32_t start = platform::Ticks();
    movie.SetHeld(false);
    std::vector<uint32_t> passes, shown;
    // The search starts at frame 1 and looks one pixel inside the block. After frame 5, the guard
    // on frame stops the reading of a column beyond the movie's 24 pixels. The time is tested
    // before a pass, so after the entry of 351 one more pass runs and records 451.
    for (int frame = 1; platform::TicksSince(start) < 400;) {
        RunPass();
        passes.push_back(platform::TicksSince(start));
        if (frame < kFrames && IndexAt(4 * frame + 1, 5) == kBlock) {
            shown.push_back(platform::TicksSince(start));
            ++frame;
        }
    }
    // Each frame is decoded in the movie's turn at its time, and drawn by the world's next frame, a millisecond on:
    // the world's pace is the pictures', not one of its own. So the loop turns when a picture is due, at once for the
    // change that the movie's turn made, and for the frame that draws it; the last frame ends the movie, and then only
    // the wait's own limit of 100 ms turns it.
    EXPECT_THAT(shown, ElementsAre(51, 101, 151, 201, 251));
    EXPECT_THAT(passes,
                ElementsAre(0, 1, 50, 50, 51, 100, 100, 101, 150, 150, 151, 200, 200, 201, 250, 250, 251, 351, 451));
}

TEST_F(MovieTest, IsHeardUnderTheMasterVolumeOnceItIsLetGo) {
    sample::MovieSource source = MovingBlock();
    source.tracks = {{.samples = sample::ToneSamples({}, 500, 300)}};
    Enter();
    QxMovie& movie = Place(source);
    RunPass();
    EXPECT_EQ(Listen(50).SoundingFrames(), 0u);

    movie.SetHeld(false);
    RunPass();
    EXPECT_NEAR(Listen(50).Pitch(), 500, 5);
    App().GetSoundDriver()->SetMasterVolume(0);
    // The volume may fall over a ramp, so some frames can still sound, but fewer than the ramp
    // has.
    EXPECT_LT(Listen(20).SoundingFrames(), RampFrames());
}

TEST_F(MovieTest, TheSceneMayReopenOrDeleteTheMovieThatEnds) {
    int ends = 0;
    // The first end reopens the movie, which plays without another SetHeld(false), and the second
    // deletes it. The callback may thus destroy the very object whose end is being told.
    events_.On("MovieEnded Clip.smk", [&] {
        if (++ends == 1)
            movie_->Open(movie_->GetName());
        else
            movie_.reset();
    });
    Enter();
    Place(MovingBlock()).SetHeld(false);
    RunFor(1000);
    EXPECT_EQ(ends, 2);
    // The last frame has its block at (8, 4), so the background there shows that deleting the
    // movie also takes its picture off the screen.
    EXPECT_EQ(IndexAt(8, 4), kBackgroundIndex);
}

TEST_F(MovieTest, LogsWhyAFileCannotBeOpened) {
    Enter();
    QxMovie& movie = Place(MovingBlock(), {.directToScreen = true});
    EXPECT_THAT(ReadLog(), HasSubstr("DirectToScreen flag ignored for movie smk/Clip.smk"));
    movie.SetHeld(false);

    Bytes bytes = sample::EncodeMovie(MovingBlock());
    WriteFile("outside.smk", bytes);
    WriteFile("hd/cut.smk", std::span(bytes).first(110));
    for (const char version : {'1', 'a'}) {
        // The fourth byte closes the signature of a Smacker file and tells its version. The two
        // altered files are named after the character put there.
        bytes[3] = version;
        WriteFile(std::string("hd/") + version, bytes);
    }
    // outside.smk does exist, one folder above hd and cd, yet a name that climbs out of them is
    // reported as not found.
    const std::pair<const char*, const char*> cases[] = {
        {"none.smk", "Error loading movie none.smk: couldn't find!\n"},
        {"..\\outside.smk", "Error loading movie ../outside.smk: couldn't find!\n"},
        {"1", "Error getting Smacker info for movie 1!\n"},
        {"a", "Error loading movie a: NULL GfxWorld\n"},
        {"cut.smk",
         "Error: movie hd/cut.smk cannot be played: the file is shorter than its header and frame table say.\n"},
    };
    for (const auto& [name, message] : cases) {
        // With the log removed before each case, the comparison covers all of it: after a failed
        // Open, the released movie must not add a line during 400 ms of passes.
        std::filesystem::remove("log.txt");
        EXPECT_FALSE(movie.Open(name));
        RunFor(400);
        EXPECT_EQ(ReadLog(), message);
    }
    EXPECT_THAT(events_.Take(), IsEmpty());
}

}  // namespace
