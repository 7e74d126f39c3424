#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/LumoNotifier.h"
#include "engine/core/LumoRetarget.h"
#include "engine/core/LumoString.h"
#include "engine/database/LumoDBObject.h"
#include "engine/graphics/colour/LumoColorTranslator.h"
#include "engine/graphics/colour/LumoRGBColor.h"
#include "engine/graphics/colour/LumoTypedHandle.h"

/// A palette's colours, as the platform layer takes them.
struct LumoPaletteRetarget : LumoRetarget {
    LumoPaletteRetarget() : LumoRetarget(LumoRetargetType::Palette) {}

    std::vector<platform::Color> colors;
};

/// Up to 256 colours with a name, stored as a 'Pale' chunk. The worlds that use a palette subscribe to it, and it is
/// the colour translator for its own colours.
///
/// Every palette alive stands in one registry, where equal palettes find each other. A palette belongs to whoever made
/// it (a scope, a `std::unique_ptr`, a database) or, after `Keep`, to the registry. Destroying one that is still in use
/// is safe: its subscribers move to a copy.
class LumoPalette : public LumoDBObject, public LumoNotifier, public LumoColorTranslator {
public:
    /// The stamp of every palette that `FillFromScreen` filled.
    static constexpr uint32_t kScreenStamp = 0xFFFFFFFF;

    LumoPalette();
    LumoPalette(const LumoPalette& source);
    LumoPalette& operator=(const LumoPalette&) = delete;
    ~LumoPalette() override;

    /// The database's creator for 'Pale' chunks.
    static std::unique_ptr<LumoDBObject> Create();

    /// Gives a palette to the registry, which keeps it until shutdown.
    static LumoPalette& Keep(std::unique_ptr<LumoPalette> palette);

    /// Takes the source's name, colours, stamp, translator and attachments, without telling the subscribers.
    void CopyFrom(const LumoPalette& source);

    const LumoString& GetName() const { return name_; }
    void SetName(const LumoString& name) { name_ = name; }

    /// A private palette is never offered to another by `FindIdenticalRegistered`.
    void SetPrivate(bool isPrivate) { private_ = isPrivate; }

    /// Palettes with the same stamp count as the same pixel format. Every change takes a new one.
    uint32_t GetStamp() const { return stamp_; }

    /// Entries beyond 256 are dropped. New entries are black at even indices and white at odd ones.
    void SetCount(int count);
    int GetCount() const { return static_cast<int>(table_.colors.size()); }

    void SetEntries(std::span<const LumoRGBColor> colors);
    /// Fills as much of `colors` as the palette has entries for.
    void GetEntries(std::span<LumoRGBColor> colors) const;

    /// Ignores an index out of range.
    void SetEntry(const LumoRGBColor& color, int index);
    /// Black for an index out of range.
    LumoRGBColor GetEntry(int index) const;

    /// The colours as the platform layer takes them.
    std::span<const platform::Color> GetColorTable() const { return table_.colors; }

    /// For palette drivers: takes the colours that the screen shows, and `kScreenStamp`.
    void FillFromScreen(std::span<const platform::Color> colors);

    /// The lowest index whose largest channel difference is smallest; 0 for an empty palette.
    int FindClosest(const LumoRGBColor& color) const;
    /// The lowest index with exactly this colour, or -1.
    int FindExact(const LumoRGBColor& color) const;

    /// Whether both hold the same colours at the same indices.
    bool Equals(const LumoPalette& other) const;

    /// The oldest other palette of the same size that holds all of these colours, in any order; else this one.
    LumoPalette& FindIdenticalRegistered();

    /// Replaces the attachment of the same type, and updates the new one.
    void SetAttachment(std::unique_ptr<LumoTypedHandle> attachment);
    LumoTypedHandle* GetAttachment(size_t type) const;
    void UpdateAttachments();
    void DeleteAttachments();
    void CopyAttachmentsTo(LumoPalette& other) const;

    /// Takes a new stamp and tells the subscribers.
    void Changed();
    void NotifyChanged();
    void Update() { Changed(); }
    /// The platform's colours carry no flags, so all that comes of this is a change, unless the palette is empty.
    void ClearFlags();
    /// Offers the subscribers a copy, which the registry keeps. Those that move to it no longer hear this palette.
    void HandOffToSubscribers();

    uint32_t GetMemorySize() const override;
    void Read(LumoStream& stream) override;
    void Write(LumoStream& stream) override;

private:
    static uint32_t NewStamp();

    LumoString name_;
    LumoPaletteRetarget table_;
    std::vector<std::unique_ptr<LumoTypedHandle>> attachments_;  ///< Indexed by type number.
    uint32_t stamp_ = NewStamp();
    bool private_ = false;
};

/// Drops every palette's attachments, before the device that they belong to goes.
void LumoDeleteAllPaletteAttachments();
