/*
 * Finds, loads, plays and stops the sounds of the application. PlaySound gets a sound by name,
 * loading it on first use, picks a channel, enters the sound in that channel's queue and then
 * services the channels, which is what starts it. A sound that has ended keeps its entry until a
 * service that retires, and the sound itself is deleted once nothing uses it. Whatever changes
 * what is playing also calls Wake.
 */
#include <algorithm>

#include "engine/core/LumoError.h"
#include "engine/core/LumoLog.h"
#include "engine/stream/LumoWinFileStream.h"
#include "framework/application/QxApplication.h"
#include "framework/data/QxDataBase.h"
#include "framework/data/QxResourceTypes.h"
#include "framework/sound/QxStreamSound.h"
#include "platform/audio/SoundDriver.h"
#include "platform/system/Ascii.h"

namespace {

bool IsChannel(int channel) { return channel >= 0 && channel < QxApplication::kSoundChannelCount; }

// Brings both kinds of failure, a LumoError thrown on the way and a Load that gives false, to one
// log line. The cast gives null when the raw stream is not a file.
bool LoadSound(QxSample& sound, const QxResource& resource, platform::SoundDriver& driver) {
    std::string reason;
    try {
        QxDataBase& chunk = resource.Open();
        if (sound.Load(driver, chunk, dynamic_cast<LumoWinFileStream*>(&chunk.GetRawStream()))) return true;
        reason = driver.LastError() ? driver.LastError().message() : "No data";
    } catch (const LumoError& error) {
        reason = LumoErrorMessage(error.GetCode());
    }
    LumoLog("Load error for sound %s, reason: %s.\n", sound.GetName().c_str(), reason.c_str());
    return false;
}

}  // namespace

// Null without a driver, a resource or a successful load. A new sound joins the list only after it
// has loaded, and a failed one dies with `made`. `streamed` counts only at that first load: a
// sound that is already there is returned as it is.
QxSample* QxApplication::GetSound(std::string_view name, bool addReference, bool streamed) {
    if (!soundDriver_) return nullptr;
    QxSample* sound = FindSound(name);
    if (!sound) {
        auto made = streamed ? std::make_unique<QxStreamSound>(*this, name) : std::make_unique<QxSample>(*this, name);
        const QxResource resource = FindResource(kQxSoundType, name);
        if (!resource) {
            LumoLog("Can't find sound %s.\n", made->GetName().c_str());
            return nullptr;
        }
        if (!LoadSound(*made, resource, *soundDriver_)) return nullptr;
        sound = sounds_.emplace_back(std::move(made)).get();
    }
    if (addReference) sound->AddReference();
    return sound;
}

// Case does not matter, so "Door" and "DOOR" are one sound. Nothing is loaded here.
QxSample* QxApplication::FindSound(std::string_view name) const {
    for (const auto& sound : sounds_)
        if (platform::EqualsIgnoringCase(sound->GetName(), name)) return sound.get();
    return nullptr;
}

// False only when no such sound is loaded; letting go of a reference that does not exist still
// gives true.
bool QxApplication::AddSoundRef(std::string_view name, bool add) {
    QxSample* sound = FindSound(name);
    if (!sound) return false;
    if (add) {
        sound->AddReference();
    } else {
        sound->ReleaseReference();
    }
    return true;
}

bool QxApplication::PlaySound(std::string_view name, QxSoundOptions options) {
    // The name may be that of a sound, or of a frame, that is deleted on the way.
    const std::string text(name);
    if (options.channel != QxSoundOptions::kAnyChannel && !IsChannel(options.channel)) {
        LumoLog("There is no channel %d for sound %s.\n", options.channel, text.c_str());
        return false;
    }
    QxSample* sound = GetSound(text, options.addReference, options.streamed);
    if (!sound) return false;
    // The stop and the retiring service below can remove the sound's last entry, and without the
    // hold the sound would be deleted before it is entered again.
    const QxSample::Hold hold(*sound);

    if (options.queue && options.preempt) {
        LumoLog("You can't both preempt AND queue a sound! Queuing sound (%s)\n", text.c_str());
        options.preempt = false;
    }
    // Retiring the stopped entry at once lets ChooseChannel find the channel it occupied empty.
    if (!options.queue && sound->IsPlaying()) {
        sound->Stop();
        ServiceChannels(true);
    }
    const std::optional<int> index = ChooseChannel(text, options);
    if (!index) return false;

    QxSoundChannel& channel = soundChannels_[*index];
    // Only queuing is refused for a full queue, since Preempt deals with one itself.
    if (options.queue && channel.IsFull()) {
        LumoLog("The queue of channel %d is too long for sound %s.\n", *index, text.c_str());
        return false;
    }

    // This has to come before the service below, because Play gives the driver whatever options
    // are stored by then.
    sound->SetOptions(options);
    if (options.queue || channel.IsEmpty()) {
        channel.Append(*sound);
    } else if (options.preempt) {
        channel.Preempt(*sound);
    } else {
        LumoLog("Channel %hd not free for sound %s.  Try QueueSound or ForceSound to force playback.\n",
                static_cast<int16_t>(*index), text.c_str());
        return false;
    }
    // Starts what is at the front of each queue, but retires no entry and deletes no sound.
    ServiceChannels(false);
    // The application's turn names the end of what now plays.
    Wake();
    return true;
}

// A channel that was asked for is returned even when it is occupied, and the caller decides what
// to do then. Otherwise the lowest empty channel is taken. When there is none, only a sound that
// may queue or preempt gets a channel, the last one.
std::optional<int> QxApplication::ChooseChannel(const std::string& name, const QxSoundOptions& options) const {
    if (options.channel != QxSoundOptions::kAnyChannel) return options.channel;
    for (int channel = 0; channel < kSoundChannelCount; ++channel)
        if (soundChannels_[channel].IsEmpty()) return channel;

    if (!options.queue && !options.preempt) {
        LumoLog("No free sound channels for sound %s.  Try QueueSound or ForceSound to force playback.\n",
                name.c_str());
        return std::nullopt;
    }
    constexpr int kLastChannel = kSoundChannelCount - 1;
    LumoLog("No free sound channels to %s sound %s.  Defaulting to channel %d\n", options.queue ? "queue" : "preempt",
            name.c_str(), kLastChannel);
    return kLastChannel;
}

// Gives the earliest time at which a channel needs service again. Deletion follows the loop, so a
// sound whose last entry left in it goes in the same call.
LumoPeriodical::Due QxApplication::ServiceChannels(bool retire) {
    Due due = Due::Never();
    for (QxSoundChannel& channel : soundChannels_) due = Earliest(due, channel.Service(retire));
    if (retire) DeleteUnusedSounds();
    return due;
}

void QxApplication::DeleteUnusedSounds() {
    // IsInUse covers requests and holds, so whatever is erased meets the assertion in the
    // destructor of QxSample.
    std::erase_if(sounds_, [](const auto& sound) { return !sound->IsInUse(); });
}

bool QxApplication::StopSound(std::string_view name) { return StopSound(FindSound(name)); }

// True for any sound that exists, whether or not it was playing.
bool QxApplication::StopSound(QxSample* sound) {
    if (!sound) return false;
    sound->Stop();
    Wake();
    return true;
}

void QxApplication::StopChannel(int channel) {
    if (IsChannel(channel)) soundChannels_[channel].StopAll();
    Wake();
}

// Without `free`, only the front entry of each channel is stopped, and the sounds queued behind it
// keep their places.
void QxApplication::StopAllSounds(bool free) {
    Wake();
    for (QxSoundChannel& channel : soundChannels_) channel.StopFirst();
    if (!free) return;
    for (QxSoundChannel& channel : soundChannels_) channel.Clear();
    // Abandon drops the references and the started state, after which only a place in a queue or a
    // hold can keep a sound from deletion.
    for (const auto& sound : sounds_) sound->Abandon();
    DeleteUnusedSounds();
}

// Only the front sounds are asked, and Pause ignores one that has not started.
void QxApplication::PauseAllSounds() {
    for (const QxSoundChannel& channel : soundChannels_)
        if (QxSample* sound = channel.GetFirstSound()) sound->Pause();
}

void QxApplication::ResumeAllSounds() {
    for (const QxSoundChannel& channel : soundChannels_)
        if (QxSample* sound = channel.GetFirstSound()) sound->Resume();
    // A paused sound has no end due, so its end has to be worked out anew once it plays again.
    Wake();
}

QxSample* QxApplication::ChannelSound(int channel) const {
    return IsChannel(channel) ? soundChannels_[channel].GetFirstSound() : nullptr;
}

// A number out of range counts as a channel that is not busy.
bool QxApplication::IsChannelBusy(int channel) const { return IsChannel(channel) && soundChannels_[channel].IsBusy(); }

// A sound that is paused, or not loaded, counts as not playing.
bool QxApplication::SoundStatus(std::string_view name) const {
    const QxSample* sound = FindSound(name);
    return sound && sound->IsPlaying();
}
