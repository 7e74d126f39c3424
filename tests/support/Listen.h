#pragma once

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/system/Clock.h"

/// A stretch of the mix.
struct Heard {
    /// The highest level on each side, where full scale is 1.
    double LeftPeak() const { return Peak(&platform::StereoFrame::left); }
    double RightPeak() const { return Peak(&platform::StereoFrame::right); }

    /// The frames up to the last that is not silent.
    size_t SoundingFrames() const {
        size_t count = frames.size();
        while (count > 0 && frames[count - 1] == platform::StereoFrame()) --count;
        return count;
    }

    /// Of a tone on the left side, in Hz, by the distance between its first and last rise through zero.
    double Pitch() const {
        std::vector<size_t> rises;
        for (size_t i = 1; i < SoundingFrames(); ++i)
            if (frames[i - 1].left < 0 && frames[i].left >= 0) rises.push_back(i);
        if (rises.size() < 2) return 0;
        return static_cast<double>((rises.size() - 1) * rate) / static_cast<double>(rises.back() - rises.front());
    }

    /// The largest change from one frame to the next, on either side, in sample values.
    int LargestStep() const {
        int largest = 0;
        for (size_t i = 1; i < frames.size(); ++i)
            largest = std::max({largest, std::abs(frames[i].left - frames[i - 1].left),
                                std::abs(frames[i].right - frames[i - 1].right)});
        return largest;
    }

    double Peak(int16_t platform::StereoFrame::*side) const {
        int peak = 0;
        for (const platform::StereoFrame& frame : frames) peak = std::max(peak, std::abs(frame.*side));
        return peak / 32768.0;
    }

    std::vector<platform::StereoFrame> frames;
    uint32_t rate;
};

/// How many frames a stop or a new master volume takes to be heard in full.
inline size_t RampFrames() { return platform::Mixer::Get()->OutputRate() * platform::Mixer::kRampMilliseconds / 1000; }

/// Lets time pass, and gives what was heard meanwhile.
inline Heard Listen(uint32_t milliseconds) {
    platform::Mixer& mixer = *platform::Mixer::Get();
    mixer.StartRecording();
    platform::Wait(milliseconds);
    return {mixer.TakeRecording(), mixer.OutputRate()};
}
