/*
 * Keeps the sound manager that is current for the process and, in each manager, the list of its
 * channels. The list is grown through the virtual CreateChannel and bounded by the virtual
 * GetMaxChannels, so a subclass can change the kind and the number of channels while the handling
 * here stays the same.
 */
#include "engine/sound/LumoSoundManager.h"

#include <algorithm>

#include "engine/sound/LumoSoundBuffer.h"
#include "engine/sound/LumoSoundChannel.h"
#include "platform/system/ProcessWide.h"

namespace {

constinit platform::ProcessWide<LumoSoundManager> current;

}  // namespace

LumoSoundManager* LumoSoundManager::Get() { return current.Get(); }

void LumoSoundManager::Set(std::unique_ptr<LumoSoundManager> manager) { current.Reset(std::move(manager)); }

LumoSoundManager::LumoSoundManager() = default;

LumoSoundManager::~LumoSoundManager() = default;

uint32_t LumoSoundManager::SetChannelCount(uint32_t count) {
    // In the generic manager, whose maximum is 1, a request for 8 leaves one channel.
    count = std::min(count, GetMaxChannels());
    while (channels_.size() < count) channels_.push_back(CreateChannel());
    while (channels_.size() > count) channels_.pop_back();
    return count;
}

// The pointer holds until SetChannelCount drops that channel or the manager is deleted; adding
// channels does not move the existing ones.
LumoSoundChannel* LumoSoundManager::GetChannel(uint32_t index) const {
    return index < channels_.size() ? channels_[index].get() : nullptr;
}

bool LumoSoundManager::PlayOnChannel(uint32_t index, LumoSound& sound, bool queue, bool loop) {
    LumoSoundChannel* channel = GetChannel(index);
    return channel && channel->Play(sound, queue, loop);
}

std::unique_ptr<LumoSoundBuffer> LumoSoundManager::CreateSoundBuffer() const {
    return std::make_unique<LumoSoundBuffer>();
}

std::unique_ptr<LumoSoundChannel> LumoSoundManager::CreateChannel() const {
    return std::make_unique<LumoSoundChannel>();
}
