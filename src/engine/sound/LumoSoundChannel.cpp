#include "engine/sound/LumoSoundChannel.h"

#include <algorithm>
#include <utility>

#include "engine/sound/LumoSound.h"
#include "engine/sound/LumoSoundBuffer.h"
#include "platform/system/Clock.h"

LumoSoundChannel::~LumoSoundChannel() {
    if (!noPurge_) retarget_.player.Purge();
}

LumoPeriodical::Due LumoSoundChannel::SpendTime() {
    if (!current_ && queue_.empty()) return Due::Never();
    TakeOver();
    if (IsOutputBusy()) return EndOfSound();
    // A readied sound that has not taken over by now never will.
    if (std::exchange(readied_, false)) StopOutput();
    current_.Reset();
    if (queue_.empty()) return Due::Never();
    // The entry leaves the queue whatever happens: its database may have been closed, or it may never play.
    const Entry next = std::move(queue_.front());
    queue_.pop_front();
    if (next.sound && Start(*next.sound, next.loop)) return EndOfSound();
    return queue_.empty() ? Due::Never() : Due::Now();
}

void LumoSoundChannel::TakeOver() {
    if (!readied_ || !OutputMovedOn()) return;
    readied_ = false;
    const Entry next = std::move(queue_.front());
    queue_.pop_front();
    // It started as the sound before ended, which a late turn sees in the past. Its database was open then, but may
    // have been closed since; it plays on all the same.
    const uint32_t end = startTicks_ + duration_;
    SetCurrent(next.sound.Get(), next.loop, platform::TickReached(end) ? end : platform::Ticks());
    ReadyNext();
}

LumoPeriodical::Due LumoSoundChannel::EndOfSound() const {
    // A looping sound ends only when it is stopped.
    if (looping_) return Due::Never();
    const Due end = Due::After(startTicks_, duration_);
    // The output may take a little longer than the sound's own length: it is looked at each millisecond then.
    return end.IsReached() ? Due::In(1) : end;
}

bool LumoSoundChannel::Play(LumoSound& sound, bool queue, bool loop) {
    return !sound.GetPlatformBuffer().GetImage().empty() && PlayOrQueue(sound, queue, loop);
}

void LumoSoundChannel::Stop() {
    StopOutput();
    readied_ = false;
    current_.Reset();
    duration_ = 0;
    if (!queue_.empty()) Wake();
}

void LumoSoundChannel::StopSound(const LumoSound* sound) {
    Stop();
    std::erase_if(queue_, [sound](const Entry& entry) { return !sound || entry.sound.Get() == sound; });
}

LumoPlayTime LumoSoundChannel::GetPlayTime() {
    TakeOver();
    const uint32_t elapsed = platform::TicksSince(startTicks_);
    if (duration_ < elapsed) duration_ = 0;
    return duration_ == 0 ? LumoPlayTime() : LumoPlayTime{elapsed, duration_};
}

bool LumoSoundChannel::PlayOrQueue(LumoSound& sound, bool queue, bool loop) {
    TakeOver();
    if (!IsOutputBusy()) return Start(sound, loop);
    if (!queue) return false;
    queue_.push_back({LumoDBLock(&sound), loop});
    ReadyNext();
    Wake();
    return true;
}

bool LumoSoundChannel::StartOutput(const LumoSound& sound, bool loop) {
    return retarget_.player.Play(sound.GetPlatformBuffer().GetImage(), {.loop = loop, .noStop = true});
}

bool LumoSoundChannel::ReadyOutput(const LumoSound& sound, bool loop, std::weak_ptr<void> keeper) {
    return retarget_.player.PlayNext(sound.GetPlatformBuffer().GetImage(), loop, std::move(keeper));
}

bool LumoSoundChannel::Start(LumoSound& sound, bool loop) {
    if (!StartOutput(sound, loop)) return false;
    SetCurrent(&sound, loop, platform::Ticks());
    ReadyNext();
    return true;
}

void LumoSoundChannel::SetCurrent(LumoSound* sound, bool loop, uint32_t startTicks) {
    current_.Reset(sound);
    looping_ = loop;
    startTicks_ = startTicks;
    duration_ = sound ? static_cast<uint32_t>(std::min<double>(sound->GetDuration() * 1000.0 + 0.5, UINT32_MAX)) : 0;
}

void LumoSoundChannel::ReadyNext() {
    // A looping sound holds the channel until it is stopped, which starts the next in a turn.
    if (readied_ || looping_ || !current_ || queue_.empty()) return;
    const Entry& next = queue_.front();
    if (next.sound) readied_ = ReadyOutput(*next.sound, next.loop, next.sound->GetLifetime());
}
