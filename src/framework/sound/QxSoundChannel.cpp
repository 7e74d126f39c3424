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
    // Stopped entries leave only one in a turn, so preempting again and again would pile them up.
    if (IsFull() && queue_.back().IsOver()) queue_.pop_back();
    queue_.emplace(IsEmpty() ? queue_.end() : std::next(queue_.begin()), sound);
}

void QxSoundChannel::Service(bool retire) {
    // The scene may change the queue at each of these steps.
    if (!IsEmpty()) queue_.front().Start();
    if (!retire) return;
    if (!IsEmpty()) queue_.front().GetSound().Update();
    if (!IsEmpty() && queue_.front().IsOver()) queue_.pop_front();
}

void QxSoundChannel::StopFirst() {
    if (!IsEmpty()) queue_.front().Stop();
}
