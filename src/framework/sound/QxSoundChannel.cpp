#include "framework/sound/QxSoundChannel.h"

bool QxSoundChannel::IsBusy() const {
    if (IsEmpty()) return false;
    const QxSoundRequest& first = queue_.front();
    if (first.IsWaiting()) return true;
    if (first.IsOver() || first.GetSound().IsDone()) return queue_.size() > 1;
    return first.GetSound().IsPlaying();
}

void QxSoundChannel::Preempt(QxSample& sound) {
    const QxSample::Hold hold(sound);
    StopAll();
    // The stopped entries leave at the next service, so preempting again and again before it would pile them up.
    if (IsFull() && queue_.back().IsOver()) queue_.pop_back();
    queue_.emplace(IsEmpty() ? queue_.end() : std::next(queue_.begin()), sound);
}

platform::Deadline QxSoundChannel::Service(bool retire) {
    // The scene may change the queue at each of these steps, even add to it for each entry that leaves: a full queue's
    // worth is as many as one service takes.
    for (size_t left = kCapacity; !IsEmpty(); --left) {
        queue_.front().Start();
        if (!retire || IsEmpty()) break;
        queue_.front().GetSound().Update();
        if (IsEmpty() || !queue_.front().IsOver()) break;
        queue_.pop_front();
        if (left == 1) return platform::Deadline::Now();
    }
    ReadyFollowers();
    if (IsEmpty()) return platform::Deadline::Never();
    const QxSoundRequest& first = queue_.front();
    // A sound that another channel plays starts here once that one has let it go, which is at that one's end.
    if (first.IsWaiting())
        return first.GetSound().IsStarted() ? platform::Deadline::Never() : platform::Deadline::Now();
    return first.IsOver() ? platform::Deadline::Now() : first.GetSound().GetEndDue();
}

void QxSoundChannel::StopFirst() {
    if (!IsEmpty()) queue_.front().Stop();
}

void QxSoundChannel::ReadyFollowers() {
    // A stopped entry between two is passed over, since it leaves unheard.
    if (IsEmpty() || !queue_.front().IsPlaying() || !queue_.front().GetSound().IsStarted()) return;
    const QxSoundRequest* previous = &queue_.front();
    for (auto next = std::next(queue_.begin()); next != queue_.end(); ++next) {
        if (next->IsOver()) continue;
        if (!next->ReadyAfter(*previous)) return;
        previous = &*next;
    }
}
