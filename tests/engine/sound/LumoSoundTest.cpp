/*
 * Reads wave images into sounds and plays them on the generic and the DirectSound manager, judging
 * the result by what the platform's mixer puts out. The fixture installs its manager before a tone
 * is loaded from the database, because a sound gets its buffer for the manager that is current
 * when it is read. The tests then alternate between letting time pass, by waiting or listening,
 * and a pass of the periodicals, in which a channel catches up with its queue. What both managers
 * must do alike is tested once with each.
 */
#include "engine/sound/LumoSound.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/LumoScope.h"
#include "engine/core/LumoWindowState.h"
#include "engine/database/LumoDataBase.h"
#include "engine/sound/LumoDXSoundChannel.h"
#include "engine/sound/LumoDXSoundManager.h"
#include "engine/stream/LumoMemoryStream.h"
#include "platform/display/Window.h"
#include "sample/writers/WaveWriter.h"
#include "support/Errors.h"
#include "support/Files.h"
#include "support/Listen.h"

namespace {

// The main window is needed only while the manager is built: both locals end with this function,
// but the manager stays installed. They end in reverse order, so the scoped value goes before the
// window it points to.
void UseDirectSound() {
    platform::Window window({}, "", 1, 1);
    const LumoScopedValue mainWindow(LumoMainWindow, &window);
    LumoSoundManager::Set(std::make_unique<LumoDXSoundManager>());
}

void Read(LumoSound& sound, const Bytes& image) {
    LumoMemoryStream stream(image);
    sound.Read(stream);
}

TEST(LumoSoundTest, ReadsItsImageAndWritesItBack) {
    // Behind an 18-byte format the samples do not start at a multiple of four.
    Bytes image = Hex("'RIFF' 6aac0000 'WAVEfmt ' 12000000 0100 0100 22560000 44ac0000 0200 1000 0000 'data' 44ac0000");
    image.resize(image.size() + 44100, 7);
    Bytes followed = image;
    // One stray byte follows the image in the stream. Reading must stop at the stated length,
    // 0xac6a + 8 = 44,146 bytes, so neither the memory size nor the written copy may include it.
    followed.push_back(1);
    LumoSound sound;
    Read(sound, followed);
    // 44,100 bytes of data at 44,100 bytes a second, which is 22,050 frames of two bytes, last one
    // second.
    EXPECT_EQ(sound.GetDuration(), 1.0F);
    EXPECT_EQ(sound.GetMemorySize(), 72 + image.size());

    LumoMemoryStream written;
    sound.Write(written);
    EXPECT_TRUE(Bytes(written.GetBytes().begin(), written.GetBytes().end()) == image);
}

TEST(LumoSoundTest, RefusesDamageAndIsLeftEmpty) {
    const Bytes good = sample::WriteTone({}, 440, 10);
    // Each case overwrites a few bytes of a good image. Behind a 16-byte format, offset 24 is the
    // sample rate, 36 the data tag and 42 the third byte of the data length, where 01 stands for
    // 65,536 bytes, far more than the tone has.
    const struct {
        size_t offset;
        const char* bytes;
    } cases[] = {{0, "'X'"}, {4, "ffffffff"}, {4, "00000000"}, {8, "'X'"}, {24, "00000000"}, {36, "'X'"}, {42, "01"}};
    for (const auto& test : cases) {
        LumoSound sound;
        // The good image goes in first, so that the failed read has something to clear away.
        Read(sound, good);
        Bytes image = good;
        const Bytes damage = Hex(test.bytes);
        std::copy(damage.begin(), damage.end(), &image[test.offset]);
        EXPECT_LUMO_ERROR(BadFormat, Read(sound, image)) << test.offset;
        EXPECT_EQ(sound.GetDuration(), 0);
        EXPECT_EQ(sound.GetMemorySize(), 72U);
    }
}

TEST(LumoSoundManagerTest, GenericManagerHasOneChannelAndRefusesWhatItCannotPlay) {
    LumoSoundManager& manager = *LumoSoundManager::Get();
    EXPECT_EQ(manager.SetChannelCount(4), 1U);
    LumoSound sound;
    EXPECT_FALSE(manager.PlayOnChannel(0, sound, true, false));
    Read(sound, sample::WriteWave({.encoding = 2}, Hex("0000")));
    EXPECT_FALSE(manager.PlayOnChannel(0, sound, true, false));
    Read(sound, sample::WriteTone({}, 440, 10));
    EXPECT_FALSE(manager.PlayOnChannel(1, sound, false, false));

    // The sound was read for the generic manager, and has no static buffer.
    EXPECT_LUMO_ERROR(CantBuild, LumoDXSoundManager());
    UseDirectSound();
    // Index 39 is the last of 40 channels, so the refusal below is due to the sound and not to the
    // channel number.
    EXPECT_EQ(LumoSoundManager::Get()->SetChannelCount(40), 40U);
    EXPECT_FALSE(LumoSoundManager::Get()->PlayOnChannel(39, sound, false, false));
}

/// A database of three tones of 250 ms, each numbered by its pitch, and a manager with two channels or one.
class SoundFixture {
protected:
    explicit SoundFixture(bool directSound) {
        if (directSound) UseDirectSound();
        Manager().SetChannelCount(2);
        LumoRegisterChunkType(LumoSound::kChunkType, LumoSound::Create, 0);
        for (const int pitch : {200, 400, 800}) {
            database_->OpenChunk(LumoSound::kChunkType, pitch);
            database_->WriteBytes(sample::WriteTone({.sampleRate = 11025}, pitch, 250));
        }
    }

    static LumoSoundManager& Manager() { return *LumoSoundManager::Get(); }
    static LumoSoundChannel& Channel() { return *Manager().GetChannel(0); }
    LumoSound& Tone(int pitch) { return *database_->GetObject<LumoSound>(LumoSound::kChunkType, pitch); }

    /// The pitch that is heard in the 250 ms after a pass of the main loop, the length of a tone, to the nearest ten.
    static long NextPitch() {
        // The pass comes before the listening, so that a channel can first move on from a tone
        // that ended in the previous 250 ms.
        LumoPeriodical::RunAll();
        // A measured 396 becomes lround(39.6) * 10 = 400, and silence counts as 0.
        return std::lround(Listen(250).Pitch() / 10) * 10;
    }

    // Declared before the database that works on it, so it is destroyed after it.
    LumoMemoryStream file_;
    std::unique_ptr<LumoDataBase> database_ = std::make_unique<LumoDataBase>(file_);
};

class LumoSoundChannelTest : public testing::TestWithParam<bool>, protected SoundFixture {
protected:
    LumoSoundChannelTest() : SoundFixture(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(, LumoSoundChannelTest, testing::Bool(),
                         [](const auto& test) { return test.param ? "DirectSound" : "Generic"; });

TEST_P(LumoSoundChannelTest, QueuedSoundsWaitLoadedAndPlayInOrder) {
    EXPECT_TRUE(Channel().Play(Tone(200), false, false));
    // Without the queue flag, the second argument, a busy channel refuses the sound.
    EXPECT_FALSE(Channel().Play(Tone(800), false, false));
    EXPECT_TRUE(Channel().Play(Tone(400), true, false));
    // The channel holds on to the playing 200 and the waiting 400, so only the 800 can go. Once
    // both have been played, the last purge gets these two as well.
    EXPECT_EQ(database_->Purge(0), 1);
    for (const int pitch : {200, 400, 0}) EXPECT_EQ(NextPitch(), pitch);
    EXPECT_EQ(database_->Purge(0), 2);
}

TEST_P(LumoSoundChannelTest, AQueuedSoundStartsAtTheFrameAfterTheLastOneOfTheSoundBefore) {
    // 100 ms at 8,192 in the mixer's own format, 2,205 frames; then 1,102 frames of 11,025 Hz at 16,384, which are
    // 2,204 frames of the mix.
    database_->OpenChunk(LumoSound::kChunkType, 1);
    database_->WriteBytes(sample::WriteWave({}, sample::EncodeSamples({}, std::vector(2205, 0.25F))));
    constexpr platform::WaveFormat kEightBit{.sampleRate = 11025, .bitsPerSample = 8};
    database_->OpenChunk(LumoSound::kChunkType, 2);
    database_->WriteBytes(sample::WriteWave(kEightBit, sample::EncodeSamples(kEightBit, std::vector(1102, 0.5F))));
    platform::Mixer& mixer = *platform::Mixer::Get();
    mixer.StartRecording();
    ASSERT_TRUE(Channel().Play(*database_->GetObject<LumoSound>(LumoSound::kChunkType, 1), false, false));
    ASSERT_TRUE(Channel().Play(*database_->GetObject<LumoSound>(LumoSound::kChunkType, 2), true, false));

    // A turn 20 ms after the end of the first takes the second for started at that end.
    platform::Wait(120);
    LumoPeriodical::RunAll();
    EXPECT_EQ(Channel().GetPlayTime(), (LumoPlayTime{20, 100}));
    platform::Wait(180);
    // 120 and 180 ms at 22,050 Hz are 6,615 frames, of which the last 2,206 stay silent. The
    // second sound must begin at frame 2,205, which is 100 ms, although the main loop's pass comes
    // only at 120 ms.
    std::vector<platform::StereoFrame> expected(6615);
    std::fill_n(expected.begin(), 2205, platform::StereoFrame{8192, 8192});
    std::fill_n(expected.begin() + 2205, 2204, platform::StereoFrame{16384, 16384});
    EXPECT_TRUE(mixer.TakeRecording() == expected);
    EXPECT_EQ(Channel().GetPlayTime(), LumoPlayTime());
}

TEST_P(LumoSoundChannelTest, LoopHoldsTheChannelUntilItIsStopped) {
    Channel().Play(Tone(200), false, true);
    for (const int pitch : {400, 800, 400, 200}) Channel().Play(Tone(pitch), true, false);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(NextPitch(), 200);
    // Naming a waiting sound ends the loop in front of it too: the next tone heard is the 800
    // queued behind the first 400.
    Channel().StopSound(&Tone(400));
    EXPECT_EQ(NextPitch(), 800);
    // Null clears the channel, so nothing queued behind the 800 is heard.
    Channel().StopSound(nullptr);
    EXPECT_EQ(NextPitch(), 0);

    Channel().Play(Tone(200), false, true);
    // Taking away the channels must silence a loop that is still running. From here on Channel()
    // has nothing to return, but NextPitch does not use it.
    Manager().SetChannelCount(0);
    EXPECT_EQ(NextPitch(), 0);
}

TEST_P(LumoSoundChannelTest, ReportsThePlayTimeUntilTheDurationHasPassed) {
    Channel().Play(Tone(200), false, false);
    platform::Wait(10);
    EXPECT_EQ(Channel().GetPlayTime(), (LumoPlayTime{10, 250}));
    platform::Wait(240);
    // The end is inclusive: at exactly 250 ms the sound is still reported, and one millisecond
    // later it is not.
    EXPECT_EQ(Channel().GetPlayTime(), (LumoPlayTime{250, 250}));
    platform::Wait(1);
    EXPECT_EQ(Channel().GetPlayTime(), LumoPlayTime());
}

TEST_P(LumoSoundChannelTest, OutlivesTheDatabase) {
    Channel().Play(Tone(200), false, false);
    Channel().Play(Tone(400), true, false);
    database_.reset();
    // The playing tone sounds to its end without its database, while the queued 400 is dropped.
    for (const int pitch : {200, 0}) EXPECT_EQ(NextPitch(), pitch);
}

class LumoDXSoundChannelTest : public testing::Test, protected SoundFixture {
protected:
    LumoDXSoundChannelTest() : SoundFixture(true) {}
};

TEST_F(LumoDXSoundChannelTest, VolumeIsInDecibels) {
    Channel().Play(Tone(200), false, true);
    // Values are hundredths of a decibel and linear in the volume: 127 steps below 255 give -1345,
    // and 254 steps give twice that.
    for (const auto& [volume, decibels] : {std::pair(1, -2690), {128, -1345}, {254, -11}, {255, 0}}) {
        EXPECT_EQ(LumoDXSoundChannel::ToDecibels(volume), decibels);
        Channel().SetVolume(volume);
        // The tone peaks at 0.5 at full volume. At 128 the peak is about 0.106, and 2000 *
        // log10(0.106 / 0.5) is about -1345.
        EXPECT_NEAR(2000 * std::log10(Listen(100).LeftPeak() / 0.5), decibels, 2);
    }
    // Volume 0 is true silence, not one step below -2690, and it must hold for a sound started
    // afterwards.
    Channel().SetVolume(0);
    Channel().Stop();
    platform::Wait(platform::Mixer::kRampMilliseconds);  // the stopped sound on its way down to silence
    Channel().Play(Tone(400), false, true);
    EXPECT_EQ(Listen(100).SoundingFrames(), 0U);
}

TEST_F(LumoDXSoundChannelTest, FrequencyHoldsForItsOwnChannel) {
    // Playing an 11,025 Hz tone at 22,050 Hz doubles its pitch from 200 to 400. Frequency 0
    // returns to the sound's own rate.
    Channel().SetFrequency(22050);
    Channel().Play(Tone(200), false, true);
    EXPECT_EQ(NextPitch(), 400);
    Channel().SetFrequency(0);
    EXPECT_EQ(NextPitch(), 200);
    EXPECT_LUMO_ERROR(OsError, Channel().SetFrequency(1));

    // Channel 0 loops on unheard, so the 200 must come from channel 1. It plays the same sound
    // object, yet takes over neither the volume nor the frequency of channel 0.
    Channel().SetVolume(0);
    EXPECT_TRUE(Manager().PlayOnChannel(1, Tone(200), false, false));
    EXPECT_EQ(NextPitch(), 200);
}

TEST_F(LumoDXSoundChannelTest, PrimaryFormatSetsTheOutputRateAndKeepsThePitch) {
    Channel().Play(Tone(800), false, true);
    // The 200 tone only lends its format: one second of output then has 11,025 frames, while the
    // 800 keeps its pitch.
    Manager().SetPrimaryFormat(Tone(200));
    EXPECT_EQ(Listen(1000).frames.size(), 11025U);
    EXPECT_EQ(NextPitch(), 800);
}

TEST_F(LumoDXSoundChannelTest, NeedsAStaticBuffer) {
    Tone(200).FreeSamples();
    EXPECT_FALSE(Channel().Play(Tone(200), false, false));
    LumoSound compressed;
    // The generic manager's test reads this same image without an error and is refused only when
    // playing. Under DirectSound the read itself fails.
    EXPECT_LUMO_ERROR(OsError, Read(compressed, sample::WriteWave({.encoding = 2}, Hex("0000"))));
}

}  // namespace
