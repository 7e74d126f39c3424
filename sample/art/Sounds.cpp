/*
 * Builds each sound by adding short synthesised notes into a track of fixed length. Synthesise
 * turns a function of time into samples; Strike feeds it fading sine waves for strings, hooves and
 * the bell, and Voice a gliding tone for the animals. Add then mixes the results in at their start
 * times, and the gains there keep overlapping notes from growing too loud together.
 */
#include "sample/art/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "sample/art/Dice.h"
#include "sample/art/Shape.h"

namespace sample {
namespace {

// clang-format off
/// Semitones from middle C.
enum Note {
    F2 = -19, G2 = -17, A2 = -15, C3 = -12, G3 = -5, A3 = -3, B3 = -1,
    C4 = 0, D4 = 2, E4 = 4, F4 = 5, G4 = 7, A4 = 9, B4 = 11, C5 = 12, D5 = 14, E5 = 16, G5 = 19,
};
// clang-format on

float Pitch(Note note) { return 440 * std::exp2(static_cast<float>(note - A4) / 12); }

size_t Frames(float seconds) { return static_cast<size_t>(seconds * kSampleRate); }

/// `level(t)` for each moment of a sound.
template <class Level>
Levels Synthesise(float seconds, Level level) {
    constexpr float kRamp = 0.004F;  // Without it both ends would click.
    Levels levels(Frames(seconds));
    for (size_t i = 0; i < levels.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // `level` is called once for each frame, in order of time. Voice depends on that, as it
        // carries its phase from one call to the next.
        levels[i] = level(t) * std::min({1.0F, t / kRamp, (seconds - t) / kRamp});
    }
    return levels;
}

// A ratio is a multiple of the struck pitch and need not be whole; the uneven ones give hooves and
// bell their harder sound.
struct Partial {
    float ratio;
    float level;
    float decay;  // Per second.
};

/// Something that is plucked or struck.
Levels Strike(float pitch, float seconds, std::initializer_list<Partial> partials) {
    return Synthesise(seconds, [&](float t) {
        float sum = 0;
        for (const auto& [ratio, level, decay] : partials)
            sum += level * std::exp(-decay * t) * std::sin(2 * kPi * pitch * ratio * t);
        // The exponentials never quite reach 0, so this brings the sound down to silence at its
        // end.
        return sum * (1 - t / seconds);
    });
}

Levels Pluck(Note note) {
    // The higher partials fade faster, so a note starts bright and grows duller, as a string does.
    return Strike(Pitch(note), 1.6F, {{1, 0.6F, 2}, {2, 0.25F, 4}, {3, 0.1F, 7}, {4, 0.05F, 11}});
}

/// A throat: `pitch(t)` with its first overtones, as loud as `loudness(t)`.
template <class PitchAt, class LoudnessAt>
Levels Voice(float seconds, PitchAt pitch, LoudnessAt loudness) {
    Dice breath(3);
    float phase = 0;
    return Synthesise(seconds, [&](float t) {
        // The phase is summed up step by step because the pitch changes. Multiplying the current
        // pitch by the whole time would shift all the waves already past and bend the tone.
        phase += 2 * kPi * pitch(t) / kSampleRate;
        const float tone = 0.5F * std::sin(phase) + 0.3F * std::sin(2 * phase) + 0.15F * std::sin(3 * phase);
        return (tone + breath.Between(-0.05F, 0.05F)) * loudness(t);
    });
}

/// What passes the end of the track goes on at its start.
void Add(Levels& track, float seconds, const Levels& sound, float gain) {
    const size_t start = Frames(seconds);
    // In the yard's music the last chord starts at 11.5 s and rings for 1.6 s, so 1.1 s of it
    // sound at the start of the 12 s track. The track must not be empty, since its size is the
    // divisor.
    for (size_t i = 0; i < sound.size(); ++i) track[(start + i) % track.size()] += sound[i] * gain;
}

}  // namespace

Levels PlayYardMusic() {
    constexpr float kBeat = 0.5F;
    struct Bar {
        Note bass;
        std::array<Note, 2> chord;
        std::vector<Note> tune;  // One note to a beat; the last rings on.
    };
    const Bar bars[] = {
        {C3, {G3, E4}, {E4, G4, C5}}, {A2, {A3, E4}, {E5, D5, C5}}, {F2, {A3, C4}, {A4, C5, A4}}, {C3, {G3, E4}, {G4}},
        {F2, {A3, C4}, {F4, A4, D5}}, {C3, {G3, E4}, {C5, G4, E4}}, {G2, {B3, D4}, {D4, G4, B4}}, {C3, {G3, E4}, {C5}},
    };
    // Three beats of half a second to a bar make 12 seconds for the eight bars.
    Levels track(Frames(std::size(bars) * 3 * kBeat));
    float start = 0;
    for (const Bar& bar : bars) {
        Add(track, start, Pluck(bar.bass), 0.22F);
        for (const float beat : {1.0F, 2.0F})
            for (const Note note : bar.chord) Add(track, start + beat * kBeat, Pluck(note), 0.06F);
        for (size_t beat = 0; beat < bar.tune.size(); ++beat)
            Add(track, start + beat * kBeat, Pluck(bar.tune[beat]), 0.2F);
        start += 3 * kBeat;
    }
    return track;
}

Levels PlayIntro(float seconds, float secondsPerStride) {
    Levels track(Frames(seconds));
    // There are two hoofbeats to a stride. Taking one off makes the last begin at least a whole
    // stride before the end, so that it does not run on into the start.
    const int beats = static_cast<int>(2 * seconds / secondsPerStride) - 1;
    for (int beat = 0; beat < beats; ++beat) {
        const Levels hoof = Strike(beat % 2 == 0 ? 620 : 510, 0.09F, {{1, 0.6F, 55}, {1.7F, 0.4F, 80}});
        // The sine lets the horse come nearer and go away again: the beats are loudest in the
        // middle and faint, but not silent, at both ends.
        Add(track, beat * secondsPerStride / 2, hoof, 0.45F * std::sin(kPi * (beat + 1) / (beats + 1)));
    }
    float start = 0.1F;
    for (const Note note : {C4, E4, G4, C5, G4, C5, E5}) {
        Add(track, start, Pluck(note), 0.3F);
        start += secondsPerStride / 2;
    }
    // `start` is already one step past the tune, so the closing chord falls in time. With strides
    // of 0.6 s that is at 0.1 + 7 * 0.3 = 2.2 s.
    for (const Note note : {C3, E4, C5, G5}) Add(track, start, Pluck(note), 0.2F);
    return track;
}

Levels RingBell() {
    const Levels stroke =
        Strike(784, 1.3F, {{0.5F, 0.2F, 1.5F}, {1, 0.4F, 2}, {1.19F, 0.2F, 3}, {2, 0.15F, 5}, {2.66F, 0.1F, 8}});
    // The third stroke ends at 0.72 + 1.3 = 2.02 s, so nothing wraps round.
    Levels track(Frames(2.1F));
    for (const float start : {0.0F, 0.36F, 0.72F}) Add(track, start, stroke, 0.45F);
    return track;
}

Levels Whinny() {
    constexpr float kSeconds = 1.2F;
    // A tremble of 11 beats a second that grows to full depth over the first quarter of a second.
    const auto quaver = [](float t) { return std::sin(2 * kPi * 11 * t) * std::min(1.0F, 4 * t); };
    // Apart from the tremble, the pitch leaps from 690 Hz to 1090 Hz in the first tenth of a
    // second and then sinks to 430 Hz. The same tremble moves the loudness, so both waver
    // together.
    return Voice(
        kSeconds, [&](float t) { return (1150 - 600 * t) * std::min(1.0F, 0.6F + 4 * t) * (1 + 0.11F * quaver(t)); },
        [&](float t) { return std::min(1.0F, 12 * t) * (1 - t / kSeconds) * (0.42F + 0.18F * quaver(t)); });
}

Levels Cluck() {
    const auto call = [](float seconds, float pitch) {
        // The pitch arches up by 30 percent and comes back: a call at 380 Hz peaks at 494 Hz
        // halfway through.
        return Voice(
            seconds, [=](float t) { return pitch * (1 + 0.3F * std::sin(kPi * t / seconds)); },
            [=](float t) { return 1 - t / seconds; });
    };
    Levels track(Frames(0.9F));
    for (const float start : {0.0F, 0.15F, 0.3F}) Add(track, start, call(0.07F, 380), 0.5F);
    Add(track, 0.48F, call(0.34F, 560), 0.5F);
    return track;
}

}  // namespace sample
