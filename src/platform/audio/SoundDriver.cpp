/*
 * Makes sounds out of WAVE images in memory or in a file and limits how many play at once. Loading
 * parses the layout, checks it and only then builds a source and a sound. Each load, open or play
 * leaves its outcome in `lastError_`, replacing the one before.
 */
#include "platform/audio/SoundDriver.h"

#include <algorithm>
#include <cassert>

#include "platform/audio/FileSource.h"
#include "platform/audio/MemorySource.h"
#include "platform/audio/SoundError.h"
#include "platform/system/File.h"

namespace platform {

std::unique_ptr<SoundDriver> SoundDriver::Start(const WaveFormat& output, int voiceCount, std::error_code& error) {
    error = SetOutputFormat(output);
    return error ? nullptr : std::unique_ptr<SoundDriver>(new SoundDriver(voiceCount));
}

// The mixer is shared by the whole process and keeps its master volume, so a new driver sets it
// back to full.
SoundDriver::SoundDriver(int voiceCount) : mixer_(Mixer::Get()), voiceCount_(voiceCount) {
    mixer_->SetMasterVolume(kMaxVolume);
}

// Each sound refers to its driver and takes itself off this list when destroyed, so all must be
// gone first.
SoundDriver::~SoundDriver() { assert(sounds_.empty()); }

int SoundDriver::MasterVolume() const { return mixer_->MasterVolume(); }

void SoundDriver::SetMasterVolume(int volume) { mixer_->SetMasterVolume(volume); }

std::unique_ptr<Sound> SoundDriver::LoadSample(std::span<const uint8_t> image) {
    const std::optional<WaveLayout> layout = ParseWave(image);
    if (!CheckPlayable(layout)) return nullptr;
    const auto samples = image.subspan(layout->dataOffset, layout->dataSize);
    return std::unique_ptr<Sound>(new Sound(*this, std::make_shared<MemorySource>(layout->format, samples)));
}

std::unique_ptr<Sound> SoundDriver::OpenStream(const File& file, uint32_t size) {
    File ownFile;
    lastError_ = ownFile.OpenAgain(file);
    if (lastError_) return nullptr;
    const uint64_t start = file.GetPosition();
    // The parser's offsets count from the start of the image, not of the file; the same holds for
    // `dataOffset` below.
    const std::optional<WaveLayout> layout = ParseWave(size, [&](size_t offset, std::span<uint8_t> bytes) {
        return !file.ReadAt(start + offset, std::as_writable_bytes(bytes));
    });
    if (!CheckPlayable(layout)) return nullptr;
    const auto source =
        std::make_shared<FileSource>(layout->format, std::move(ownFile), start + layout->dataOffset, layout->dataSize);
    return std::unique_ptr<Sound>(new Sound(*this, source));
}

bool SoundDriver::CheckPlayable(const std::optional<WaveLayout>& layout) {
    lastError_.clear();
    if (!layout) {
        lastError_ = SoundError::NotWave;
    } else if (!layout->format.IsPlayable()) {
        lastError_ = SoundError::UnsupportedFormat;
    }
    return !lastError_;
}

std::error_code SoundDriver::CheckVoiceIsFreeFor(const Sound& sound) {
    // Paused and finished sounds take no voice. The asking sound is left out, so one that is
    // already playing is not refused on its own account: with 2 voices, 2 others playing refuse
    // it, 1 does not.
    const auto taken = std::count_if(sounds_.begin(), sounds_.end(), [&](const Sound* other) {
        return other != &sound && other->GetStatus() == Sound::Status::Playing;
    });
    lastError_ = taken < voiceCount_ ? std::error_code() : SoundError::NoFreeVoice;
    return lastError_;
}

}  // namespace platform
