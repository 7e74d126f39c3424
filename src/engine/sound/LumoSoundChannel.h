#pragma once

#include <cstdint>
#include <deque>
#include <memory>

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
/// The sound that waits first behind one that will end is readied in the output, which starts it at the frame after
/// the last one of the sound before, so that a queue plays without a gap; the next turn takes it for started then. A
/// sound whose database is closed before its turn is never heard.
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

    /// Whether the output plays, also a sound that took over.
    virtual bool IsOutputBusy() const { return retarget_.player.IsPlaying(); }
    /// False for a sound that this kind of channel cannot play.
    virtual bool StartOutput(const LumoSound& sound, bool loop);
    /// Readies the sound to start when the one that plays runs out, unless `keeper` has expired by then. False when it
    /// cannot be.
    virtual bool ReadyOutput(const LumoSound& sound, bool loop, std::weak_ptr<void> keeper);
    /// Whether the readied sound has taken over; from then on it is the one that plays.
    virtual bool OutputMovedOn() { return retarget_.player.MoveOn(); }
    /// Stops the sound that plays and the one readied.
    virtual void StopOutput() { retarget_.player.Purge(); }

    bool Start(LumoSound& sound, bool loop);
    /// Makes the sound current, as started at that tick; none is one whose database was closed.
    void SetCurrent(LumoSound* sound, bool loop, uint32_t startTicks);
    /// Readies the first sound that waits, behind one that will end.
    void ReadyNext();
    /// Makes the readied sound current once it has taken over.
    void TakeOver();
    /// When the output is next looked at, while it plays.
    Due EndOfSound() const;

    LumoChannelRetarget retarget_;
    const bool noPurge_ = false;
    std::deque<Entry> queue_;
    LumoDBLock<LumoSound> current_;
    uint32_t startTicks_ = 0;
    uint32_t duration_ = 0;
    bool looping_ = false;
    /// Whether the first entry of the queue is readied in the output.
    bool readied_ = false;
};
