#pragma once

#include <list>

#include "framework/sound/QxSoundRequest.h"
#include "platform/system/Deadline.h"

/// A queue of sounds: the first plays and the others wait. A stopped sound keeps its place until it comes first and the
/// channel is serviced with retiring; then all the stopped ones in front leave, and the next starts.
///
/// Each service readies the sounds that wait, one behind the other, to start at the frame after the last one of the
/// sound before, so that the queue plays without a gap. The service after such a start finds it started, just as if
/// it had started it then, and tells of the end before in the same order.
class QxSoundChannel {
public:
    /// Only a script that has gone astray asks for more, and would go on doing so.
    static constexpr size_t kCapacity = 256;

    bool IsEmpty() const { return queue_.empty(); }
    bool IsFull() const { return queue_.size() >= kCapacity; }
    /// Whether something is heard or is about to be. A channel whose first sound is paused is not busy.
    bool IsBusy() const;
    /// None for an empty queue.
    QxSample* GetFirstSound() const { return IsEmpty() ? nullptr : &queue_.front().GetSound(); }

    void Append(QxSample& sound) { queue_.emplace_back(sound); }
    /// Stops every sound, and puts this one right behind the first.
    void Preempt(QxSample& sound);

    /// Starts the first sound if it waits. With `retire` set, it leaves the queue if it has ended, and so on until one
    /// plays or the queue is empty. Returns when the channel is next to be serviced with retiring.
    platform::Deadline Service(bool retire);

    void StopFirst();
    void StopAll() { QxSoundRequest::StopAll(queue_); }
    /// Empties the queue without stopping anything.
    void Clear() { queue_.clear(); }

private:
    /// From the sound that plays on, as far as they can be.
    void ReadyFollowers();

    std::list<QxSoundRequest> queue_;
};
