#include "engine/sound/LumoSoundChannel.h"

#include <algorithm>

#include "engine/sound/LumoSound.h"
#include "engine/sound/LumoSoundBuffer.h"
#include "platform/system/Clock.h"

LumoSoundChannel::~LumoSoundChannel() {
    if (!noPurge_) retarget_.player.Purge();
}

LumoPeriodical::Due LumoSoundChannel::SpendTime() {
    if (!current_ && queue_.empty()) return Due::Never();
    if (IsOutputBusy()) return EndOfSound();
    current_.Reset();
    if (queue_.empty()) return Due::Never();
    // The entry leaves the queue whatever happens: its database may have been closed, or it may never play.
    const Entry next = std::move(queue_.front());
    queue_.pop_front();
    if (next.sound && Start(*next.sound, next.loop)) return EndOfSound();
    return queue_.empty() ? Due::Never() : Due::Now();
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
    current_.Reset();
    duration_ = 0;
    if (!queue_.empty()) Wake();
}

void LumoSoundChannel::StopSound(const LumoSound* sound) {
    Stop();
    std::erase_if(queue_, [sound](const Entry& entry) { return !sound || entry.sound.Get() == sound; });
}

LumoPlayTime LumoSoundChannel::GetPlayTime() {
    const uint32_t elapsed = platform::TicksSince(startTicks_);
    if (duration_ < elapsed) duration_ = 0;
    return duration_ == 0 ? LumoPlayTime() : LumoPlayTime{elapsed, duration_};
}

bool LumoSoundChannel::PlayOrQueue(LumoSound& sound, bool queue, bool loop) {
    if (!IsOutputBusy()) return Start(sound, loop);
    if (!queue) return false;
    queue_.push_back({LumoDBLock(&sound), loop});
    Wake();
    return true;
}

bool LumoSoundChannel::StartOutput(const LumoSound& sound, bool loop) {
    return retarget_.player.Play(sound.GetPlatformBuffer().GetImage(), {.loop = loop, .noStop = true});
}

bool LumoSoundChannel::Start(LumoSound& sound, bool loop) {
    if (!StartOutput(sound, loop)) return false;
    current_.Reset(&sound);
    looping_ = loop;
    startTicks_ = platform::Ticks();
    duration_ = static_cast<uint32_t>(std::min<double>(sound.GetDuration() * 1000.0 + 0.5, UINT32_MAX));
    return true;
}
