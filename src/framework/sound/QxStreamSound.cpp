/*
 * Opens a sound as a driver stream on its data file, and sets volume and pan independently,
 * leaving alone whichever was not asked for.
 */
#include "framework/sound/QxStreamSound.h"

#include "engine/stream/LumoWinFileStream.h"
#include "platform/audio/SoundDriver.h"

bool QxStreamSound::Load(platform::SoundDriver& driver, LumoStream& chunk, LumoWinFileStream* file) {
    if (file) handle_ = driver.OpenStream(file->GetFile(), chunk.GetSize());
    return handle_ != nullptr;
}

void QxStreamSound::ApplyLevels(const QxSoundOptions& options) {
    if (options.volume != QxSoundOptions::kUnchanged) handle_->SetVolume(options.volume);
    if (options.pan != QxSoundOptions::kUnchanged) handle_->SetPan(options.pan);
}
