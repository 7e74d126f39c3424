#pragma once

#include <array>
#include <cstdint>

#include "engine/blit/LumoPixelState.h"
#include "engine/graphics/colour/LumoRGBColor.h"

class LumoPalette;

/// Finds the palette index nearest to a colour by table: a 16 x 16 x 16 inverse colour cube, and its expansion to one
/// entry for every 5:5:5 colour. The tables are built on demand; `IsStale` says that they lag behind the entries.
class LumoColorTranslator {
public:
    static constexpr int kMaxEntries = 256;
    static constexpr int kCubeSize = 16 * 16 * 16;
    static constexpr int kTable555Size = 32 * 32 * 32;

    using Entries = std::array<LumoTranslatorEntry, kMaxEntries>;
    /// Indexed by red4 x 256 + green4 x 16 + blue4.
    using Cube = std::array<uint8_t, kCubeSize>;
    /// Indexed by a 5-5-5 pixel.
    using Table555 = std::array<uint8_t, kTable555Size>;

    /// Takes the palette's colours and becomes stale. An empty palette changes only the count.
    void BuildFromPalette(const LumoPalette& palette);

    /// Exchanges two entries, and their indices in the tables.
    void SwapEntries(uint8_t a, uint8_t b);

    /// Builds the cube and the 5:5:5 table from the entries.
    void BuildInverseTable();

    /// Fills the 5:5:5 table from the cube.
    void Expand();

    /// Takes the other's count, entries and staleness, and its tables when they are worth having.
    void CopyTranslatorFrom(const LumoColorTranslator& other);

    bool IsStale() const { return stale_; }
    const Entries& GetTranslatorEntries() const { return entries_; }
    const Cube& GetInverseCube() const { return cube_; }
    const Table555& GetColorTable555() const { return table555_; }

    /// The cube's index for a colour. The translator must not be stale.
    uint8_t Translate(const LumoRGBColor& color) const {
        return cube_[(color.red >> 12) << 8 | (color.green >> 12) << 4 | color.blue >> 12];
    }

protected:
    void SetTranslatorEntry(int index, const LumoRGBColor& color);

    /// Takes a cube that was built earlier, and becomes current.
    void SetInverseCube(const Cube& cube);

private:
    Cube cube_{};
    Table555 table555_{};
    Entries entries_{};
    int count_ = 0;
    bool stale_ = true;
};
