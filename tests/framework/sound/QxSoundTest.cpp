/*
 * Sounds are played through the application's channels and judged by what the mixer recorded and
 * by the "SoundEnded" events, where 1 means played out and 0 stopped. Two clocks matter:
 * platform::Wait and Listen let the mixer run on alone, whereas RunFor and RunPass also give the
 * loop its turns. In those turns natural ends are told to the scene and sounds no longer in use
 * are deleted, so many tests look at the state before and after a single pass. Tests with
 * QxSoundKindTest run once for sounds in memory and once for streams.
 */
#include <algorithm>
#include <cmath>

#include "framework/FrameworkFixture.h"
#include "platform/audio/SoundDriver.h"
#include "sample/writers/WaveWriter.h"
#include "support/Listen.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The pitches are multiples of 10, since PitchesToCome rounds to 10, and far enough apart to tell
// which tone was heard.
constexpr int kA = 200;
constexpr int kB = 400;
constexpr int kC = 800;
// The mixer's output is 22,050 frames a second, so 100 ms are 2,205 and a 200 ms tone is 4,410,
// whatever format the tone was stored in.
constexpr size_t kFramesIn100Ms = 2205;

/// The yard has the tones "a", "b" and "c" of 200 ms, each in a format of its own, and more of "a" under numbers.
class QxSoundTest : public FrameworkTest {
protected:
    // "empty" and "text" are there to fail on loading. The numbered sounds are as many as the
    // channels, so that one test can fill them all.
    QxSoundTest() {
        sample::DataFileWriter file = SceneFile("yard");
        file.AddSound("a", sample::WriteTone({}, kA, 200))
            .AddSound("b", sample::WriteTone({11025, 8, 1}, kB, 200))
            .AddSound("c", sample::WriteTone({44100, 16, 2}, kC, 200))
            .AddSound("empty", {})
            .AddSound("text", Hex("'no sound at all'"));
        for (int i = 0; i < QxApplication::kSoundChannelCount; ++i)
            file.AddSound(std::to_string(i), sample::WriteTone({}, kA, 200, 0));
        file.Save("hd/yard.lmr");
    }

    void SetUp() override { Enter(); }

    std::vector<std::string> Ends() { return events_.Take("SoundEnded"); }

    /// The pitches that are heard from now until all is quiet, one for each play of a tone, as the loop runs.
    static std::vector<int> PitchesToCome() {
        std::vector<int> pitches;
        platform::Mixer& mixer = *platform::Mixer::Get();
        for (;;) {
            // Each recording is as long as one tone, so each play yields one pitch. A silent
            // recording ends the list, and so does an eleventh pitch, which keeps an endless sound
            // from hanging the test.
            mixer.StartRecording();
            RunFor(200);
            const Heard heard{mixer.TakeRecording(), mixer.OutputRate()};
            if (heard.SoundingFrames() == 0 || pitches.size() > 10) return pitches;
            pitches.push_back(static_cast<int>(std::lround(heard.Pitch() / 10) * 10));
        }
    }

    // FindSound does not load anything: it finds nothing once a sound is deleted, although the
    // yard's file still has it.
    bool AnyIsLoaded() { return App().FindSound("a") || App().FindSound("b") || App().FindSound("c"); }
};

/// The same, for sounds in memory and for streams.
class QxSoundKindTest : public QxSoundTest, public testing::WithParamInterface<bool> {
protected:
    bool Play(std::string_view name, QxSoundOptions options = {}) {
        // The test's parameter decides, whatever the caller put into options.streamed.
        options.streamed = GetParam();
        return App().PlaySound(name, options);
    }
};

INSTANTIATE_TEST_SUITE_P(, QxSoundKindTest, testing::Bool(),
                         [](const auto& test) { return test.param ? "Stream" : "Sample"; });

TEST_P(QxSoundKindTest, PlaysAsAskedThenTellsTheSceneAndIsDeleted) {
    ASSERT_TRUE(Play("B", {.channel = 13, .loops = 2, .volume = 64, .pan = 0, .startMs = 100}));
    EXPECT_TRUE(App().SoundStatus("b"));
    EXPECT_TRUE(App().IsChannelBusy(13));
    EXPECT_EQ(App().ChannelSound(13), App().FindSound("b"));

    const Heard heard = Listen(500);
    EXPECT_NEAR(heard.Pitch(), kB, 1);
    EXPECT_NEAR(heard.LeftPeak(), 0.25, 0.01);
    EXPECT_EQ(heard.RightPeak(), 0);
    // Starting at 100 ms shortens only the first of the two loops: 100 + 200 ms are heard, 3 times
    // 2,205 frames.
    EXPECT_NEAR(heard.SoundingFrames(), 3 * kFramesIn100Ms, 2);

    EXPECT_FALSE(App().SoundStatus("b"));
    EXPECT_FALSE(App().IsChannelBusy(13));
    // The channel is already free by the clock, but the scene is told, and the sound deleted, only
    // in the next pass. The event has the name as it was asked for, "B".
    EXPECT_THAT(Ends(), IsEmpty());
    RunPass();
    EXPECT_THAT(Ends(), ElementsAre("SoundEnded B 1"));
    EXPECT_FALSE(AnyIsLoaded());
}

TEST_P(QxSoundKindTest, AStopIsToldAtOnceAndIsHeardFadingOutAfterTheSoundIsDeleted) {
    Play("a");
    RunFor(50);
    App().StopSound("a");
    EXPECT_FALSE(App().SoundStatus("a"));
    EXPECT_THAT(Ends(), ElementsAre("SoundEnded a 0"));
    RunPass();
    EXPECT_FALSE(AnyIsLoaded());

    // The sound object is gone by now, so this tail comes from the mixer, which fades the tone out
    // within RampFrames instead of cutting it off.
    const size_t fading = Listen(50).SoundingFrames();
    EXPECT_GT(fading, RampFrames() / 2);
    EXPECT_LT(fading, RampFrames());
}

// A sample ignores a pan that comes without a volume, so its right side is heard, while a stream
// obeys it. When a later play gives only a volume, the stream keeps the pan of 0 and the sample is
// heard on the right again. With neither given, the last volume of 32 stays.
TEST_P(QxSoundKindTest, OnlyAStreamTakesAPanWithoutAVolumeAndKeepsItsOwn) {
    Play("a", {.pan = 0});
    EXPECT_EQ(Listen(50).RightPeak() == 0, GetParam());
    Play("a", {.volume = 127, .pan = 0});
    Play("a", {.volume = 32});
    EXPECT_EQ(Listen(50).RightPeak() == 0, GetParam());
    Play("a");
    EXPECT_EQ(App().FindSound("a")->GetVolume(), 32);
}

TEST_P(QxSoundKindTest, PauseKeepsThePlaceAndTheLoopsAndRevivesNothing) {
    Play("a", {.loops = 2});
    Play("b");
    Play("c");
    App().StopSound("c");
    // No pass runs in these 300 ms, so at the pause "a" has 100 ms of its two loops left, "b" has
    // played out without the scene being told, and "c" was stopped.
    platform::Wait(300);
    App().PauseAllSounds();
    RunFor(20);
    EXPECT_EQ(Listen(500).SoundingFrames(), 0U);
    EXPECT_FALSE(App().SoundStatus("a"));
    // Passes during the pause do not report the end of "b". It comes after the resume, together
    // with that of "a".
    EXPECT_THAT(Ends(), ElementsAre("SoundEnded c 0"));

    App().ResumeAllSounds();
    const Heard heard = Listen(300);
    EXPECT_NEAR(heard.Pitch(), kA, 1);
    EXPECT_EQ(heard.SoundingFrames(), kFramesIn100Ms);
    RunPass();
    EXPECT_THAT(Ends(), ElementsAre("SoundEnded a 1", "SoundEnded b 1"));
}

TEST_P(QxSoundKindTest, OutlivesItsSceneAndDataFile) {
    Play("c", {.loops = QxSoundOptions::kLoopForever});
    Enter("stable");
    // The yard's file is closed, so "a" can no longer be loaded, while "c" plays on from what it
    // already holds.
    EXPECT_FALSE(App().GetSound("a"));
    EXPECT_NEAR(Listen(1000).Pitch(), kC, 1);
    // With true the sounds are deleted at once, so no pass is needed before the last check.
    App().StopAllSounds(true);
    EXPECT_THAT(Ends(), ElementsAre("SoundEnded c 0"));
    EXPECT_FALSE(AnyIsLoaded());
}

TEST_P(QxSoundKindTest, LoadFailuresAreLogged) {
    for (const char* name : {"missing", "empty", "text"}) {
        EXPECT_FALSE(Play(name));
        EXPECT_FALSE(App().FindSound(name));
    }
    EXPECT_THAT(ReadLog(), HasSubstr("Can't find sound missing.\n"));
    EXPECT_THAT(ReadLog(), HasSubstr("Load error for sound empty, reason: "));
    // The message about the size is logged for a sample only. For a stream the search must come
    // back with npos.
    EXPECT_EQ(ReadLog().find("Size is 0 for sound empty.\n") == std::string::npos, GetParam());
    EXPECT_THAT(ReadLog(), HasSubstr("Load error for sound text, reason: Not a valid WAVE file.\n"));
}

TEST_F(QxSoundTest, QueuedSoundsPlayInTurnEachInThePassThatEndsTheOneBefore) {
    for (const char* name : {"a", "b", "a", "c"}) ASSERT_TRUE(App().PlaySound(name, {.channel = 2, .queue = true}));
    // Each place in a queue counts as one use, so "a", queued twice, has two.
    EXPECT_EQ(App().FindSound("a")->GetUseCount(), 2);
    // The first "a" is over after this wait, but without a pass "b" does not count as playing yet.
    // The channel stays busy because of the sounds still waiting in it.
    platform::Wait(200);
    EXPECT_TRUE(App().IsChannelBusy(2));
    EXPECT_FALSE(App().SoundStatus("b"));
    RunPass();
    EXPECT_TRUE(App().SoundStatus("b"));

    EXPECT_THAT(PitchesToCome(), ElementsAre(kB, kA, kC));
    EXPECT_THAT(Ends(), ElementsAre("SoundEnded a 1", "SoundEnded b 1", "SoundEnded a 1", "SoundEnded c 1"));
    EXPECT_FALSE(AnyIsLoaded());
}

TEST_F(QxSoundTest, QueuedSoundsFollowEachOtherWithinAMillisecondWhileTheSceneIsPaused) {
    // Nothing but the sounds' ends is due, so the loop wakes for them alone.
    Scene().SetPaused(true);
    constexpr size_t kToneFrames = 2 * kFramesIn100Ms;
    const struct {
        std::vector<const char*> queued;
        const char* stoppedWhileWaiting;
    } rows[] = {{{"a", "b"}, nullptr}, {{"a", "b", "c"}, nullptr}, {{"a", "b", "c"}, "b"}, {{"a", "b", "a", "c"}, "b"}};
    for (const auto& row : rows) {
        for (const char* name : row.queued) ASSERT_TRUE(App().PlaySound(name, {.channel = 2, .queue = true}));
        if (row.stoppedWhileWaiting) App().StopSound(row.stoppedWhileWaiting);
        // A sound stopped while it waits is never heard but still reports an end, so it is left
        // out of the tones and not out of the number of events below.
        const size_t tones = row.queued.size() - (row.stoppedWhileWaiting ? 1 : 0);

        platform::Mixer& mixer = *platform::Mixer::Get();
        mixer.StartRecording();
        RunFor(static_cast<uint32_t>(200 * tones + 300));
        const Heard heard{mixer.TakeRecording(), mixer.OutputRate()};
        const std::string what =
            std::to_string(row.queued.size()) + (row.stoppedWhileWaiting ? " with one stopped" : "");

        // Every 200 ms tone takes its own 4,410 frames, and a millisecond is 22 of them.
        const auto sounding = [](const platform::StereoFrame& frame) { return frame != platform::StereoFrame(); };
        const auto end = heard.frames.begin() + static_cast<std::ptrdiff_t>(heard.SoundingFrames());
        const auto first = std::find_if(heard.frames.begin(), end, sounding);
        // Each join may cost up to a millisecond: three tones may take 13,230 frames, give or take
        // 44.
        EXPECT_NEAR(end - first, tones * kToneFrames, 22 * (tones - 1)) << what;
        size_t longestSilence = 0;
        // A tone has single zero frames where its wave crosses zero, so only the longest run of
        // them tells a gap between two sounds.
        for (size_t silence = 0; const platform::StereoFrame& frame : std::span(first, end)) {
            silence = sounding(frame) ? 0 : silence + 1;
            longestSilence = std::max(longestSilence, silence);
        }
        EXPECT_LT(longestSilence, 22u) << what;
        EXPECT_EQ(Ends().size(), row.queued.size()) << what;
        EXPECT_FALSE(App().IsChannelBusy(2)) << what;
    }
}

TEST_F(QxSoundTest, AQueuedSoundStartsAtTheFrameAfterTheLastOneOfTheSoundBefore) {
    // Steady levels of 4,410 frames: 8,192 at volume 64, 4,128.25; 2,205 frames of 11,025 Hz at 16,384, doubled, and
    // panned to the left; 8,820 stereo frames of 44,100 Hz at 4,096. After the pass that the requests wake, the loop's
    // turns come 50 ms after each end, so only the mix can join the sounds.
    const platform::WaveFormat kEightBit{11025, 8, 1};
    const platform::WaveFormat kStereo{44100, 16, 2};
    SceneFile("yard")
        .AddSound("low", sample::WriteWave({}, sample::EncodeSamples({}, std::vector(4410, 0.25F))))
        .AddSound("high", sample::WriteWave(kEightBit, sample::EncodeSamples(kEightBit, std::vector(2205, 0.5F))))
        .AddSound("wide", sample::WriteWave(kStereo, sample::EncodeSamples(kStereo, std::vector(8820, 0.125F))))
        .Save("hd/yard.lmr");
    Enter();
    Scene().SetPaused(true);
    const std::vector<platform::StereoFrame> low(4410, {4128, 4128});
    const std::vector<platform::StereoFrame> high(4410, {16384, 0});
    // "wide" is asked for with neither volume nor pan, so it has to come out at its full level on
    // both sides: what "high" was given on the same channel does not carry over.
    const std::vector<platform::StereoFrame> wide(4410, {4096, 4096});
    const struct {
        const char* stoppedWhileWaiting;
        std::vector<std::vector<platform::StereoFrame>> heard;
        std::vector<std::string> ends;
    } rows[] = {
        {nullptr, {low, high, wide}, {"SoundEnded low 1", "SoundEnded high 1", "SoundEnded wide 1"}},
        {"high", {low, wide}, {"SoundEnded high 0", "SoundEnded low 1", "SoundEnded wide 1"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stoppedWhileWaiting ? row.stoppedWhileWaiting : "none");
        platform::Mixer& mixer = *platform::Mixer::Get();
        mixer.StartRecording();
        ASSERT_TRUE(App().PlaySound("low", {.channel = 2, .queue = true, .volume = 64}));
        ASSERT_TRUE(App().PlaySound("high", {.channel = 2, .queue = true, .volume = 127, .pan = 0}));
        ASSERT_TRUE(App().PlaySound("wide", {.channel = 2, .queue = true}));
        if (row.stoppedWhileWaiting) App().StopSound(row.stoppedWhileWaiting);
        RunPass();
        for (size_t tone = 0; tone < row.heard.size(); ++tone) {
            // The ends fall at 200, 400 and 600 ms and the passes at 250, 450 and 650.
            platform::Wait(tone == 0 ? 250 : 200);
            RunPass();
            EXPECT_TRUE(App().IsChannelBusy(2) == (tone + 1 < row.heard.size())) << tone;
        }
        platform::Wait(150);
        std::vector<platform::StereoFrame> expected;
        for (const auto& part : row.heard) expected.insert(expected.end(), part.begin(), part.end());
        // The waits add up to 250 + 200 (n - 1) + 150 = 200 (n + 1) ms for n tones, so the
        // recording is one tone's length longer than the sound, and that rest must be silent.
        expected.resize((row.heard.size() + 1) * 4410);
        EXPECT_TRUE(mixer.TakeRecording() == expected);
        EXPECT_EQ(Ends(), row.ends);
        RunPass();
        EXPECT_FALSE(AnyIsLoaded());
    }
}

TEST_F(QxSoundTest, TheEndOfASoundIsToldInTheTurnOfItsLastFrame) {
    // 4,410 frames at 22,050 Hz last 200 ms; one more lasts into the 201st.
    SceneFile("yard")
        .AddSound("even", sample::WriteWave({}, sample::EncodeSamples({}, std::vector(4410, 0.25F))))
        .AddSound("odd", sample::WriteWave({}, sample::EncodeSamples({}, std::vector(4411, 0.25F))))
        .Save("hd/yard.lmr");
    Enter();
    Scene().SetPaused(true);
    uint32_t told = 0;
    for (const auto& [name, milliseconds] : {std::pair("even", 200U), {"odd", 201U}}) {
        const uint32_t start = platform::Ticks();
        // The handler notes the tick at which the event is raised, so a report that is late by one
        // turn shows up as a wrong number of milliseconds.
        events_.On("SoundEnded " + std::string(name) + " 1", [&] { told = platform::Ticks(); });
        ASSERT_TRUE(App().PlaySound(name));
        RunFor(300);
        EXPECT_EQ(told - start, milliseconds) << name;
    }

    // A channel of its own names the same moment, and at once for a sound that has ended or was stopped.
    QxSoundChannel channel;
    QxSample& sound = *App().GetSound("even", false);
    channel.Append(sound);
    const uint32_t start = platform::Ticks();
    // With false, Service names the moment of the end and leaves the sound in its place, also once
    // it has ended or was stopped. With true it takes the sound out, after which the channel is
    // empty and has nothing due.
    EXPECT_EQ(channel.Service(false), platform::Deadline::At(start + 200));
    platform::Wait(200);
    EXPECT_EQ(channel.Service(false), platform::Deadline::Now()) << "ended";
    sound.Stop();
    EXPECT_EQ(channel.Service(false), platform::Deadline::Now()) << "stopped";
    EXPECT_EQ(channel.Service(true), platform::Deadline::Never());
    EXPECT_TRUE(channel.IsEmpty());
}

TEST_F(QxSoundTest, ASoundThatEndsBeyondTheHorizonDoesNotHaveTheLoopSpin) {
    // 65,535 plays of 33 s end 2^31 ms and more from now, which a tick would take for the past.
    sample::DataFileWriter file = SceneFile("stable");
    file.AddSound("long", sample::WriteTone({11025, 8, 1}, kA, 33'000)).Save("hd/stable.lmr");
    Enter("stable");
    ASSERT_TRUE(App().PlaySound("long", {.loops = 65'535}));
    const uint32_t start = platform::Ticks();
    int passes = 0;
    // A loop that took the far end for the past would return at once each time and reach 100
    // passes. Looking every 100 ms makes about 10 in the second.
    for (; platform::TicksSince(start) < 1000 && passes < 100; ++passes) RunPass();
    // The loop looks at it every 100 ms, as at anything that is not due.
    EXPECT_LE(passes, 12);
    EXPECT_TRUE(App().SoundStatus("long"));
}

// Another play of a sound that is playing ends the first with a 0 and frees channel 3. The whole
// 200 ms are then heard from channel 5, not just the 50 that were left.
TEST_F(QxSoundTest, PlayingSoundStartsOverOnTheChosenChannel) {
    App().PlaySound("a", {.channel = 3});
    RunFor(150);
    EXPECT_TRUE(App().PlaySound("a", {.channel = 5}));
    EXPECT_THAT(Ends(), ElementsAre("SoundEnded a 0"));
    EXPECT_FALSE(App().ChannelSound(3));
    EXPECT_TRUE(App().IsChannelBusy(5));
    EXPECT_EQ(Listen(300).SoundingFrames(), 2 * kFramesIn100Ms);
}

TEST_F(QxSoundTest, PreemptingStopsTheWholeQueue) {
    // "b" is itself among the sounds being stopped and must play all the same. "a" stands in the
    // queue twice but reports its stop once.
    for (const auto& [name, pitch] : {std::pair("c", kC), {"b", kB}}) {
        for (const char* queued : {"a", "b", "a"}) App().PlaySound(queued, {.channel = 0, .queue = true});
        EXPECT_TRUE(App().PlaySound(name, {.channel = 0, .preempt = true}));
        EXPECT_THAT(Ends(), ElementsAre("SoundEnded a 0", "SoundEnded b 0"));
        EXPECT_THAT(PitchesToCome(), ElementsAre(pitch));
        EXPECT_THAT(Ends(), ElementsAre("SoundEnded " + std::string(name) + " 1"));
        EXPECT_FALSE(AnyIsLoaded());
    }
}

TEST_F(QxSoundTest, RefusesOrRedirectsWhenChannelsAreTaken) {
    for (int i = 0; i < QxApplication::kSoundChannelCount; ++i) {
        // Without a channel given, the lowest free one is taken, so sound i lands on channel i.
        App().PlaySound(std::to_string(i));
        ASSERT_EQ(App().ChannelSound(i)->GetName(), std::to_string(i));
    }
    const struct {
        QxSoundOptions options;
        bool accepted;
        const char* log;
    } cases[] = {
        {{.channel = 16}, false, "There is no channel 16 for sound a.\n"},
        {{.channel = -2, .addReference = true}, false, "There is no channel -2 for sound a.\n"},
        {{}, false, "No free sound channels for sound a.  Try QueueSound or ForceSound to force playback.\n"},
        {{.channel = 4}, false, "Channel 4 not free for sound a.  Try QueueSound or ForceSound to force playback.\n"},
        {{.preempt = true}, true, "No free sound channels to preempt sound a.  Defaulting to channel 15\n"},
        {{.queue = true, .preempt = true},
         true,
         "You can't both preempt AND queue a sound! Queuing sound (a)\n"
         "No free sound channels to queue sound a.  Defaulting to channel 15\n"},
    };
    for (const auto& test : cases) {
        const size_t logged = ReadLog().size();
        EXPECT_EQ(App().PlaySound("a", test.options), test.accepted);
        // The log is not cleared between the rows, so only what was added since `logged` is
        // compared.
        EXPECT_EQ(ReadLog().substr(logged), test.log);
    }
    EXPECT_THAT(Ends(), ElementsAre("SoundEnded 15 0"));
    EXPECT_THAT(PitchesToCome(), ElementsAre(kA, kA));
    EXPECT_FALSE(AnyIsLoaded());
}

TEST_F(QxSoundTest, ReferenceKeepsASoundLoaded) {
    App().PlaySound("a", {.addReference = true});
    RunFor(300);
    // The sound ended long ago and is still there because of its reference. Letting go of it
    // succeeds once, and after the pass that deletes the sound there is nothing left to let go of.
    EXPECT_TRUE(App().AddSoundRef("A", false));
    RunPass();
    EXPECT_FALSE(App().AddSoundRef("a", false));

    // Letting go too often takes nothing from the queue's own use.
    App().PlaySound("a");
    App().PlaySound("b", {.channel = 0, .queue = true});
    App().AddSoundRef("b", false);
    EXPECT_THAT(PitchesToCome(), ElementsAre(kA, kB));
    EXPECT_FALSE(AnyIsLoaded());
}

TEST_F(QxSoundTest, StoppedSoundPlaysTheNextTimeItIsAskedFor) {
    App().GetSound("a", true)->Stop();
    App().PlaySound("a");
    EXPECT_THAT(PitchesToCome(), ElementsAre(kA));
    EXPECT_THAT(Ends(), ElementsAre("SoundEnded a 0", "SoundEnded a 1"));

    // Stopped while it waits: that play is dropped, whatever happens to the sound meanwhile.
    App().PlaySound("b", {.volume = 0});
    App().PlaySound("a", {.channel = 0, .queue = true});
    App().StopSound("a");
    App().PlaySound("a", {.channel = 1, .startMs = 50});
    EXPECT_THAT(PitchesToCome(), ElementsAre(kA));
    // Played from 50 ms, the second "a" ends 50 ms before "b".
    EXPECT_THAT(Ends(), ElementsAre("SoundEnded a 0", "SoundEnded a 1", "SoundEnded b 1"));
    // The one use left is the reference that GetSound took at the start with true.
    EXPECT_EQ(App().FindSound("a")->GetUseCount(), 1);
}

TEST_F(QxSoundTest, SoundInTwoQueuesPlaysOnceForEach) {
    App().PlaySound("a", {.channel = 7});
    // Channel 1 is free, but "a" is still playing on channel 7. Being queued, it waits for that
    // play to finish instead of starting over, so both plays end with a 1.
    App().PlaySound("a", {.channel = 1, .queue = true});
    EXPECT_THAT(PitchesToCome(), ElementsAre(kA, kA));
    EXPECT_THAT(Ends(), ElementsAre("SoundEnded a 1", "SoundEnded a 1"));
    EXPECT_FALSE(AnyIsLoaded());
}

TEST_F(QxSoundTest, SoundThatFailsToStartEndsAndLeavesItsQueue) {
    // These take every voice straight from the driver, so the application still sees its channels
    // as free and the failure comes only when the driver is asked to start "a". The vector has to
    // live on, as it owns the sounds that hold the voices.
    std::vector<std::unique_ptr<platform::Sound>> everyVoice;
    for (int i = 0; i < QxApplication::kSoundChannelCount; ++i) {
        everyVoice.push_back(App().GetSoundDriver()->LoadSample(sample::WriteTone({}, kC, 200)));
        everyVoice.back()->Play();
    }
    App().PlaySound("a");
    RunPass();
    EXPECT_THAT(ReadLog(), HasSubstr("Error starting sound a: AIL_quick_play returned "));
    EXPECT_THAT(Ends(), ElementsAre("SoundEnded a 0"));
    EXPECT_FALSE(AnyIsLoaded());
}

TEST_F(QxSoundTest, SceneMayDoAnythingWhenASoundEnds) {
    int replays = 0;
    // The first end of "a" replays it, the second starts "b" twice, and the end of "b" deletes
    // everything and plays "c". That makes a, a, b, c, since the first "b" is cut off and its 0
    // has no handler.
    events_.On("SoundEnded a 1", [&] {
        if (++replays == 1) return void(App().PlaySound("a", {.channel = 0, .preempt = true}));
        App().PlaySound("b");
        // Starting over retires and deletes sounds, in the middle of the service that called us.
        App().PlaySound("b");
    });
    events_.On("SoundEnded b 1", [&] {
        App().StopAllSounds(true);
        App().PlaySound("c");
    });
    App().PlaySound("a");
    EXPECT_THAT(PitchesToCome(), ElementsAre(kA, kA, kB, kC));
    EXPECT_FALSE(AnyIsLoaded());
}

// The plain fixture is used because QxSoundTest enters the yard in SetUp, before a test could turn
// the sound off.
TEST_F(FrameworkTest, WithSoundOffNothingIsLoadedOrHeard) {
    Set("Sound", 0U);
    SceneFile("yard").AddSound("a", sample::WriteTone({}, kA, 200)).Save("hd/yard.lmr");
    Enter();
    EXPECT_FALSE(App().PlaySound("a", {.addReference = true}));
    EXPECT_FALSE(App().FindSound("a"));
}

TEST_F(QxSoundTest, AQueueDoesNotGrowWithoutEnd) {
    constexpr int kCapacity = QxSoundChannel::kCapacity;
    // The loop asks once more than the queue can hold, and only that last request is refused.
    for (int i = 0; i <= kCapacity; ++i) EXPECT_EQ(App().PlaySound("a", {.channel = 1, .queue = true}), i < kCapacity);
    EXPECT_THAT(ReadLog(), HasSubstr("The queue of channel 1 is too long for sound a."));

    // No pass runs between these plays, so the stopped ones must give up their places and uses by
    // themselves, or the queue would fill up and refuse a later one.
    for (int i = 0; i < 2 * kCapacity; ++i) EXPECT_TRUE(App().PlaySound("b", {.channel = 1, .preempt = true}));
    EXPECT_LE(App().FindSound("b")->GetUseCount(), kCapacity);
    EXPECT_THAT(PitchesToCome(), ElementsAre(kB));
}

}  // namespace
