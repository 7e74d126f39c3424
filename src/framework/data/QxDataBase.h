#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/database/LumoDataBase.h"
#include "framework/data/QxNameTable.h"
#include "framework/data/QxResource.h"

/// The database of one data file, with a directory in which its chunks are found by type and name.
class QxDataBase : public LumoDataBase {
public:
    /// The stream outlives the database.
    explicit QxDataBase(LumoStream& raw);

    /// Writes the name table back, unless it is read-only, and builds the directory afresh from what is stored. Of two
    /// chunks with one name, that with the higher ID is found.
    void BuildDirectory();

    /// The ID of the chunk of that name, whatever its letter case. Takes constant time and allocates nothing.
    std::optional<int32_t> Lookup(uint32_t type, std::string_view name) const;

    /// As `Lookup`, but a chunk that has been deleted since the directory was built is not found.
    QxResource Find(uint32_t type, std::string_view name);

    QxNameTable& GetNameTable() { return *nameTable_; }

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const;
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using Names = std::unordered_map<std::string, int32_t, NameHash, NameEqual>;

    std::unique_ptr<QxNameTable> nameTable_;
    std::unordered_map<uint32_t, Names> directory_;
};
