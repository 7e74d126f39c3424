#pragma once

/// How a sound is asked for. The defaults play it once, at once, on the first free channel.
struct QxSoundOptions {
    static constexpr int kAnyChannel = -1;
    static constexpr int kLoopForever = 0;
    static constexpr int kUnchanged = -1;

    int channel = kAnyChannel;
    /// Wait behind the channel's other sounds.
    bool queue = false;
    /// Stop the channel's other sounds.
    bool preempt = false;
    /// How many times the sound plays.
    int loops = 1;
    /// Keep the sound loaded until `QxApplication::AddSoundRef` lets go of it.
    bool addReference = false;
    /// 0 to 127.
    int volume = kUnchanged;
    /// 0 (left) to 127 (right). A sound in memory takes it only along with a volume, and then -1 is the centre.
    int pan = kUnchanged;
    int startMs = 0;
    /// Read the sound from its data file as it plays. It counts only when the sound is not loaded yet.
    bool streamed = false;
};
