/*
 * Checks that two players act on one shared sound: each can be refused, replaced or silenced
 * through the other.
 */
#include "platform/audio/WavePlayer.h"

#include <gtest/gtest.h>

#include "sample/writers/WaveWriter.h"
#include "support/Listen.h"

namespace platform {
namespace {

TEST(WavePlayerTest, PlayersShareOneSound) {
    const auto low = sample::WriteTone({}, 300, 100);
    const auto high = sample::WriteTone({}, 900, 100);
    WavePlayer first;
    WavePlayer second;
    // The tones below are heard all the same, so a player does not depend on the master volume it
    // finds.
    Mixer::Get()->SetMasterVolume(0);

    ASSERT_TRUE(first.Play(low, {.loop = true}));
    EXPECT_FALSE(second.Play(high, {.noStop = true}));
    EXPECT_FALSE(second.Play({}, {}));
    Wait(1000);
    EXPECT_NEAR(Listen(100).Pitch(), 300, 1);

    EXPECT_TRUE(second.Play(high, {}));
    Heard heard = Listen(200);
    EXPECT_EQ(heard.SoundingFrames(), 2205U);
    // Meanwhile the sound that was replaced fades out.
    heard.frames.erase(heard.frames.begin(), heard.frames.begin() + static_cast<ptrdiff_t>(RampFrames()));
    EXPECT_NEAR(heard.Pitch(), 900, 1);

    // The 100 ms tone ended within the 200 ms listened to, so noStop no longer refuses.
    EXPECT_TRUE(first.Play(low, {.noStop = true}));
    Wait(10);
    second.Purge();
    // Unpurged, 90 ms or about 1,984 frames would follow.
    EXPECT_LT(Listen(100).SoundingFrames(), RampFrames());
}

}  // namespace
}  // namespace platform
