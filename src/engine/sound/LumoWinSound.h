#pragma once

class LumoSoundBuffer;
class LumoStream;

/// The stored form of a sound: a whole RIFF WAVE file.
namespace LumoWinSound {

/// Reads the file into the buffer and uploads its samples; answers their duration in seconds. Throws BadFormat for a
/// damaged file, and then leaves the buffer as it was.
float ReadWave(LumoStream& stream, LumoSoundBuffer& buffer);

/// Writes the buffer's image, if it has one, just as it was read.
void WriteWave(LumoStream& stream, const LumoSoundBuffer& buffer);

}  // namespace LumoWinSound
