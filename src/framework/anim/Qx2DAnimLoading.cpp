// Building an anim's sequences and frames from its header.

#include "engine/core/LumoLog.h"
#include "engine/graphics/worlds/LumoCanvas.h"
#include "engine/stream/LumoMemoryStream.h"
#include "framework/anim/Qx2DAnim.h"
#include "framework/anim/QxAnimFrame.h"
#include "framework/anim/QxAnimLoader.h"
#include "framework/anim/QxAnimMovie.h"

// The header has to be read before anything else, because for a combined chunk ReadHeader also
// notes the movie's format and leaves the stream at the movie. A format word of 1 or less,
// negative ones included, takes the version 1 path; one above 2 matches neither branch, and no
// sequences are added.
void Qx2DAnim::Load(QxAnimLoader loader) {
    SetID(loader.GetChunkID());
    LumoMemoryStream header(loader.ReadHeader());
    const int32_t format = header.ReadLong();
    if (format <= QxAnimHeader::kFormat1) {
        LumoLog("Animation %s is version 1 format.  You should convert it to version 2!\n", name_.c_str());
        LoadVersion1(loader, QxAnimHeader::ReadFormat1(header));
    } else if (format == QxAnimHeader::kFormat2) {
        LoadVersion2(loader, QxAnimHeader::ReadFormat2(header));
    }
}

/// `prepare` gives each new frame its picture and its timing. A frame locks its picture, so that loading the next one
/// cannot unload it.
template <class Prepare>
void Qx2DAnim::AddSequences(const QxAnimHeader& header, const Prepare& prepare) {
    for (const QxAnimHeader::Sequence& sequence : header.sequences) {
        const int index = static_cast<int>(sequenceTraits_.size());
        // The traits and the sequence share one index, taken before the push, so the two must be
        // added together. Version 1 stores no depth, so its sequences get the default of 0.
        sequenceTraits_.push_back({sequence.loops, sequence.depth.value_or(header.defaultDepth)});
        GetSequence(index);  // Which makes it, frames or none.
        share_.Add(sizeof(Sequence) + sequence.frames.size() * sizeof(QxAnimFrame));
        for (const QxAnimHeader::Frame& stored : sequence.frames) {
            auto frame = std::make_unique<QxAnimFrame>(stored.image, stored.events);
            prepare(*frame, stored);
            // Until here the unique_ptr owns the frame, so a prepare that throws leaves nothing
            // behind.
            frame.release()->LinkToAnim(*this, index);
        }
    }
}

void Qx2DAnim::LoadVersion1(const QxAnimLoader& loader, const QxAnimHeader& header) {
    constexpr float kFramesPerSecond = 15;
    AddSequences(header, [&](QxAnimFrame& frame, const QxAnimHeader::Frame& stored) {
        frame.SetCanvas(loader.LoadPicture(stored.image));
        frame.SetRate(kFramesPerSecond);
    });
}

void Qx2DAnim::LoadVersion2(QxAnimLoader& loader, const QxAnimHeader& header) {
    SetTimed(header.timed);
    SetUnchanged(header.unchanged);
    keepsDepth_ = header.keepsDepth;
    if (header.hasImages && loader.HasMovie()) {
        movie_ = loader.ReadMovie(header.images.size());
        // Without its movie the anim gets no sequences at all, though its flags are already set.
        if (!movie_) return;
        share_.Add(movie_->GetMemorySize());
    }
    AddSequences(header, [&](QxAnimFrame& frame, const QxAnimHeader::Frame& stored) {
        frame.SetDuration(stored.duration.value_or(header.defaultDuration));
        // Images count from 1: with 3 of them, image 3 reads images[2], while 0 or 4 leaves a
        // frame that has its duration and events but no picture.
        if (stored.image < 1 || stored.image > std::ssize(header.images)) return;
        const QxAnimHeader::Offset offset = header.images[stored.image - 1];
        frame.SetValues(offset.x, offset.y, 0);
        frame.SetCanvas(movie_ ? &movie_->GetCanvas() : loader.LoadPicture(stored.image));
    });
}
