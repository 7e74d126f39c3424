#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "platform/audio/Ramp.h"
#include "platform/audio/SampleSource.h"

namespace platform {

class Mixer;

/// The loop count of a sound that repeats until it is stopped. Any other count is the number of times that it plays.
inline constexpr int kLoopForever = 0;

/// One source on its way through the mixer, with its own place, pitch and level. It starts out done, at frame 0.
///
/// A voice that runs out ends with the last frame of its source. One that is stopped, paused, moved or destroyed while
/// it plays is done, paused or elsewhere at once, but what it would have played next is still heard for
/// `Mixer::kRampMilliseconds`, fading to silence, so that it ends without a click. A voice that starts anywhere but at
/// the start of its source, as a resumed one does, rises from silence over the same time, and a new gain is reached by
/// equal steps over it too. A new frequency is heard from the next frame on: the wave goes on from the point that it
/// has reached, only faster or slower, so its level does not jump.
///
/// A voice may follow another: when that one runs out, this one starts at the output frame after its last, within the
/// same pull of the mix, so that the two join without a gap and without an overlap.
///
/// The voice keeps the storage of its next fade-out ready, so that nothing is allocated while the mixer is held. That
/// storage belongs to the thread that calls the voice: the mixer never touches it.
class Voice {
public:
    enum class Status { Done, Playing, Paused };
    enum class Level { Own, UnderMasterVolume };

    Voice(std::shared_ptr<SampleSource> source, Level level);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    Status GetStatus() const;
    /// Plays on from the present place: at full level from the start of the source, else rising from silence.
    void Play();
    /// Holds a playing voice at its place.
    void Pause();
    /// Makes the voice done, at frame 0 and with a loop count of 1, as running out does.
    void Stop();

    /// The plays that are left, counting the present one.
    int LoopCount() const;
    void SetLoopCount(int count);

    /// The place within the source, in frames. A place past the end is the end.
    uint64_t Position() const;
    /// Of a playing voice that will end, the frames of its source that are still to come, over all its plays; none for
    /// one that loops for ever or is not playing.
    std::optional<uint64_t> FramesLeft() const;
    void SetPosition(uint64_t frame);

    /// How many frames of the source are played in a second; at first its own sample rate.
    void SetFrequency(uint32_t frequency);
    /// Linear factors from 0 to 1.
    void SetGain(float left, float right);

    /// Has this voice start as `Play` would start it, from its place and with its gain and loop count as they are then,
    /// at the output frame after the last one of `previous`, when `previous` runs out of its own; unless `keeper` is
    /// given and has expired by then. Nothing else that ends `previous` starts this one. The link holds until it is
    /// used, `Unfollow` or another `Follow` undoes it, this voice is played, or either is stopped or destroyed. A voice
    /// that plays by then goes on as it was.
    void Follow(Voice& previous, std::optional<std::weak_ptr<void>> keeper = std::nullopt);
    /// Undoes `Follow`, unless the voice has taken over already.
    void Unfollow();
    /// Whether the voice was started by the end of the one that it followed, and has not been played, stopped or
    /// linked again since.
    bool TookOver() const;

private:
    friend class Mixer;

    struct Sum {
        float left = 0;
        float right = 0;
    };

    /// The last frames of a voice that was cut short, with its own gains and the fade already applied. The mixer plays
    /// this copy, so that the voice and its source may go at once. Its storage is kept for the next cut once it is
    /// over, so it holds room for more frames than a fade may take.
    struct FadeOut {
        explicit FadeOut(size_t room) : frames(room) {}

        std::vector<Sum> frames;
        size_t length = 0;
        size_t played = 0;
        Level level = Level::Own;

        bool IsOver() const { return played == length; }
    };
    /// Lists, so that a fade-out moves between the voice and the mixer without allocating.
    using FadeOuts = std::list<FadeOut>;

    struct Gains {
        Ramp left;
        Ramp right;

        void Take(uint64_t steps) { left.Take(steps), right.Take(steps); }
        bool IsSteady() const { return left.IsSteady() && right.IsSteady(); }
    };

    /// Where a voice is: `frame + phase / output rate` into the source (a whole fraction, so that long sounds do not
    /// drift), with the plays that are left.
    struct Place {
        uint64_t frame = 0;
        uint32_t phase = 0;
        int loopCount = 1;
    };

    // The mixer calls these two with its lock held, for one stretch of output frames at a time; `masterGains` has one
    // gain for each sum. Each answers the voice that took over from this one within the stretch, if any: the mixer
    // turns to it next, so that it plays the rest of the stretch.
    Voice* AddTo(std::span<Sum> sums, std::span<const float> masterGains, uint32_t outputRate);
    Voice* Advance(uint64_t outputFrames, uint32_t outputRate);

    /// Adds the frames from `place` on, the i-th scaled by `gainAt(i)`, and moves `place` and `gains` along. Answers
    /// how many sums had a frame when the voice ran out on the way, or none when it plays on; the sums after that are
    /// left alone.
    template <class GainAt>
    std::optional<size_t> Render(Place& place, Gains& gains, std::span<Sum> sums, uint32_t outputRate,
                                 GainAt gainAt) const;
    /// False when the voice runs out on the way.
    bool Move(Place& place, uint64_t outputFrames, uint32_t outputRate) const;
    /// Turns a place at or past the end into the next play. False when there is none.
    bool WrapAround(Place& place) const;
    /// Of a voice that will end, the output frames that it still plays from `place`.
    uint64_t OutputFramesLeft(const Place& place, uint32_t outputRate) const;
    uint64_t FollowingFrame(const Place& place) const;
    /// Hands what a playing voice would play next to the mixer, fading out. The mixer's lock is held.
    void CutShort();
    /// Gives the voice storage for its next fade-out again after a cut, reusing one that is over where it can. It is
    /// called without the mixer's lock, which it takes only to reuse, so that any allocation is made outside it.
    void RenewSpare();
    /// Plays from `place_`, rising from silence unless that is the start of its source; a place past the last play is
    /// the end.
    void Start();
    void Finish();
    /// Starts the voice that follows this one, which has just run out after `played` frames of the present stretch,
    /// and answers it. A follower that has nothing to play hands over at once.
    Voice* HandOver(uint64_t played);
    /// Undoes the link to the voice before this one, or to both.
    void UnlinkPrevious();
    void Unlink();

    const std::shared_ptr<Mixer> mixer_;
    const std::shared_ptr<SampleSource> source_;
    const uint64_t frameCount_;
    const Level level_;
    Status status_ = Status::Done;
    uint32_t frequency_;
    Gains gains_;
    Place place_;
    /// Whether the mix has had a frame of it since it was last started or cut.
    bool isHeard_ = false;
    /// Holds the storage of the next fade-out, outside a cut.
    FadeOuts spare_;
    /// The voice that this one hands over to when it runs out, and the one that hands over to it.
    Voice* next_ = nullptr;
    Voice* previous_ = nullptr;
    /// Given, what must still be alive for the hand-over to this voice to happen. Only `Follow` and the destructor let
    /// go of it, outside the mixer's lock, since letting go of a weak reference may free memory.
    std::optional<std::weak_ptr<void>> keeper_;
    bool tookOver_ = false;
    /// The output frames of the present stretch that passed before this voice took over.
    uint64_t joinsAt_ = 0;
    /// The voice's entry in the mixer's list, made before the mixer is held.
    std::list<Voice*> entry_{this};
    std::list<Voice*>::iterator listed_ = entry_.begin();
};

}  // namespace platform
