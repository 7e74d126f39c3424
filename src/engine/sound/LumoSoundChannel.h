#pragma once

#include <cstdint>
#include <deque>

#include "engine/core/LumoPeriodical.h"
#include "engine/core/LumoRetarget.h"
#include "engine/database/LumoDBLock.h"
#include "platform/audio/WavePlayer.h"

class LumoSound;

struct LumoChannelRetarget : LumoRetarget {
    LumoChannelRetarget() : LumoRetarget(LumoRetargetType::Channel) {}

    platform::WavePlayer player;
};

/// In milliseconds; both 0 when nothing is playing.
struct LumoPlayTime {
    uint32_t elapsed = 0;
    uint32_t duration = 0;

    bool operator==(const LumoPlayTime&) const = default;
};

/// Plays one sound at a time, and in its turns starts those that wait. A sound stays loaded while it plays or waits.
///
/// The generic channel uses the host's one-sound player, which has no volume and no frequency.
class LumoSoundChannel : public LumoPeriodical {
public:
    static constexpr uint8_t kFullVolume = 255;

    LumoSoundChannel() = default;
    ~LumoSoundChannel() override;

    Due SpendTime() override;

    /// Whether the sound has started or, on a busy channel and with `queue` set, waits for its turn.
    virtual bool Play(LumoSound& sound, bool queue, bool loop);
    /// Stops the sound that is playing. Those that wait go on waiting.
    void Stop();
    /// Stops the sound that is playing, whichever it is, and takes `sound` out of the queue; none means all.
    void StopSound(const LumoSound* sound);

    /// A looping sound counts as ended after its first play.
    LumoPlayTime GetPlayTime();

    /// Both hold for the present sound and for those that follow. Frequency 0 is each sound's own rate.
    virtual void SetVolume(uint8_t /*volume*/) {}
    virtual void SetFrequency(uint32_t /*frequency*/) {}

protected:
    /// For a channel with an output of its own, whose end must not silence the one-sound player.
    struct NoPurge {};
    explicit LumoSoundChannel(NoPurge) : noPurge_(true) {}

    bool PlayOrQueue(LumoSound& sound, bool queue, bool loop);

private:
    struct Entry {
        LumoDBLock<LumoSound> sound;
        bool loop;
    };

    virtual bool IsOutputBusy() const { return retarget_.player.IsPlaying(); }
    /// False for a sound that this kind of channel cannot play.
    virtual bool StartOutput(const LumoSound& sound, bool loop);
    virtual void StopOutput() { retarget_.player.Purge(); }

    bool Start(LumoSound& sound, bool loop);
    /// When the output is next looked at, while it plays.
    Due EndOfSound() const;

    LumoChannelRetarget retarget_;
    const bool noPurge_ = false;
    std::deque<Entry> queue_;
    LumoDBLock<LumoSound> current_;
    uint32_t startTicks_ = 0;
    uint32_t duration_ = 0;
    bool looping_ = false;
};
