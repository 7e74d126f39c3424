/*
 * Turns anim records into the bytes that the framework reads: a header in one of two formats, a
 * table of image sizes, or a header and a movie joined in one body. In format 2 an anim writes its
 * image table and then its sequences, and a sequence writes its frames. Flag words go before the
 * optional fields and tell a reader which of them follow, so flags, fields and their order must
 * change together.
 */
#include "sample/writers/AnimWriter.h"

#include <algorithm>

#include "engine/stream/LumoMemoryStream.h"
#include "sample/writers/BitWriter.h"

namespace sample {
namespace {

// For an optional this tests presence, so a duration or depth of zero still sets its flag.
template <class Condition>
uint32_t FlagIf(const Condition& condition, uint32_t flag) {
    return condition ? flag : 0;
}

void WriteFrame(LumoStream& out, const Anim::Frame& frame) {
    const QxFrameEvents& events = frame.events;
    out.WriteShort(frame.image);
    out.WriteULong(FlagIf(events.cue, Anim::kCue) | FlagIf(events.stop, Anim::kStop) |
                   FlagIf(frame.duration, Anim::kHasDuration) | FlagIf(events.jump, Anim::kJump) |
                   FlagIf(events.playSound, Anim::kPlaySound) | FlagIf(events.showAnim, Anim::kShowAnim) |
                   FlagIf(events.hideAnim, Anim::kHideAnim) | FlagIf(events.startScript, Anim::kStartScript) |
                   FlagIf(events.stopScript, Anim::kStopScript));
    // The order is part of the format: a frame with a jump and a sound stores the jump first, then
    // the name of the sound.
    if (events.jump) out.WriteShort(*events.jump);
    if (frame.duration) out.WriteUShort(*frame.duration);
    if (events.playSound) out.WritePString(*events.playSound);
    if (events.showAnim) out.WritePString(events.showAnim->name).WriteShort(events.showAnim->sequence);
    if (events.hideAnim) out.WritePString(*events.hideAnim);
    if (events.startScript) out.WritePString(*events.startScript);
    if (events.stopScript) out.WritePString(*events.stopScript);
}

void WriteSequence(LumoStream& out, const Anim::Sequence& sequence) {
    out.WriteShort(sequence.frames.size());
    out.WriteULong(FlagIf(sequence.loops, Anim::kLoops) | FlagIf(sequence.depth, Anim::kHasDepth));
    if (sequence.depth) out.WriteUShort(*sequence.depth);
    for (const Anim::Frame& frame : sequence.frames) WriteFrame(out, frame);
}

void WriteImageTable(LumoStream& out, const Anim& anim) {
    // Without offsets, the table is as long as the highest image number in any frame: frames that
    // show 2, 5 and 3 give five entries at (0, 0).
    std::vector<Anim::Offset> images = anim.images;
    if (images.empty())
        for (const Anim::Sequence& sequence : anim.sequences)
            for (const Anim::Frame& frame : sequence.frames)
                images.resize(std::max<ptrdiff_t>(std::ssize(images), frame.image));
    out.WriteUShort(images.size());
    for (const Anim::Offset& offset : images) out.WriteShort(offset.x).WriteShort(offset.y);
}

}  // namespace

// Both ends are included, and a last image below the first gives an empty list.
std::vector<Anim::Frame> Frames(int first, int last) {
    std::vector<Anim::Frame> frames;
    for (int image = first; image <= last; ++image) frames.push_back({.image = image});
    return frames;
}

Bytes WriteAnimHeader(const Anim& anim) {
    LumoMemoryStream out;
    out.WriteLong(Anim::kFormat2).WriteUShort(anim.defaultDuration).WriteUShort(anim.defaultDepth);
    out.WriteULong(FlagIf(anim.timed, Anim::kTimed) | FlagIf(anim.unchanged, Anim::kUnchanged) |
                   FlagIf(!anim.hasImages, Anim::kNoImages) | FlagIf(anim.keepsDepth, Anim::kKeepsDepth));
    if (anim.hasImages)
        WriteImageTable(out, anim);
    else
        out.WritePString("");
    out.WriteShort(anim.sequences.size());
    for (const Anim::Sequence& sequence : anim.sequences) WriteSequence(out, sequence);
    return BytesOf(out);
}

Bytes WriteFormat1AnimHeader(std::initializer_list<ImageRange> sequences) {
    LumoMemoryStream out;
    out.WriteLong(Anim::kFormat1).WriteLong(sequences.size());
    for (const ImageRange& range : sequences) out.WriteLong(range.first).WriteLong(range.last).WriteLong(0);
    return BytesOf(out);
}

Bytes WriteImageSizes(std::span<const ImageSize> sizes) {
    LumoMemoryStream out;
    for (const ImageSize& size : sizes) out.WriteShort(size.width).WriteShort(size.height).WriteUShort(0);
    return BytesOf(out);
}

Bytes WriteMovieAnim(const Anim& anim, const AnimMovie& movie) {
    BitWriter out;
    // The 32-bit length before a part lets a reader find where it ends.
    const auto writeCounted = [&](const Bytes& bytes) {
        out.Write(bytes.size(), 32);
        out.WriteBytes(bytes);
    };
    // 1 announces just a header and a movie; 0 announces that a table of image sizes follows them.
    out.Write(movie.imageSizes ? 0 : 1, 32);
    writeCounted(WriteAnimHeader(anim));
    writeCounted(movie.bytes);
    if (movie.imageSizes) writeCounted(WriteImageSizes(*movie.imageSizes));
    return out.Bytes();
}

}  // namespace sample
