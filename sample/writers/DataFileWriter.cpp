/*
 * Gathers named resources in memory and writes them in one pass through the engine's container.
 * The adding methods turn their input into bytes at once and end in Add, so a picture or script
 * that changes later does not change what was stored. IDs are given out only while writing, which
 * leaves the collection as it was, so it can be written again or added to.
 */
#include "sample/writers/DataFileWriter.h"

#include "engine/stream/LumoFormattedStream.h"
#include "engine/stream/LumoMemoryStream.h"
#include "framework/data/QxNameTable.h"
#include "framework/data/QxResourceTypes.h"

namespace sample {

DataFileWriter& DataFileWriter::Add(uint32_t type, std::string_view name, Bytes body) {
    resources_.push_back({type, std::string(name), std::move(body)});
    return *this;
}

DataFileWriter& DataFileWriter::AddCanvas(std::string_view name, const Picture& picture) {
    return Add(kQxCanvasType, name, WriteCanvas(picture));
}

DataFileWriter& DataFileWriter::AddBlit(std::string_view name, const Picture& picture) {
    return Add(kQxBlitType, name, WriteBlit(picture));
}

DataFileWriter& DataFileWriter::AddSound(std::string_view name, Bytes wave) {
    return Add(kQxSoundType, name, std::move(wave));
}

DataFileWriter& DataFileWriter::AddScript(std::string_view name, const ScriptAssembler& script) {
    return Add(kQxScriptType, name, script.Assemble());
}

DataFileWriter& DataFileWriter::AddPictureAnim(std::string_view name, const Anim& anim,
                                               const std::vector<Picture>& pictures) {
    // Counts from 1, as the image numbers in the frames do, so the pictures must come in the order
    // of the anim's images.
    int number = 0;
    for (const Picture& picture : pictures) AddCanvas(Anim::GetPictureName(name, ++number), picture);
    return Add(kQxAnimType, name, WriteAnimHeader(anim));
}

DataFileWriter& DataFileWriter::AddMovieAnim(std::string_view name, const Anim& anim, const AnimMovie& movie) {
    return Add(kQxMovieAnimType, name, WriteMovieAnim(anim, movie));
}

DataFileWriter& DataFileWriter::AddSplitMovieAnim(std::string_view name, const Anim& anim, const AnimMovie& movie) {
    Add(kQxAnimType, name, WriteAnimHeader(anim));
    // A movie without a table of sizes is in the new format and needs just two resources.
    if (!movie.imageSizes) return Add(kQxMovieType, name, movie.bytes);
    return Add(kQxOldMovieType, name, movie.bytes).Add(kQxImageSizesType, name, WriteImageSizes(*movie.imageSizes));
}

Bytes DataFileWriter::Write() const {
    LumoMemoryStream file;
    LumoFormattedStream container(file);
    std::vector<QxNameTable::Naming> namings;
    int32_t id = 0;
    for (const Resource& resource : resources_) {
        container.OpenChunk(resource.type, ++id);
        container.WriteBytes(resource.body);
        // Keeps the type and ID under which the chunk was opened, since the name table is built
        // after the loop.
        namings.push_back({resource.type, {id, resource.name}});
    }
    // The table goes into the same container behind the resources, and the flush comes before the
    // bytes are copied.
    QxNameTable names(container);
    names.ApplyNames(namings);
    names.Write();
    container.Flush();
    return BytesOf(file);
}

}  // namespace sample
