/*
 * Tests the movie player from opening through decoding, timing and sound. Movies are made by the
 * sample encoder, mostly from PatchworkMovie, whose pictures build on one another, so a frame
 * skipped or decoded wrongly shows up in later ones. The fixture ties a movie to a pixel buffer;
 * tests then either jump with Show or play with Run, which polls IsFrameDue and steps a
 * hand-driven clock. The sound tests add a driver and read the frame number back from the level of
 * the mixed sound.
 */
#include "platform/video/Movie.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "TestMovie.h"
#include "platform/audio/SoundDriver.h"
#include "platform/system/File.h"
#include "platform/video/MovieError.h"
#include "sample/writers/WaveWriter.h"
#include "support/Allocations.h"
#include "support/Files.h"
#include "support/Listen.h"

namespace platform {
namespace {

using sample::EncodeMovie;
using sample::MovieSource;
using testing::ElementsAre;

// PatchworkMovie uses colours up to 49 + 199 = 248, so this value in a buffer marks a pixel that
// the decoder did not write.
constexpr uint8_t kUntouched = 254;

/// Where each frame starts in an encoded movie, and where the last one ends.
std::vector<size_t> FrameOffsets(const Bytes& movie) {
    const MovieHeader header = *MovieHeader::Parse(movie);
    // The header is followed by four bytes of size and one further byte for each stored frame,
    // then the trees, then the frames. Stored frames include the ring frame, if there is one.
    std::vector<size_t> offsets{MovieHeader::kSize + 5 * header.StoredFrameCount() + header.treeBytes};
    for (int i = 0; i < header.StoredFrameCount(); ++i) {
        // Just the low two bytes of the little-endian size are read, so this holds for frames
        // below 64 KiB.
        const uint8_t* size = &movie[MovieHeader::kSize + 4 * i];
        offsets.push_back(offsets.back() + (size[0] | size[1] << 8));
    }
    return offsets;
}

// Holds one movie at a time and the pixels it decodes into. The movie keeps pointing at that
// buffer, so a new size has to go through Use.
class MovieTest : public testing::Test {
protected:
    void Open(const MovieSource& source, const MovieOptions& options = {}) {
        Use(Movie::Open(EncodeMovie(source), options));
    }

    void Use(std::unique_ptr<Movie> movie) {
        movie_ = std::move(movie);
        ASSERT_TRUE(movie_);
        // The buffer is filled before it is handed over, since assign may move it in memory. The
        // former movie is already gone by then.
        pixels_.assign(static_cast<size_t>(movie_->Width()) * movie_->Height(), kUntouched);
        movie_->SetBuffer({pixels_.data(), movie_->Width(), movie_->Width(), movie_->Height()});
    }

    // The result refers to the shared buffer, so the next call changes it.
    const Bytes& Show(int frame) {
        movie_->GoToFrame(frame);
        movie_->DecodeFrame();
        return pixels_;
    }

    // Decodes before it moves on, so afterwards CurrentFrame is one past the picture shown. The
    // checks on played movies count on this.
    void Advance() {
        movie_->DecodeFrame();
        movie_->NextFrame();
    }

    /// Plays for a while, as a main loop with a turn each millisecond does. Gives the times at which frames were shown.
    std::vector<int> Run(int milliseconds) {
        std::vector<int> times;
        // The wait stands in the loop's step, so it also happens after a turn without a due frame
        // and the recorded times stay true.
        for (int time = 0; time < milliseconds; ++time, Wait(1)) {
            if (!movie_->IsFrameDue()) continue;
            times.push_back(time);
            Advance();
        }
        return times;
    }

    std::unique_ptr<Movie> movie_;
    Bytes pixels_;
};

TEST_F(MovieTest, FramesInRandomOrderEqualThoseEncoded) {
    for (const bool ring : {false, true}) {
        MovieSource source = PatchworkMovie(64, 40, 24);
        source.ringFrame = ring;
        source.palettes = {{0, TestPalette(0)}, {10, TestPalette(5)}};
        WriteFile("movie.smk", EncodeMovie(source));
        Use(Movie::Open("MOVIE.SMK", {.preload = ring}));
        ASSERT_EQ(movie_->FrameCount(), 24);

        std::mt19937 random(3);
        std::optional<MoviePalette> shown;
        for (int i = 0; i < 400; ++i) {
            if (random() % 3 == 0) {
                // Gives -2 to 25, beyond both ends of the 24 frames. The test takes whatever frame
                // CurrentFrame then names, and at() below throws should that lie outside the
                // movie.
                movie_->GoToFrame(static_cast<int>(random() % 28) - 2);
            } else {
                movie_->NextFrame();
            }
            const int frame = movie_->CurrentFrame();
            const MoviePalette& palette = source.palettes[frame < 10 ? 0 : 10];
            // A palette is handed out when it differs from the last one taken, so the first call
            // gives one, a step from frame 9 to 10 gives one, and a step from 10 to 11 gives none.
            // It is there before the picture is decoded.
            ASSERT_EQ(movie_->TakeNewPalette(), shown == palette ? std::nullopt : std::optional(palette));
            shown = palette;
            movie_->DecodeFrame();
            ASSERT_TRUE(pixels_ == source.frames.at(frame)) << "frame " << frame << ", move " << i;
        }
    }
}

TEST_F(MovieTest, OpensInTheMiddleOfAFile) {
    MovieSource source = PatchworkMovie(16, 16, 5);
    source.ringFrame = true;
    const Bytes movie = EncodeMovie(source);
    // There are 13 bytes of filler before the movie and 99 after it, so offsets counted from the
    // start of the file, or a size taken from its end, would be wrong.
    Bytes contents(13 + movie.size() + 99, 0xEE);
    std::copy(movie.begin(), movie.end(), contents.begin() + 13);

    for (const bool preload : {false, true}) {
        WriteFile("data.lmr", contents);
        File file;
        ASSERT_FALSE(file.Open("data.lmr"));
        file.SetPosition(12);
        // One byte too early there is no movie, and the failed attempt leaves the position as it
        // was, so the caller can go on from there.
        EXPECT_FALSE(Movie::Open(file, {}));
        EXPECT_EQ(file.GetPosition(), 12U);
        file.SetPosition(13);
        Use(Movie::Open(file, {.preload = preload}));
        // After success the position is just past the movie, ring frame included.
        EXPECT_EQ(file.GetPosition(), 13 + movie.size());
        // The movie has to read on by itself once the caller's file is closed. With preload the
        // data file is even emptied, so the pictures can come from nowhere but memory.
        file.Close();
        if (preload) std::filesystem::resize_file("data.lmr", 0);
        for (const int frame : {4, 1}) EXPECT_EQ(Show(frame), source.frames[frame]);
    }
}

TEST_F(MovieTest, LoopOverALateSequenceDoesNotDecodeTheStartAgain) {
    const MovieSource source = PatchworkMovie(64, 64, 200);
    Bytes bytes = EncodeMovie(source);
    WriteFile("movie.smk", bytes);
    Use(Movie::Open("movie.smk", {}));
    for (int frame = 0; frame < 200; ++frame) Show(frame);
    // This jump back marks the start of the sequence; what the player keeps for it has to serve
    // the loops below.
    Show(190);

    // Whoever decodes these frames again gets them wrong.
    const std::vector<size_t> offsets = FrameOffsets(bytes);
    // Frames 1 to 189 are overwritten, while frame 0 and those from 190 on stay intact. The movie
    // is not preloaded, so it meets the damaged bytes if it reads there.
    std::fill(&bytes[offsets[1]], &bytes[offsets[190]], 0xA5);
    WriteFile("movie.smk", bytes);
    // Runs from 191 to 199 and back to 190 at steps 10 and 20. Without a picture kept near 190,
    // the way back would lead through the damage.
    for (int step = 1; step < 30; ++step) EXPECT_TRUE(Show(190 + step % 10) == source.frames[190 + step % 10]) << step;
    // Proves that the damage is seen, without which the loop above would show nothing.
    EXPECT_FALSE(Show(100) == source.frames[100]);
}

TEST_F(MovieTest, SkippedBlocksKeepTheCallersPixels) {
    // Three blocks in a row: the first never drawn, the second drawn once, the third in every frame but the first.
    MovieSource source{.width = 12, .height = 4, .backdrop = 0};
    const auto picture = [](uint8_t a, uint8_t b, uint8_t c) {
        Bytes pixels;
        for (int row = 0; row < 4; ++row) pixels.insert(pixels.end(), {a, a, a, a, b, b, b, b, c, c, c, c});
        return pixels;
    };
    // Blocks equal to the backdrop, 0, are left out of the first frame, so the first block of the
    // row is not drawn in any of the four.
    source.frames = {picture(0, 5, 0), picture(0, 5, 6), picture(0, 5, 7), picture(0, 5, 8)};
    Open(source);
    EXPECT_EQ(Show(0), picture(kUntouched, 5, kUntouched));

    // The caller paints over everything, and frame 1 then writes its one block and leaves the 9s
    // elsewhere. The second round asks for the same frame again, which must draw that block anew.
    for (int i = 0; i < 2; ++i) {
        std::fill(pixels_.begin(), pixels_.end(), 9);
        EXPECT_EQ(Show(1), picture(9, 9, 6));
    }
    // Frame 3 does not follow frame 1, so the full picture is put back: the second block is 5
    // again, and the first has the value it held when the buffer was set, not the 9s.
    EXPECT_EQ(Show(3), picture(kUntouched, 5, 8));
    EXPECT_EQ(Show(0), picture(kUntouched, 5, kUntouched));
}

TEST_F(MovieTest, StaysInsideTheBufferAndReportsAllThatChanged) {
    const struct {
        int width, height, rowBytes;
        MovieSource::Rows rows;
    } cases[] = {
        {40, 24, 48, MovieSource::Rows::Plain},       {21, 13, 23, MovieSource::Rows::Plain},
        {50, 30, -50, MovieSource::Rows::Plain},      {40, 48, 41, MovieSource::Rows::Doubled},
        {33, 27, -36, MovieSource::Rows::Interlaced},
    };
    for (const auto& test : cases) {
        MovieSource source = PatchworkMovie(40, 24, 6);
        source.rows = test.rows;
        Open(source);
        // In both of the other layouts a picture row covers two rows on the screen, so a movie 24
        // rows high reports 48.
        const int repeat = test.rows == MovieSource::Rows::Plain ? 1 : 2;
        ASSERT_EQ(movie_->Height(), 24 * repeat);

        Bytes memory(64 * 64, kUntouched);
        const auto view = [&](Bytes& bytes) {
            // With a negative row size the first row is the highest in memory: from 3000, thirty
            // rows of 50 bytes reach down to 1550. Room is left on both sides, so stray writes
            // land in memory that is compared too.
            return MovieBuffer{&bytes[test.rowBytes < 0 ? 3000 : 100], test.rowBytes, test.width, test.height};
        };
        movie_->SetBuffer(view(memory));
        Bytes expected = memory;
        Bytes repainted = memory;
        // Covers steps to the next frame, a jump ahead and a jump back.
        for (const int frame : {0, 1, 2, 5, 3}) {
            Show(frame);
            for (int y = 0; y < std::min(test.height, movie_->Height()); ++y)
                std::copy_n(&source.frames[frame][y / repeat * 40], std::min(test.width, 40), view(expected).Row(y));
            // Copies nothing but the reported rectangles into a second picture. If that one falls
            // behind, a change went unreported.
            for (const MovieRect& rect : movie_->ChangedRects()) {
                ASSERT_TRUE(rect.right <= test.width && rect.bottom <= test.height);
                for (int y = rect.top; y < rect.bottom; ++y)
                    std::copy_n(view(memory).Row(y) + rect.left, rect.right - rect.left,
                                view(repainted).Row(y) + rect.left);
            }
            ASSERT_TRUE(memory == expected) << test.rowBytes << ", frame " << frame;
            ASSERT_TRUE(repainted == expected) << test.rowBytes << ", frame " << frame;
        }
    }
}

TEST_F(MovieTest, ChangedRectsAreTheBlocksThatChanged) {
    MovieSource source{.width = 32, .height = 32, .frames = std::vector(3, Bytes(32 * 32, 1))};
    // The changed pixels are at (9, 6), (10, 9) and (31, 30). Their 4 by 4 blocks start at (8, 4),
    // (8, 8) and (28, 28); the first two touch and are reported as one rectangle, whose right and
    // bottom edges lie just outside it.
    for (const int frame : {1, 2})
        for (const int at : {6 * 32 + 9, 9 * 32 + 10, 30 * 32 + 31}) source.frames[frame][at] = 2;
    Open(source);
    Show(0);
    EXPECT_THAT(movie_->ChangedRects(), ElementsAre(MovieRect{0, 0, 32, 32}));
    Show(1);
    EXPECT_THAT(movie_->ChangedRects(), ElementsAre(MovieRect{8, 4, 12, 12}, MovieRect{28, 28, 32, 32}));
    // Frame 2 equals frame 1, so nothing is reported, whereas the first frame counts as changed
    // throughout.
    Show(2);
    EXPECT_TRUE(movie_->ChangedRects().empty());
}

TEST_F(MovieTest, DoublingBlitFillsWhatFits) {
    // The ff at the end of each row is padding beyond the width of 2 and must not turn up in the
    // target.
    Bytes source = Hex("0102ff 0304ff");
    Bytes target(20);
    BlitDoubled({source.data(), 3, 2, 2}, {target.data(), 5, 5, 4});
    EXPECT_EQ(target, Hex("0101020200 0101020200 0303040400 0303040400"));
    target.assign(20, 0);
    // At three by three, the second pixel keeps one of its two columns and the second row one of
    // its two rows. Columns past the width stay 0 although the row size covers them.
    BlitDoubled({source.data(), 3, 2, 2}, {target.data(), 5, 3, 3});
    EXPECT_EQ(target, Hex("0101020000 0101020000 0303040000 0000000000"));
}

TEST_F(MovieTest, DamagedFrameKeepsTheLastGoodPicture) {
    MovieSource source = PatchworkMovie(32, 32, 8);
    Bytes bytes = EncodeMovie(source);
    // The fifth frame loses all but four bytes to the sixth, so it breaks off in the middle of its picture.
    const std::vector<size_t> offsets = FrameOffsets(bytes);
    // The two sizes still add up to the same total, so the frames from the seventh on are found
    // where they were.
    const size_t both = offsets[6] - offsets[4] - 4;
    const Bytes sizes = {4, 0, 0, 0, static_cast<uint8_t>(both), static_cast<uint8_t>(both >> 8), 0, 0};
    std::copy(sizes.begin(), sizes.end(), &bytes[MovieHeader::kSize + 4 * 4]);

    Use(Movie::Open(bytes, {}));
    for (int frame = 0; frame < 8; ++frame, movie_->NextFrame()) {
        ASSERT_EQ(movie_->CurrentFrame(), frame);
        movie_->DecodeFrame();
        // Frames 4 to 7 show picture 3: the later ones are whole in themselves, but build on one
        // that is lost. Playback moves on regardless.
        EXPECT_TRUE(pixels_ == source.frames[std::min(frame, 3)]) << frame;
    }
    // A fresh movie, to meet the damage on a jump instead of in playing through. Going back to 2
    // still gives a good picture.
    Use(Movie::Open(bytes, {}));
    for (const int frame : {6, 2, 7}) EXPECT_TRUE(Show(frame) == source.frames[std::min(frame, 3)]) << frame;
}

TEST_F(MovieTest, SaysWhyItCannotOpen) {
    MovieSource source = PatchworkMovie(16, 12, 4);
    source.ringFrame = true;
    const Bytes good = EncodeMovie(source);
    // Four frames and the ring frame make five entries of five bytes each.
    const size_t trees = MovieHeader::kSize + 5 * 5;
    const auto damaged = [&](size_t at, uint8_t value) {
        Bytes bytes = good;
        bytes[at] = value;
        return bytes;
    };
    const std::pair<Bytes, std::error_code> cases[] = {
        {Bytes(good.begin(), good.begin() + 110), MovieError::Truncated},
        {Bytes(good.begin(), good.end() - 1), MovieError::Truncated},
        {damaged(3, '1'), MovieError::BadHeader},
        {damaged(4, 0), MovieError::BadHeader},      // no width
        {damaged(12, 250), MovieError::Truncated},   // 250 frames, of which 4 are there
        {damaged(trees, 0), MovieError::BadTables},  // no tree is there, nor the closing bits
    };
    for (const auto& [bytes, reason] : cases) {
        WriteFile("movie.smk", bytes);
        std::error_code error;
        EXPECT_FALSE(Movie::Open("movie.smk", {}, error));
        EXPECT_EQ(error, reason) << bytes.size();
    }
    std::error_code error;
    EXPECT_FALSE(Movie::Open("none.smk", {}, error));
    // A file that is not there gives the system's own error instead of a MovieError.
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    WriteFile("movie.smk", good);
    // The undamaged bytes do open, so the failures above come from the damage.
    EXPECT_TRUE(Movie::Open("movie.smk", {}, error));
}

TEST_F(MovieTest, DamagedBytesFailToOpenOrRunToTheEnd) {
    std::error_code error;
    const auto driver = SoundDriver::Start({}, 1, error);
    MovieSource source = PatchworkMovie(16, 12, 4);
    source.ringFrame = true;
    source.tracks = {{{2000, 8, 1}, sample::ToneSamples({2000, 8, 1}, 100, 400)}};
    const Bytes good = EncodeMovie(source);
    // Whatever the length, a movie that breaks off early is refused at opening, the empty one
    // included.
    for (size_t size = 0; size < good.size(); size += 7) EXPECT_FALSE(Movie::Open(Bytes(&good[0], &good[size]), {}));

    int opened = 0;
    for (size_t at = 0; at < good.size(); ++at) {
        Bytes bytes = good;
        // One byte at a time is changed: at even places every bit, at odd ones a single bit, which
        // is likelier to leave a value that still passes.
        bytes[at] ^= at % 2 == 0 ? 0xFF : 0x04;
        auto movie = Movie::Open(bytes, {.soundDriver = driver.get()});
        if (!movie) continue;
        ++opened;
        Use(std::move(movie));
        for (int i = 0; i < 6; ++i, Wait(100)) {
            movie_->IsFrameDue();
            movie_->TakeNewPalette();
            Advance();
        }
        // The damaged byte may be in the frame count, so the count is taken from the movie. With
        // the usual 4 frames, six steps end at frame 2.
        EXPECT_EQ(movie_->CurrentFrame(), 6 % movie_->FrameCount());
    }
    // Keeps the test from passing because nearly everything was refused.
    EXPECT_GT(opened, 100);
}

TEST_F(MovieTest, KeepsItsRateFromTheFirstPollOn) {
    MovieSource source = PatchworkMovie(8, 8, 4);
    source.frameMicroseconds = 66'670;
    Open(source);
    Advance();
    // Time before the first poll does not count, so this half second must not make frames overdue.
    Wait(500);
    const std::vector<int> times = Run(10'002);
    ASSERT_EQ(times.size(), 150U);
    // Multiples of 66.67 ms, rounded up to the tick: 66.67, 133.34 and 200.01 give 67, 134 and
    // 201. The 150th falls at 10,000.5, so at 10,001; a period rounded to 67 ms would put it at
    // 10,050.
    EXPECT_THAT(std::span(times.data(), 3), ElementsAre(67, 134, 201));
    EXPECT_EQ(times.back(), 10'001);
}

TEST_F(MovieTest, SlowPlayerCatchesUpOrSlowsTheMovie) {
    const struct {
        bool noSkip;
        int stall;
        std::vector<int> times;
    } cases[] = {
        {false, 320, {0, 1, 2, 70, 170}},
        {false, 1500, {0, 100}},
        {true, 120, {0, 70, 170}},
        {true, 320, {0, 100}},
    };
    // A frame lasts 100 ms. After Run(10) and a stall of 320 the time is 330, so frames due at
    // 100, 200 and 300 follow in three turns, and the next ones at 400 and 500 come after 70 and
    // 170. Too long a stall starts the timing afresh with the frame shown: 0, then 100. With
    // noSkip, 320 is already too long, while 120 is still made up.
    for (const auto& test : cases) {
        Open(PatchworkMovie(8, 8, 20), {.noSkip = test.noSkip});
        EXPECT_THAT(Run(10), ElementsAre(0));
        Wait(test.stall);
        EXPECT_EQ(Run(200), test.times) << test.noSkip << ' ' << test.stall;
    }
}

class MovieSoundTest : public MovieTest {
protected:
    /// Opens a movie whose sound, during each frame, stands at 256 times one more than the frame's number. The last
    /// frame carries `tail` more frames of the first track, at its own level.
    void OpenCounting(int frameCount, bool noSkip = false, size_t tail = 0) {
        MovieSource source = PatchworkMovie(8, 8, frameCount);
        // Two tracks that add up to it.
        source.tracks = {{.format = {8000, 8, 1}, .packed = true}, {.format = {11000, 8, 1}, .packed = false}};
        // Growing the samples fills just the new part, so each 100 ms has its own level: 128 is
        // silence, and frame n adds n steps of 256 in the 16-bit mix. The second track adds one
        // more step throughout, which tells frame 0 from silence.
        for (int frame = 0; frame < frameCount; ++frame)
            source.tracks[0].samples.resize(800 * (frame + 1), 128 + frame);
        source.tracks[0].samples.resize(source.tracks[0].samples.size() + tail, 128 + frameCount - 1);
        source.tracks[1].samples.resize(1100 * frameCount, 129);
        Open(source, {.noSkip = noSkip, .soundDriver = driver_.get()});
    }

    /// The frame whose sound is heard now; -1 for silence.
    static int HeardFrame() { return Listen(1).frames.back().left / 256 - 1; }

    // Stands before the driver, whose initialiser writes to it.
    std::error_code error_;
    std::unique_ptr<SoundDriver> driver_ = SoundDriver::Start({}, 1, error_);
};

TEST_F(MovieSoundTest, WaitsForTheFirstPollAndThenFollowsThePictures) {
    OpenCounting(40);
    Advance();
    Wait(300);
    // Without a poll the sound does not start, however much time goes by.
    EXPECT_EQ(HeardFrame(), -1);
    Run(50);
    for (int shown = 0; shown < 90; ++shown) {
        ASSERT_EQ(movie_->CurrentFrame(), (shown + 1) % 40);
        ASSERT_EQ(HeardFrame(), shown % 40);
        // These 99 ms and the one that HeardFrame listens for make up a frame's 100, so the checks
        // stay in the middle of a frame. Ninety frames take it twice across the loop.
        Run(99);
    }

    movie_->GoToFrame(30);
    // A jump fades the sound out over the ramp, and it stays silent until the next poll.
    Wait(Mixer::kRampMilliseconds);
    EXPECT_EQ(HeardFrame(), -1);
    Run(50);
    EXPECT_EQ(HeardFrame(), 30);
    driver_->SetMasterVolume(0);
    Wait(Mixer::kRampMilliseconds);
    EXPECT_EQ(HeardFrame(), -1);
}

TEST_F(MovieSoundTest, GoesOnThroughAStallAndIsInStepAfterIt) {
    for (const bool noSkip : {false, true}) {
        OpenCounting(40, noSkip);
        Run(50);
        Wait(800);
        // At 850 ms the sound has reached frame 8 although no one polled.
        EXPECT_EQ(HeardFrame(), 8);
        Run(20);
        // Without noSkip the pictures catch up, one each turn through frame 8. With noSkip just
        // frame 1 is shown, and the sound goes back to it.
        EXPECT_EQ(movie_->CurrentFrame(), noSkip ? 2 : 9);
        EXPECT_EQ(HeardFrame(), noSkip ? 1 : 8);
    }
}

TEST_F(MovieSoundTest, EndsOnceWhenThePlayerStaysOnTheLastFrame) {
    OpenCounting(3, true);
    Run(150);
    Mixer::Get()->StartRecording();
    // Polls without moving on. Of the 300 ms of sound, 150 are left when recording starts; sound
    // that looped would last longer.
    for (int i = 0; i < 500; ++i, Wait(1)) movie_->IsFrameDue();
    const Heard heard{Mixer::Get()->TakeRecording(), Mixer::kDefaultRate};
    EXPECT_NEAR(heard.SoundingFrames(), 0.15 * Mixer::kDefaultRate, 2);
}

TEST_F(MovieSoundTest, KeepsWhatItHoldsWhenALongPacketComes) {
    // When the last packet is read ahead, at frame 39, the first track holds its frames 26,400 to 47,200 in a ring of
    // 32,768 frames, so across its end. The 12,800 frames of that packet need a ring twice as large, in which those
    // from 32,768 on have another place.
    OpenCounting(60, false, 12'000);
    Run(50);
    // Stops short of the loop, since the last frame's sound is 1.5 seconds longer than its
    // picture.
    for (int shown = 0; shown < 59; ++shown) {
        ASSERT_EQ(movie_->CurrentFrame(), shown + 1);
        ASSERT_EQ(HeardFrame(), shown);
        Run(99);
    }
}

TEST_F(MovieSoundTest, AllocatesAndFreesNothingWhileTheMixerIsHeld) {
    // The windows grow from nothing as the movie opens, read ahead, let go of what was heard, and start again at a jump
    // back and at the loop, and go with the movie. Nothing records the mix, which would allocate for itself.
    std::mutex& mixer = *Mixer::Get()->Lock().mutex();
    const size_t heapCalls = HeapCallsWhileHeld(mixer, [this] {
        OpenCounting(40);
        Run(3'000);
        // Thirty frames, 0 to 29, are shown in the 3,000 ms. The second run shows 35 from frame 10
        // on, which leads across the loop to 45 - 40 = 5.
        EXPECT_EQ(movie_->CurrentFrame(), 30);
        movie_->GoToFrame(10);
        Run(3'500);
        EXPECT_EQ(movie_->CurrentFrame(), 5);
        // Done while the calls are still counted, so that freeing the movie's sound is covered
        // too.
        movie_.reset();
    });
    EXPECT_EQ(heapCalls, 0U);
}

}  // namespace
}  // namespace platform
