/*
 * Splits a compiled script into code and symbol table, and refuses it as a whole if the version or
 * any size or index does not fit. Parse finds where the code ends and leaves what follows to
 * ParseSymbols. The symbols are copied, but the code remains a view of the caller's bytes, header
 * included.
 */
#include "framework/script/QxScriptImage.h"

#include "engine/core/LumoLog.h"
#include "platform/system/LittleEndian.h"

namespace {

using platform::LoadLittleEndian;
using Kind = QxScriptSymbol::Kind;

/// The words of a symbol table are signed. Read as unsigned, one comparison also refuses the negative ones.
constexpr size_t kWordSize = sizeof(uint32_t);
constexpr size_t kRecordHeadSize = 3 * kWordSize;

std::optional<std::vector<QxScriptSymbol>> ParseSymbols(std::span<const uint8_t> table) {
    if (table.size() < kWordSize) return std::nullopt;
    const auto count = LoadLittleEndian<uint32_t>(table);
    table = table.subspan(kWordSize);
    // Bounds the count before anything is allocated for it. With 30 bytes left, at most 30 / 12 =
    // 2 records fit. Dividing avoids a product that could overflow.
    if (count > table.size() / kRecordHeadSize) return std::nullopt;

    std::vector<QxScriptSymbol> symbols(count);
    std::vector<bool> given(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Needed for each record, since the texts of earlier ones may have used up the bytes.
        if (table.size() < kRecordHeadSize) return std::nullopt;
        const auto index = LoadLittleEndian<uint32_t>(table);
        const auto kind = LoadLittleEndian<Kind>(table, kWordSize);
        const auto length = LoadLittleEndian<uint32_t>(table, 2 * kWordSize);
        table = table.subspan(kRecordHeadSize);
        // With count records and no index given twice, every symbol is filled once the loop ends.
        if (index >= count || given[index]) return std::nullopt;
        if (kind != Kind::Number && kind != Kind::Literal && kind != Kind::String) return std::nullopt;
        if (length > QxScriptText::kMaxLength || length > table.size()) return std::nullopt;

        symbols[index] = {kind, QxScriptText({reinterpret_cast<const char*>(table.data()), length})};
        given[index] = true;
        table = table.subspan(length);
    }
    return symbols;
}

}  // namespace

std::optional<QxScriptImage> QxScriptImage::Parse(std::span<const uint8_t> chunk) {
    const int32_t version = chunk.size() < kWordSize ? 0 : LoadLittleEndian<int32_t>(chunk);
    if (version != kVersion) {
        LumoLog("Script executor error: executor version %ld, script compiled with compiler version %ld\n",
                long{kVersion}, long{version});
        return std::nullopt;
    }
    // A chunk too short for its header gives 0, which the range check below refuses.
    const size_t codeEnd = chunk.size() < kCodeStart ? 0 : LoadLittleEndian<uint32_t>(chunk, kWordSize);
    if (codeEnd >= kCodeStart && codeEnd <= chunk.size())
        if (auto symbols = ParseSymbols(chunk.subspan(codeEnd)))
            return QxScriptImage{chunk.first(codeEnd), std::move(*symbols)};
    LumoLog("Script executor error: error loading symbol table\n");
    return std::nullopt;
}
