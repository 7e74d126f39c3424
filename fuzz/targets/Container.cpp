// A data file with its name table. One that opens is also changed, and must then read back as it should.

#include <map>

#include "engine/stream/LumoMemoryStream.h"
#include "framework/data/QxDataBase.h"
#include "fuzz/harness/Input.h"
#include "platform/system/Clock.h"

namespace {

using Key = std::pair<uint32_t, int32_t>;
using Contents = std::map<Key, std::vector<uint8_t>>;

/// All but the name table, which is rewritten on closing.
Contents ReadAll(QxDataBase& file) {
    Contents contents;
    for (const LumoTypeRecord& type : file.GetTypes())
        for (const LumoChunkRecord& chunk : type.chunks)
            contents[{type.type, chunk.id}] = QxResource{&file, type.type, chunk.id}.ReadBytes();
    contents.erase({QxNameTable::kChunkType, QxNameTable::kChunkId});
    return contents;
}

/// Deletes, grows and shrinks chunks in turn.
void Change(QxDataBase& file, Contents& contents, unsigned turn) {
    for (const auto& [key, body] : Contents(contents)) {
        if (++turn % 3 == 0) {
            file.DeleteChunk(key.first, key.second);
            contents.erase(key);
            continue;
        }
        std::vector<uint8_t>& changed = contents[key];
        changed.resize(turn % 3 == 1 ? body.size() + turn % 32 : body.size() / 2, turn);
        file.OpenChunk(key.first, key.second);
        file.SetSize(changed.size());
        file.WriteBytes(changed);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    platform::RunClockByHand();
    LumoMemoryStream raw(input.bytes);
    std::optional<QxDataBase> file;
    if (!fuzz::Survives([&] { file.emplace(raw); })) return 0;

    for (const QxNameTable::Entry& entry : file->GetNameTable().GetEntries())
        for (const QxNameTable::Item& item : entry.items)
            if (const QxResource resource = file->Find(entry.type, item.name)) resource.Open();

    Contents contents = ReadAll(*file);
    Change(*file, contents, input.choices);
    if (input.Chooses(7)) file->Flush();
    file.emplace(raw);
    fuzz::Expect(ReadAll(*file) == contents);
    return 0;
}
