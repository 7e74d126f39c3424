/*
 * Plays generated waves through a driver and checks what comes out of the mix. Most tests start
 * sounds through the fixture and then let time pass by Wait or Listen, where Listen also returns
 * the frames mixed meanwhile for measuring pitch, peaks and length. The clock is stepped by these
 * calls, so lengths can be checked to the frame. The last two tests go to the host's sound device,
 * and the final one lets the clock run freely.
 */
#include "platform/audio/SoundDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/audio/SoundError.h"
#include "platform/system/File.h"
#include "sample/writers/WaveWriter.h"
#include "support/Files.h"
#include "support/Listen.h"

namespace platform {
namespace {

using Status = Sound::Status;

constexpr WaveFormat kStereo{.channels = 2};
// The mix runs at 22,050 frames a second, so 100 ms are 2,205 frames whatever the rate of the
// sound played.
constexpr size_t kFramesIn100Ms = 2205;

// The length in time follows from the format's rate: 800 frames at 8,000 Hz are 100 ms, as are the
// default 2,205 at the default rate.
Bytes Steady(float level, size_t frames = kFramesIn100Ms, const WaveFormat& format = {}) {
    return sample::WriteWave(format, sample::EncodeSamples(format, std::vector(frames, level)));
}

class SoundDriverTest : public testing::Test {
protected:
    // The caller has to keep the result, because the sound holds one of the driver's two voices
    // while it plays. An error code that tests false means success.
    std::unique_ptr<Sound> Play(const Bytes& image, int loops = 1) {
        auto sound = driver_->LoadSample(image);
        sound->SetLoopCount(loops);
        EXPECT_FALSE(sound->Play());
        return sound;
    }

    // Declared before the driver, whose initializer passes it to Start: members are initialized in
    // the order of declaration.
    std::error_code error_;
    std::unique_ptr<SoundDriver> driver_ = SoundDriver::Start(kStereo, 2, error_);
};

TEST_F(SoundDriverTest, PlaysEveryFormatAtItsPitchLevelAndLength) {
    for (const WaveFormat format :
         {WaveFormat{8000, 8, 1}, {11025, 8, 2}, {22050, 16, 1}, {44100, 16, 2}, {48000, 16, 1}}) {
        SCOPED_TRACE(format.sampleRate);
        const auto sound = Play(sample::WriteTone(format, 441, 400));
        const Heard heard = Listen(600);
        EXPECT_NEAR(heard.Pitch(), 441, 0.5);
        EXPECT_NEAR(heard.LeftPeak(), 0.5, 0.01);
        EXPECT_NEAR(heard.RightPeak(), 0.5, 0.01);
        // Counted in frames of the mix, so 400 ms give 8,820 for every source rate.
        EXPECT_NEAR(heard.SoundingFrames(), 4 * kFramesIn100Ms, 1);
        EXPECT_EQ(sound->GetStatus(), Status::Done);
    }
}

// Two frames at half the rate of the mix, played twice, make eight output frames. 8-bit samples
// are centred on 0x80: c0 becomes 64 * 256 = 16384 and 82 becomes 512. Every second output frame
// is the middle of its neighbours, (0 + 512) / 2 = 256, also between the end of the first play and
// the start of the second. The very last frame has no successor and is repeated before silence.
TEST_F(SoundDriverTest, KeepsSidesApartAndInterpolatesAcrossTheLoop) {
    const auto sound = Play(sample::WriteWave({11025, 8, 2}, Hex("80 c0  82 40")), 2);
    const std::vector<StereoFrame> expected = {{0, 16384}, {256, 0},      {512, -16384}, {256, 0}, {0, 16384},
                                               {256, 0},   {512, -16384}, {512, -16384}, {0, 0}};
    Heard heard = Listen(1);
    heard.frames.resize(expected.size());
    EXPECT_EQ(heard.frames, expected);
}

// Settings outside 0 to 127 count as the nearest end, so 500, -9, 900 sounds like 127, 0, 127. Pan
// 63 and 64 are both the centre; below it the right side falls in proportion, 21 / 63 = 1/3.
// Volume and master multiply: 64/127 * 64/127 = 0.254.
TEST_F(SoundDriverTest, ScalesByVolumePanAndMasterVolume) {
    const struct {
        int volume, pan, master;
        double left, right;
    } cases[] = {
        {127, 63, 127, 1, 1},        {127, 64, 127, 1, 1},    {127, 0, 127, 1, 0},
        {127, 127, 127, 0, 1},       {500, -9, 900, 1, 0},    {127, 21, 127, 1, 1 / 3.},
        {32, 63, 127, 0.252, 0.252}, {64, 127, 64, 0, 0.254}, {127, 63, -1, 0, 0},
    };
    const auto sound = Play(Steady(0.5F), kLoopForever);
    for (const auto& test : cases) {
        sound->SetVolume(test.volume);
        sound->SetPan(test.pan);
        driver_->SetMasterVolume(test.master);
        // A new gain is approached over a ramp. Listening sooner would let the peak of the
        // previous case into the measurement.
        Wait(Mixer::kRampMilliseconds);
        const Heard heard = Listen(150);
        // The table holds gains, and the sound itself has level 0.5, hence the halves.
        EXPECT_NEAR(heard.LeftPeak(), test.left / 2, 0.001) << test.volume << ' ' << test.pan;
        EXPECT_NEAR(heard.RightPeak(), test.right / 2, 0.001) << test.volume << ' ' << test.pan;
    }
}

TEST_F(SoundDriverTest, SumSaturates) {
    // 0.75 - 0.25 = 0.5 gives 16384, while 0.75 + 0.75 = 1.5 stops at the largest 16-bit value
    // instead of wrapping round. Both voices are taken in each pass, so the sounds have to end
    // with the scope.
    for (const auto& [second, sum] : {std::pair(-0.25F, 16384), {0.75F, 32767}}) {
        const auto a = Play(Steady(0.75F));
        const auto b = Play(Steady(second));
        EXPECT_EQ(Listen(10).frames.back().left, sum);
    }
    const auto a = Play(Steady(-0.75F));
    const auto b = Play(Steady(-0.75F));
    EXPECT_EQ(Listen(10).frames.back().left, -32768);
}

TEST_F(SoundDriverTest, KeepsTimeThroughLoopsAndPausesWhenNobodyListens) {
    const auto sound = Play(Steady(0.5F, 800, {.sampleRate = 8000}), 3);
    EXPECT_EQ(sound->MillisecondsLeft(), 300U);
    // Single milliseconds, because each is 22.05 frames: dropping the fraction every time would
    // lose 6.5 frames over 130 steps.
    for (int i = 0; i < 130; ++i) {
        Wait(1);
        ASSERT_EQ(sound->GetStatus(), Status::Playing);
    }
    // 130 ms into three plays of 100 ms are 70 ms of the second and the third. The mix has played 2,866 of the 2,866.5
    // frames of 130 ms, 1,039.8 frames of the sound: from frame 239 of the second play, 561 + 800 frames are left,
    // 170.1 ms, rounded up.
    EXPECT_EQ(sound->MillisecondsLeft(), 171U);
    sound->Pause();
    Wait(5000);
    EXPECT_EQ(sound->GetStatus(), Status::Paused);
    EXPECT_EQ(sound->PositionMs(), 30U);
    // The count includes the play under way: one of three is over.
    EXPECT_EQ(sound->LoopCount(), 2);
    EXPECT_EQ(sound->MillisecondsLeft(), std::nullopt) << "held";
    EXPECT_EQ(Play(Steady(0.5F, 1), kLoopForever)->MillisecondsLeft(), std::nullopt);

    sound->Play();
    // The pause has cost nothing: the remaining 170 ms are still heard in full.
    EXPECT_NEAR(Listen(400).SoundingFrames(), 1.7 * kFramesIn100Ms, 1);
    EXPECT_EQ(sound->GetStatus(), Status::Done);
}

TEST_F(SoundDriverTest, StartsAtAPositionAndEndsWhenThereIsNothingToPlay) {
    const auto sound = driver_->LoadSample(Steady(0.5F));
    sound->SetPositionMs(60);
    sound->Play();
    // 40 of the 100 ms are left, 0.4 * 2,205 = 882 frames.
    EXPECT_EQ(Listen(100).SoundingFrames(), 882U);

    // Past the end of the 100 ms, so the sound is over as soon as it is started.
    sound->SetPositionMs(101);
    sound->Play();
    EXPECT_EQ(sound->GetStatus(), Status::Done);
    // Without frames even an endless loop ends at once.
    EXPECT_EQ(Play(Steady(0.5F, 0), kLoopForever)->GetStatus(), Status::Done);
}

TEST_F(SoundDriverTest, StreamSoundsLikeItsSampleAndEndsAtItsOwnEnd) {
    const Bytes image = sample::WriteTone({16000, 16, 2}, 317, 1000);
    // The wave lies in the middle of the file with non-zero bytes on both sides, so reading from
    // the wrong place or past its end would be heard.
    Bytes contents(333 + image.size() + 5000, 0x55);
    std::copy(image.begin(), image.end(), contents.begin() + 333);
    WriteFile("data.lmr", contents);
    File file;
    ASSERT_FALSE(file.Open("data.lmr"));
    file.SetPosition(333);
    // One byte short of the whole wave is refused, and the attempt leaves the file usable for the
    // next call from the same position.
    EXPECT_FALSE(driver_->OpenStream(file, image.size() - 1));
    const auto stream = driver_->OpenStream(file, image.size());
    // The stream plays on without the caller's handle.
    file.Close();

    const auto inMemory = Play(image, 2);
    const Heard expected = Listen(2200);
    stream->SetLoopCount(2);
    stream->Play();
    EXPECT_TRUE(Listen(2200).frames == expected.frames);

    // It is read as it plays: what has gone from the file is silence, and still takes its time.
    std::filesystem::resize_file("data.lmr", 20000);
    // The loop count has run down to one in the play before, so this one takes 1,000 ms. The 256
    // ms expected are 4,096 frames, or 16,384 bytes, though 19,623 bytes of samples remain after
    // the cut: the incomplete rest is silent too.
    stream->Play();
    EXPECT_NEAR(Listen(980).SoundingFrames(), 2.56 * kFramesIn100Ms, 2);
    EXPECT_EQ(stream->GetStatus(), Status::Playing);
    Wait(20);
    EXPECT_EQ(stream->GetStatus(), Status::Done);
}

TEST_F(SoundDriverTest, SaysWhyItFails) {
    EXPECT_FALSE(SoundDriver::Start({.bitsPerSample = 24}, 1, error_));
    EXPECT_EQ(error_, SoundError::UnsupportedFormat);
    EXPECT_FALSE(driver_->LoadSample(Hex("'RIFF'")));
    EXPECT_EQ(driver_->LastError(), SoundError::NotWave);
    EXPECT_FALSE(driver_->LoadSample(sample::WriteWave({.encoding = 2}, Hex("0000"))));
    EXPECT_EQ(driver_->LastError(), SoundError::UnsupportedFormat);

    const auto a = Play(Steady(0.1F));
    const auto b = Play(Steady(0.1F));
    const auto c = driver_->LoadSample(Steady(0.1F));
    // The driver was started with two voices and both are in use; loading a third sound works, and
    // playing it has to wait until one stops.
    EXPECT_EQ(c->Play(), SoundError::NoFreeVoice);
    a->Stop();
    EXPECT_FALSE(c->Play());
}

TEST_F(SoundDriverTest, HostWithoutADeviceKeepsTime) {
    // SDL has no audio driver of this name, so no device opens and time alone has to carry the
    // sound to its end.
    setenv("SDL_AUDIODRIVER", "none", 1);
    UseHostSoundDevice();
    const auto sound = Play(Steady(0.5F));
    Wait(100);
    EXPECT_EQ(sound->GetStatus(), Status::Done);
}

TEST_F(SoundDriverTest, HostDevicePlaysWhileNobodyCalls) {
    // SDL's disk driver writes the mixed output to a file instead of a device. The variables have
    // to be set before the device is opened.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "heard.raw", 1);
    RunClockFreely();
    UseHostSoundDevice();
    auto sound = Play(sample::WriteTone({}, 441, 100));
    // Only the file is watched, so nothing but the device's own thread can have mixed the tone.
    Heard heard{{}, Mixer::kDefaultRate};
    // Gives up after 500 tries of 20 ms. Until then it waits for the tone to appear and for the
    // file to hold at least 100 frames more than those that sound.
    for (int tries = 0; tries < 500 && (heard.LeftPeak() == 0 || heard.frames.size() < heard.SoundingFrames() + 100);
         ++tries) {
        Wait(20);
        const Bytes raw = ReadFile("heard.raw");
        heard.frames.clear();
        // A frame is two 16-bit samples, 4 bytes. The file may still be growing, so an incomplete
        // frame at its end is left for the next try.
        for (size_t i = 0; i + 4 <= raw.size(); i += 4) heard.frames.push_back(DecodeFrame(kStereo, &raw[i]));
    }
    EXPECT_NEAR(heard.Pitch(), 441, 1);
    EXPECT_EQ(sound->GetStatus(), Status::Done);
}

}  // namespace
}  // namespace platform
