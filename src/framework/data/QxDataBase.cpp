/*
 * Builds a directory from the name table, one map of names to IDs for each chunk type, and answers
 * lookups from it.
 */
#include "framework/data/QxDataBase.h"

#include "platform/system/Ascii.h"

QxDataBase::QxDataBase(LumoStream& raw) : LumoDataBase(raw) { BuildDirectory(); }

void QxDataBase::BuildDirectory() {
    // The old table goes first because its write-back has to be done before the new one reads.
    // Assigning alone would build the new one before destroying the old.
    nameTable_.reset();
    directory_.clear();
    nameTable_ = std::make_unique<QxNameTable>(*this);
    for (const QxNameTable::Entry& entry : nameTable_->GetEntries()) {
        Names names(entry.items.size());
        // A later item replaces an earlier one of the same name, so the higher ID wins only while
        // the items come in ascending order.
        for (const QxNameTable::Item& item : entry.items) names.insert_or_assign(item.name, item.id);
        directory_.insert_or_assign(entry.type, std::move(names));
    }
}

std::optional<int32_t> QxDataBase::Lookup(uint32_t type, std::string_view name) const {
    const auto names = directory_.find(type);
    if (names == directory_.end()) return std::nullopt;
    const auto found = names->second.find(name);
    if (found == names->second.end()) return std::nullopt;
    return found->second;
}

QxResource QxDataBase::Find(uint32_t type, std::string_view name) {
    const std::optional<int32_t> id = Lookup(type, name);
    return id && HasEntry(type, *id) ? QxResource{this, type, *id} : QxResource{};
}

size_t QxDataBase::NameHash::operator()(std::string_view name) const {
    // FNV-1a.
    constexpr uint64_t kOffsetBasis = 0xCBF29CE484222325;
    constexpr uint64_t kPrime = 0x100000001B3;
    uint64_t hash = kOffsetBasis;
    // Letters are lowered because names that NameEqual holds equal, such as Intro and INTRO, must
    // hash alike.
    for (const char c : name) hash = (hash ^ static_cast<uint8_t>(platform::ToLower(c))) * kPrime;
    return hash;
}

bool QxDataBase::NameEqual::operator()(std::string_view a, std::string_view b) const {
    return platform::EqualsIgnoringCase(a, b);
}
