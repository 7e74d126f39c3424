#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/audio/MemorySource.h"
#include "platform/audio/Voice.h"
#include "support/Allocations.h"
#include "support/Listen.h"

namespace platform {
namespace {

// At 8,000 Hz a ramp takes 40 frames, 8 to the millisecond, and a level of 16,000 falls by 400 a frame.
constexpr uint32_t kRate = 8000;
constexpr int16_t kLevel = 16000;

/// 16-bit mono frames, at the mixer's rate unless another is given.
std::shared_ptr<SampleSource> Source(const std::vector<int>& levels, uint32_t rate = kRate) {
    std::vector<uint8_t> samples;
    for (const int level : levels)
        samples.insert(samples.end(), {static_cast<uint8_t>(level & 0xFF), static_cast<uint8_t>(level >> 8)});
    return std::make_shared<MemorySource>(WaveFormat{.sampleRate = rate}, samples);
}

std::shared_ptr<SampleSource> Steady(int16_t level, size_t frames) { return Source(std::vector<int>(frames, level)); }

std::vector<int> Left(const Heard& heard) {
    std::vector<int> levels;
    for (const StereoFrame& frame : heard.frames) levels.push_back(frame.left);
    return levels;
}

std::vector<int> Right(const Heard& heard) {
    std::vector<int> levels;
    for (const StereoFrame& frame : heard.frames) levels.push_back(frame.right);
    return levels;
}

/// `count` frames that start at `first` and change by `step` from each to the next.
std::vector<int> Line(int first, int step, size_t count) {
    std::vector<int> levels;
    for (size_t i = 0; i < count; ++i) levels.push_back(first + static_cast<int>(i) * step);
    return levels;
}

std::vector<int> Joined(std::vector<int> front, const std::vector<int>& back) {
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

class MixerTest : public testing::Test {
protected:
    MixerTest() { EXPECT_TRUE(mixer_.SetOutputRate(kRate)); }

    static std::unique_ptr<Voice> Play(size_t frames, Voice::Level level = Voice::Level::Own, int16_t value = kLevel) {
        auto voice = std::make_unique<Voice>(Steady(value, frames), level);
        voice->Play();
        return voice;
    }

    Mixer& mixer_ = *Mixer::Get();
};

TEST_F(MixerTest, ASoundCutShortFadesOutFromWhereItWas) {
    // From the last frame at full level down to silence in 40 equal steps, whatever cuts it short.
    const std::vector<int> fade = Joined(Line(15600, -400, 39), std::vector(41, 0));
    const struct {
        const char* cut;
        std::function<void(std::unique_ptr<Voice>&)> apply;
        Voice::Status status;
        uint64_t position;
    } cases[] = {
        {"stop", [](auto& voice) { voice->Stop(); }, Voice::Status::Done, 0},
        {"pause", [](auto& voice) { voice->Pause(); }, Voice::Status::Paused, 16},
        {"stop and free", [](auto& voice) { voice->Stop(), voice.reset(); }, Voice::Status::Done, 0},
        {"free", [](auto& voice) { voice.reset(); }, Voice::Status::Done, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.cut);
        auto voice = Play(800);
        EXPECT_EQ(Left(Listen(2)), std::vector(16, int{kLevel}));
        test.apply(voice);
        if (voice) {
            EXPECT_EQ(voice->GetStatus(), test.status) << "at once";
            EXPECT_EQ(voice->Position(), test.position);
        }
        const Heard heard = Listen(10);
        EXPECT_EQ(Left(heard), fade);
        EXPECT_EQ(heard.RightPeak(), heard.LeftPeak());
    }
}

TEST_F(MixerTest, ASoundEndsWhereItsDataEnds) {
    // Played to the end, or cut short 12 frames before it: the fade never outlasts the data.
    auto whole = Play(20);
    EXPECT_EQ(Left(Listen(5)), Joined(std::vector(20, int{kLevel}), std::vector(20, 0)));
    EXPECT_EQ(whole->GetStatus(), Voice::Status::Done);

    auto cut = Play(20);
    EXPECT_EQ(Left(Listen(1)), std::vector(8, int{kLevel}));
    cut->Stop();
    EXPECT_EQ(Left(Listen(5)), Joined(Line(15600, -400, 12), std::vector(28, 0)));

    // Nothing of it has been heard, so nothing is missed.
    auto unheard = Play(800);
    unheard->Stop();
    EXPECT_EQ(Listen(5).SoundingFrames(), 0U);
}

TEST_F(MixerTest, ASoundPlayedAgainStartsAtFullLevelWhileItsCutFadesOut) {
    auto voice = Play(800);
    Wait(2);
    voice->Stop();
    voice->Play();
    EXPECT_EQ(voice->GetStatus(), Voice::Status::Playing);
    EXPECT_EQ(Left(Listen(10)), Joined(Line(kLevel + 15600, -400, 39), std::vector(41, int{kLevel})));
}

TEST_F(MixerTest, EveryOtherChangeOfLevelTakesTheRamp) {
    // 400 frames at 16,000 and 400 at 4,000, heard for 16 frames before the change. Whatever rises or falls does so in
    // 40 equal steps, the first of them in the first frame after the change.
    const std::vector<int> level = Joined(std::vector(400, int{kLevel}), std::vector(400, 4000));
    const struct {
        const char* change;
        std::function<void(Voice&)> apply;
        std::vector<int> left;
        std::vector<int> right;
        uint64_t position;
    } cases[] = {
        {"gain and pan", [](Voice& voice) { voice.SetGain(0.5, 0.25); },
         Joined(Line(15800, -200, 40), std::vector(40, 8000)), Joined(Line(15700, -300, 40), std::vector(40, 4000)),
         96},
        // Down for 16 frames that pass unheard, to 9,600, and up from there by a 40th of the rest: 160 a frame.
        {"gain from where it is",
         [](Voice& voice) {
             voice.SetGain(0, 0);
             Wait(2);
             voice.SetGain(1, 1);
         },
         Joined(Line(9760, 160, 40), std::vector(40, int{kLevel})),
         {},
         112},
        {"resume",
         [](Voice& voice) {
             voice.Pause();
             Wait(10);
             voice.Play();
         },
         Joined(Line(400, 400, 40), std::vector(40, int{kLevel})),
         {},
         96},
        {"start in the middle",
         [](Voice& voice) {
             voice.Stop();
             Wait(10);
             voice.SetPosition(400);
             voice.Play();
         },
         Joined(Line(100, 100, 40), std::vector(40, 4000)),
         {},
         480},
        // The fall of 16,000 by 400 a frame and the rise of 4,000 by 100 a frame overlap.
        {"move",
         [](Voice& voice) { voice.SetPosition(400); },
         Joined(Line(15700, -300, 40), std::vector(40, 4000)),
         {},
         480},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.change);
        Wait(10);  // for the fade-out of the voice before
        Voice voice(Source(level), Voice::Level::Own);
        voice.Play();
        Wait(2);
        test.apply(voice);
        const Heard heard = Listen(10);
        EXPECT_EQ(Left(heard), test.left);
        EXPECT_EQ(Right(heard), test.right.empty() ? test.left : test.right);
        EXPECT_EQ(voice.Position(), test.position);
    }
}

TEST_F(MixerTest, ANewFrequencyGoesOnFromWhereTheWaveIs) {
    // A rise of 10 a frame, played half as fast again after 16 frames: 15 an output frame from 160 on.
    auto voice = std::make_unique<Voice>(Source(Line(0, 10, 800)), Voice::Level::Own);
    voice->Play();
    EXPECT_EQ(Left(Listen(2)), Line(0, 10, 16));
    voice->SetFrequency(kRate * 3 / 2);
    EXPECT_EQ(Left(Listen(10)), Line(160, 15, 80));
}

TEST_F(MixerTest, CuttingAVoiceShortTakesNoMemoryOnceTheMixHasHadAFadeOut) {
    auto voice = Play(8000);
    const auto cuts = [&voice] {
        Wait(2);
        voice->Stop();
        voice->Play();
        Wait(2);
        voice->SetPosition(200);
        Wait(2);
        voice->Pause();
        Wait(10);
        voice->Play();
    };
    cuts();
    EXPECT_EQ(AllocationsOf([&] {
                  cuts();
                  Wait(2);
                  voice.reset();
              }),
              0U);
}

TEST_F(MixerTest, TheMasterVolumeMovesByEqualStepsFromWhereverItIs) {
    // A level of 12,700 under the master volume, and one of 100 that is not.
    const auto under = Play(8000, Voice::Level::UnderMasterVolume, 12700);
    const auto own = Play(8000, Voice::Level::Own, 100);
    Wait(1);

    // From 127 to 27 the sum goes from 12,800 to 2,800, in 40 steps of 250.
    mixer_.SetMasterVolume(27);
    EXPECT_EQ(mixer_.MasterVolume(), 27) << "at once";
    EXPECT_EQ(Left(Listen(6)), Joined(Line(12550, -250, 40), std::vector(8, 2800)));

    // Back to full, down again for 16 frames that pass unheard, to 0.6 of 12,700, and up from there, by a 40th of the
    // rest: 127 a frame.
    mixer_.SetMasterVolume(127);
    Wait(5);
    mixer_.SetMasterVolume(0);
    Wait(2);
    mixer_.SetMasterVolume(127);
    EXPECT_EQ(Left(Listen(6)), Joined(Line(7620 + 100 + 127, 127, 40), std::vector(8, 12800)));
}

TEST_F(MixerTest, AFollowerStartsAtTheFrameAfterTheLastOneOfTheVoiceBefore) {
    // Each voice follows the one above it; the first plays. The mix works in stretches of 256 frames.
    struct Part {
        std::shared_ptr<SampleSource> source;
        int loops = 1;
        float gain = 1;
        uint64_t position = 0;
    };
    const struct {
        const char* what;
        std::vector<Part> parts;
        bool followersFirst;
        std::vector<int> left;
    } rows[] = {
        {"same rate",
         {{Steady(1000, 20)}, {Steady(2000, 30)}},
         false,
         Joined(Joined(std::vector(20, 1000), std::vector(30, 2000)), std::vector(30, 0))},
        // At half the rate every other frame lies halfway between two, and the last is the last of the source.
        {"half the rate",
         {{Steady(1000, 20)}, {Source(Line(0, 100, 10), kRate / 2)}},
         false,
         Joined(Joined(std::vector(20, 1000), Line(0, 50, 19)), Joined({900}, std::vector(40, 0)))},
        {"after two plays, twice at half level",
         {{Steady(1000, 20), 2}, {Steady(2000, 10), 2, 0.5F}},
         false,
         Joined(std::vector(60, 1000), std::vector(20, 0))},
        // From a place, the follower rises from silence in 40 steps of 100.
        {"from a place",
         {{Steady(1000, 20)}, {Steady(4000, 60), 1, 1, 10}},
         false,
         Joined(Joined(std::vector(20, 1000), Line(100, 100, 40)), Joined(std::vector(10, 4000), std::vector(10, 0)))},
        {"in the next stretch",
         {{Steady(1000, 300)}, {Steady(2000, 30)}},
         false,
         Joined(Joined(std::vector(300, 1000), std::vector(30, 2000)), std::vector(70, 0))},
        {"made before",
         {{Steady(1000, 20)}, {Steady(2000, 5)}, {Steady(3000, 10)}},
         true,
         Joined(Joined(std::vector(20, 1000), std::vector(5, 2000)),
                Joined(std::vector(10, 3000), std::vector(45, 0)))},
        {"with nothing to play",
         {{Steady(1000, 20)}, {Steady(2000, 0)}, {Steady(3000, 10)}},
         false,
         Joined(Joined(std::vector(20, 1000), std::vector(10, 3000)), std::vector(50, 0))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::unique_ptr<Voice>> voices(row.parts.size());
        for (size_t made = 0; made < voices.size(); ++made) {
            const size_t i = row.followersFirst ? voices.size() - 1 - made : made;
            voices[i] = std::make_unique<Voice>(row.parts[i].source, Voice::Level::Own);
            voices[i]->SetLoopCount(row.parts[i].loops);
            voices[i]->SetGain(row.parts[i].gain, row.parts[i].gain);
            voices[i]->SetPosition(row.parts[i].position);
        }
        for (size_t i = 1; i < voices.size(); ++i) voices[i]->Follow(*voices[i - 1]);
        voices[0]->Play();
        const Heard heard = Listen(static_cast<uint32_t>(row.left.size() / 8));
        EXPECT_EQ(Left(heard), row.left);
        EXPECT_EQ(Right(heard), row.left);
        for (size_t i = 0; i < voices.size(); ++i) {
            EXPECT_EQ(voices[i]->GetStatus(), Voice::Status::Done) << i;
            EXPECT_EQ(voices[i]->TookOver(), i > 0) << i;
        }
    }
}

TEST_F(MixerTest, OnlyAVoiceThatRunsOutHandsOver) {
    // 20 frames at 1,000, and a follower at 2,000 that is never heard.
    const std::vector<int> alone = Joined(std::vector(20, 1000), std::vector(60, 0));
    const struct {
        const char* what;
        std::function<void(std::unique_ptr<Voice>&, std::unique_ptr<Voice>&)> apply;
        std::vector<int> left;
    } cases[] = {
        {"stopped before", [](auto& previous, auto&) { previous->Stop(); }, alone},
        {"stopped after", [](auto&, auto& next) { next->Stop(); }, alone},
        {"unfollowed", [](auto&, auto& next) { next->Unfollow(); }, alone},
        {"played", [](auto&, auto& next) { next->Play(); }, Joined(std::vector(20, 3000), std::vector(60, 2000))},
        {"gone", [](auto&, auto& next) { next.reset(); }, alone},
        {"followed by another",
         [](auto& previous, auto&) { Voice(Steady(500, 1), Voice::Level::Own).Follow(*previous); }, alone},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        auto previous = std::make_unique<Voice>(Steady(1000, 20), Voice::Level::Own);
        auto next = std::make_unique<Voice>(Steady(2000, 800), Voice::Level::Own);
        next->Follow(*previous);
        test.apply(previous, next);
        previous->Play();
        EXPECT_EQ(Left(Listen(10)), test.left);
        EXPECT_FALSE(next && next->TookOver());
        Wait(100);
    }

    // A follower whose keeper is gone by then is not started.
    for (const bool kept : {true, false}) {
        Voice previous(Steady(1000, 20), Voice::Level::Own);
        Voice next(Steady(2000, 60), Voice::Level::Own);
        auto keeper = std::make_shared<int>();
        next.Follow(previous, keeper);
        if (!kept) keeper.reset();
        previous.Play();
        EXPECT_EQ(Left(Listen(10)), Joined(std::vector(20, 1000), std::vector(60, kept ? 2000 : 0))) << kept;
    }
}

TEST_F(MixerTest, AHandOverKeepsTimeWhenNobodyListens) {
    // Three plays of 7 frames at 3,000 Hz take 56 frames at 8,000 Hz, since 56 * 3 / 8 is the first count to reach 21:
    // the follower has played 24 frames 10 ms later, whether the mix was heard or not.
    for (const bool listened : {true, false}) {
        SCOPED_TRACE(listened);
        Voice previous(Source(std::vector(7, 1000), 3000), Voice::Level::Own);
        Voice next(Steady(2000, 800), Voice::Level::Own);
        previous.SetLoopCount(3);
        next.Follow(previous);
        previous.Play();
        if (listened) {
            EXPECT_EQ(Left(Listen(10)), Joined(std::vector(56, 1000), std::vector(24, 2000)));
        } else {
            Wait(10);
        }
        EXPECT_EQ(next.Position(), 24U);
        EXPECT_EQ(next.GetStatus(), Voice::Status::Playing);
        next.Stop();
    }
}

TEST_F(MixerTest, AHandOverAllocatesAndFreesNothingWhileTheMixerIsHeld) {
    Voice previous(Steady(1000, 20), Voice::Level::Own);
    Voice next(Steady(2000, 800), Voice::Level::Own);
    auto keeper = std::make_shared<int>();
    std::mutex& mixer = *Mixer::Get()->Lock().mutex();
    EXPECT_EQ(HeapCallsWhileHeld(mixer,
                                 [&] {
                                     next.Follow(previous, std::weak_ptr<int>(keeper));
                                     next.Follow(previous, std::weak_ptr<int>(keeper));
                                     previous.Play();
                                     Wait(10);
                                     keeper.reset();
                                     next.Stop();
                                 }),
              0U);
    EXPECT_FALSE(next.TookOver()) << "stopped";
}

}  // namespace
}  // namespace platform
