#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sample/writers/AnimWriter.h"
#include "sample/writers/Bytes.h"
#include "sample/writers/Picture.h"
#include "sample/writers/ScriptAssembler.h"

namespace sample {

/// Collects named resources and writes them as a data file, through the engine's own container and name table.
///
///     DataFileWriter()
///         .AddCanvas("yard background", background)
///         .AddSound("neigh", WriteTone(format, 440, 300))
///         .AddScript("yard", ScriptAssembler().PlaySound("neigh"))
///         .Save("hd/yard.lmr");
class DataFileWriter {
public:
    /// Any bytes as a resource. IDs count from 1, in the order of adding.
    DataFileWriter& Add(uint32_t type, std::string_view name, Bytes body);

    /// A 'Canv' picture. A scene's background must be one, even if it is a 'BLIT' as well.
    DataFileWriter& AddCanvas(std::string_view name, const Picture& picture);

    /// A 'BLIT' picture, which 8-bit screens take in place of the 'Canv' of that name.
    DataFileWriter& AddBlit(std::string_view name, const Picture& picture);

    /// A 'WAVE' resource.
    DataFileWriter& AddSound(std::string_view name, Bytes wave);

    DataFileWriter& AddScript(std::string_view name, const ScriptAssembler& script);

    /// A 'QxAn' resource, and its images as the 'Canv' pictures "<name>_1", "<name>_2" and so on.
    DataFileWriter& AddPictureAnim(std::string_view name, const Anim& anim, const std::vector<Picture>& pictures);

    /// A 'QxA2' resource.
    DataFileWriter& AddMovieAnim(std::string_view name, const Anim& anim, const AnimMovie& movie);

    /// A 'QxAn' resource with its movie in resources of the same name: 'SMK2', or 'SMAK' and 'SMKI'.
    DataFileWriter& AddSplitMovieAnim(std::string_view name, const Anim& anim, const AnimMovie& movie);

    Bytes Write() const;
    void Save(std::string_view path) const { SaveFile(path, Write()); }

private:
    struct Resource {
        uint32_t type;
        std::string name;
        Bytes body;
    };

    std::vector<Resource> resources_;
};

}  // namespace sample
