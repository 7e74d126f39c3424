/*
 * Parses both stored formats of an anim's header into one QxAnimHeader, so that the code that
 * loads the anim works from a single structure. Format 1 is expanded from image ranges into single
 * frames, while format 2 goes through ReadSequence and ReadFrame. The stream is read strictly
 * forward, so each field must be consumed in its stored order, whether its value is used or not.
 */
#include "framework/anim/QxAnimHeader.h"

#include "engine/core/LumoError.h"
#include "engine/stream/LumoStream.h"
#include "platform/system/Ascii.h"

namespace {

using Header = QxAnimHeader;

// Frames and sequences are added as they are read, so that a count which the bytes do not back allocates nothing.

std::string WithoutWaveExtension(std::string name) {
    constexpr std::string_view kExtension = ".wav";
    if (name.size() < kExtension.size()) return name;
    // Door.WAV has 8 characters, so the stem is 4 long and Door remains.
    const size_t stem = name.size() - kExtension.size();
    if (platform::EqualsIgnoringCase(std::string_view(name).substr(stem), kExtension)) name.resize(stem);
    return name;
}

Header::Frame ReadFrame(LumoStream& stream) {
    const auto readName = [&] { return stream.ReadPString().str(); };
    Header::Frame frame;
    frame.image = stream.ReadShort();
    const uint32_t flags = stream.ReadULong();
    QxFrameEvents& events = frame.events;
    events.cue = flags & Header::kCue;
    events.stop = flags & Header::kStop;
    // The flags say which of these fields are stored, but the order of the bits is not that of the
    // fields: with flags 0x00C the jump comes first and the duration after it.
    if (flags & Header::kJump) events.jump = stream.ReadShort();
    if (flags & Header::kHasDuration) frame.duration = stream.ReadUShort();
    if (flags & Header::kPlaySound) events.playSound = WithoutWaveExtension(readName());
    // Braces evaluate their parts from left to right, which reads the name before the sequence;
    // the arguments of an ordinary call have no such order.
    if (flags & Header::kShowAnim) events.showAnim = QxFrameEvents::ShowAnim{readName(), stream.ReadShort()};
    if (flags & Header::kHideAnim) events.hideAnim = readName();
    if (flags & Header::kStartScript) events.startScript = readName();
    if (flags & Header::kStopScript) events.stopScript = readName();
    return frame;
}

Header::Sequence ReadSequence(LumoStream& stream) {
    Header::Sequence sequence;
    const int frameCount = stream.ReadShort();
    const uint32_t flags = stream.ReadULong();
    sequence.loops = flags & Header::kLoops;
    if (flags & Header::kHasDepth) sequence.depth = stream.ReadUShort();
    for (int i = 0; i < frameCount; ++i) sequence.frames.push_back(ReadFrame(stream));
    return sequence;
}

}  // namespace

QxAnimHeader QxAnimHeader::ReadFormat1(LumoStream& stream) {
    // A range of any length takes 12 bytes, so the size of the header is no bound on the frames.
    int64_t framesLeft = INT16_MAX;
    QxAnimHeader header;
    for (int32_t count = stream.ReadLong(); count > 0; --count) {
        const int64_t first = stream.ReadLong();
        const int64_t last = stream.ReadLong();
        stream.ReadLong();
        std::vector<Frame>& frames = header.sequences.emplace_back().frames;
        // An empty range still makes a sequence, so that the later ones keep their numbers.
        if (first > last) continue;
        // The range 3 to 5 takes 3 frames from the 32767 that all ranges share, and its frame for
        // image 5 gets the stop. In 64 bits the subtraction cannot overflow, and the check comes
        // before the range adds its frames.
        framesLeft -= last - first + 1;
        if (framesLeft < 0) throw LumoError(LumoErrorCode::BadFormat);
        for (int64_t image = first; image <= last; ++image) frames.push_back({.image = static_cast<int32_t>(image)});
        frames.back().events.stop = true;
    }
    return header;
}

QxAnimHeader QxAnimHeader::ReadFormat2(LumoStream& stream) {
    QxAnimHeader header;
    header.defaultDuration = stream.ReadUShort();
    header.defaultDepth = stream.ReadUShort();
    const uint32_t flags = stream.ReadULong();
    header.timed = flags & kTimed;
    header.unchanged = flags & kUnchanged;
    header.keepsDepth = flags & kKeepsDepth;
    header.hasImages = !(flags & kNoImages);
    if (header.hasImages) {
        for (int count = stream.ReadUShort(); count > 0; --count)
            header.images.push_back({stream.ReadShort(), stream.ReadShort()});
    } else {
        // A string stands here in place of the image table, and is read only to reach the
        // sequences.
        stream.ReadPString();
    }
    for (int count = stream.ReadShort(); count > 0; --count) header.sequences.push_back(ReadSequence(stream));
    return header;
}

std::string QxAnimHeader::GetPictureName(std::string_view anim, int32_t image) {
    return std::string(anim) + '_' + std::to_string(image);
}
