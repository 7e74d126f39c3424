#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class LumoSound;
class LumoSoundBuffer;
class LumoSoundChannel;

/// Owns the engine's sound channels, and makes for each sound what those channels need to play it. The generic manager
/// has one channel at most.
class LumoSoundManager {
public:
    enum Capability : uint16_t { kMixing = 1, kVolume = 2, kFrequency = 4 };

    static constexpr uint32_t kNoChannelLimit = UINT32_MAX;

    /// The current manager, which is a generic one until another is set. None after its teardown.
    static LumoSoundManager* Get();
    /// Deletes the current manager with its channels.
    static void Set(std::unique_ptr<LumoSoundManager> manager);

    LumoSoundManager();
    LumoSoundManager(const LumoSoundManager&) = delete;
    LumoSoundManager& operator=(const LumoSoundManager&) = delete;
    virtual ~LumoSoundManager();

    virtual uint16_t GetCapabilities() const { return 0; }
    /// Makes the output run in the format of this sound.
    virtual void SetPrimaryFormat(const LumoSound& /*sound*/) {}
    /// Gathers a sound card's free memory. A mixer that works in main memory has none to gather.
    virtual void Compact() {}

    virtual uint32_t GetMaxChannels() const { return 1; }
    /// Adds channels, or deletes the last ones. Answers the count that was reached.
    uint32_t SetChannelCount(uint32_t count);
    uint32_t GetChannelCount() const { return static_cast<uint32_t>(channels_.size()); }
    /// None for an index that is not below the count.
    LumoSoundChannel* GetChannel(uint32_t index) const;
    /// The channel's Play; false when there is no such channel.
    bool PlayOnChannel(uint32_t index, LumoSound& sound, bool queue, bool loop);

    virtual std::unique_ptr<LumoSoundBuffer> CreateSoundBuffer() const;

private:
    virtual std::unique_ptr<LumoSoundChannel> CreateChannel() const;

    std::vector<std::unique_ptr<LumoSoundChannel>> channels_;
};
