#pragma once

#include "framework/sound/QxSample.h"

/// A sound that is read from its data file as it plays. It has the file open for itself, so it plays on when the
/// scene that it came from is gone.
class QxStreamSound final : public QxSample {
public:
    using QxSample::QxSample;

    bool Load(platform::SoundDriver& driver, LumoStream& chunk, LumoWinFileStream* file) override;

private:
    void ApplyLevels(const QxSoundOptions& options) override;
};
