/*
 * Holds a list of colours and keeps the translator's entries, the attached handles and the
 * subscribers in step with it. Edits end in Changed, which takes a new stamp and sends the
 * messages around the update of the attachments. A registry lists the living palettes for searches
 * by content and owns the copies that take over the subscribers of destroyed ones. The inverse
 * tables are left stale by edits and rebuilt when needed, while Read can take a stored cube
 * instead.
 */
#include "engine/graphics/colour/LumoPalette.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/core/LumoError.h"
#include "engine/stream/LumoStream.h"
#include "platform/system/ProcessWide.h"

namespace {

// Read accepts both tags, but a cube follows the colours only under this one, which is also the
// one Write uses.
constexpr uint32_t kTag = LumoFourCC("LPa2");
constexpr uint32_t kTagWithoutCube = LumoFourCC("LmPa");
constexpr uint64_t kStoredColorSize = 6;

// What a palette counts for in the database's budget.
constexpr uint32_t kOwnMemorySize = 37996;
constexpr uint32_t kEntryMemorySize = 4;

struct LumoPaletteRegistry {
    std::vector<LumoPalette*> alive;  ///< Oldest first.
    std::vector<std::unique_ptr<LumoPalette>> kept;
};

constinit platform::ProcessWide<LumoPaletteRegistry> registry;
uint32_t nextStamp = 0;

std::span<LumoPalette* const> RegisteredPalettes() {
    const LumoPaletteRegistry* palettes = registry.Find();
    return palettes ? palettes->alive : std::span<LumoPalette* const>();
}

// The largest difference in one channel, not the sum: differences of 10, 300 and 20 give 300.
int Distance(const LumoRGBColor& a, const LumoRGBColor& b) {
    return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

}  // namespace

LumoPalette::LumoPalette() {
    if (LumoPaletteRegistry* palettes = registry.Get()) palettes->alive.push_back(this);
}

// Delegating registers the copy like any other palette; it belongs to no database.
LumoPalette::LumoPalette(const LumoPalette& source) : LumoPalette() { CopyFrom(source); }

LumoPalette::~LumoPalette() {
    SaveOnDestruction();
    // The attachments go before the hand-off, so the copy made there receives none.
    DeleteAttachments();
    if (platform::IsShuttingDown())
        Broadcast(kPaletteReplaced, nullptr);  // No copy is made this late, but nobody may keep the address.
    else
        HandOffToSubscribers();
    if (LumoPaletteRegistry* palettes = registry.Find()) std::erase(palettes->alive, this);
}

std::unique_ptr<LumoDBObject> LumoPalette::Create() { return std::make_unique<LumoPalette>(); }

LumoPalette& LumoPalette::Keep(std::unique_ptr<LumoPalette> palette) {
    // The vector holds pointers, so the reference stays valid when later palettes make it grow.
    return *registry->kept.emplace_back(std::move(palette));
}

uint32_t LumoPalette::NewStamp() { return nextStamp++; }

void LumoPalette::CopyFrom(const LumoPalette& source) {
    name_ = source.name_;
    stamp_ = source.stamp_;
    if (source.table_.colors.empty()) return SetCount(0);
    table_.colors = source.table_.colors;
    CopyTranslatorFrom(source);
    // This comes after the colours are copied, because SetAttachment updates each clone from them
    // at once.
    source.CopyAttachmentsTo(*this);
}

void LumoPalette::SetCount(int count) {
    count = std::clamp(count, 0, kMaxEntries);
    if (count == GetCount()) return;
    // Added entries alternate by index: growing from 2 to 5 adds black, white, black. When
    // shrinking, the loop does not run and resize cuts the end off.
    for (int i = GetCount(); i < count; ++i) table_.colors.push_back(i % 2 == 0 ? platform::kBlack : platform::kWhite);
    table_.colors.resize(count);
    BuildFromPalette(*this);
    MemoryChanged();
    Changed();
}

void LumoPalette::SetEntries(std::span<const LumoRGBColor> colors) {
    // Colours beyond kMaxEntries are dropped. A change of count already notifies subscribers here,
    // before the new colours are in, and Changed notifies them again.
    SetCount(static_cast<int>(std::min<size_t>(colors.size(), kMaxEntries)));
    for (size_t i = 0; i < table_.colors.size(); ++i) table_.colors[i] = colors[i].ToPlatform();
    BuildFromPalette(*this);
    Changed();
}

void LumoPalette::GetEntries(std::span<LumoRGBColor> colors) const {
    for (size_t i = 0; i < std::min(colors.size(), table_.colors.size()); ++i)
        colors[i] = LumoRGBColor::From(table_.colors[i]);
}

void LumoPalette::SetEntry(const LumoRGBColor& color, int index) {
    if (index < 0 || index >= GetCount()) return;
    table_.colors[index] = color.ToPlatform();
    // Updates one translator entry and marks the tables stale, without the cost of a rebuild for
    // each edit.
    SetTranslatorEntry(index, color);
    Changed();
}

LumoRGBColor LumoPalette::GetEntry(int index) const {
    return index >= 0 && index < GetCount() ? LumoRGBColor::From(table_.colors[index]) : kLumoBlack;
}

void LumoPalette::FillFromScreen(std::span<const platform::Color> colors) {
    SetCount(static_cast<int>(colors.size()));
    std::copy_n(colors.begin(), table_.colors.size(), table_.colors.begin());
    // Set after SetCount, whose Changed would overwrite it. NotifyChanged then sends the messages
    // without taking a new stamp.
    stamp_ = kScreenStamp;
    NotifyChanged();
    BuildFromPalette(*this);
}

int LumoPalette::FindClosest(const LumoRGBColor& color) const {
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < GetCount() && bestDistance != 0; ++i) {
        const int distance = Distance(GetEntry(i), color);
        // The strict comparison lets the lowest index win a tie: distances of 40, 25 and 25 give
        // index 1. An exact match ends the loop, and an empty palette gives 0.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int LumoPalette::FindExact(const LumoRGBColor& color) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetEntry(i) == color) return i;
    return -1;
}

bool LumoPalette::Equals(const LumoPalette& other) const { return table_.colors == other.table_.colors; }

// Unlike Equals, this ignores order: black, white matches a candidate with white, black. The
// oldest fitting palette that is not private wins, and without one the palette answers itself.
LumoPalette& LumoPalette::FindIdenticalRegistered() {
    for (LumoPalette* candidate : RegisteredPalettes()) {
        if (candidate == this || candidate->private_ || candidate->GetCount() != GetCount()) continue;
        const auto isInCandidate = [candidate](platform::Color color) {
            return candidate->FindExact(LumoRGBColor::From(color)) >= 0;
        };
        if (std::all_of(table_.colors.begin(), table_.colors.end(), isInCandidate)) return *candidate;
    }
    return *this;
}

void LumoPalette::SetAttachment(std::unique_ptr<LumoTypedHandle> attachment) {
    const size_t type = attachment->GetType();
    // The type number is the slot, so a new attachment destroys the former one of its type. Type 3
    // in a list of 2 grows it to 4 and leaves slot 2 null, which is why the loops over attachments
    // test for null.
    if (type >= attachments_.size()) attachments_.resize(type + 1);
    attachments_[type] = std::move(attachment);
    attachments_[type]->Update(*this);
}

LumoTypedHandle* LumoPalette::GetAttachment(size_t type) const {
    return type < attachments_.size() ? attachments_[type].get() : nullptr;
}

void LumoPalette::UpdateAttachments() {
    for (const auto& attachment : attachments_)
        if (attachment) attachment->Update(*this);
}

void LumoPalette::DeleteAttachments() { attachments_.clear(); }

void LumoPalette::CopyAttachmentsTo(LumoPalette& other) const {
    for (const auto& attachment : attachments_)
        if (attachment) other.SetAttachment(attachment->CloneFor(other));
}

void LumoPalette::Changed() {
    stamp_ = NewStamp();
    NotifyChanged();
}

void LumoPalette::NotifyChanged() {
    Broadcast(kPaletteWillChange, this);
    // Done between the messages, so whoever hears kPaletteChangeDone finds the attachments already
    // updated.
    UpdateAttachments();
    Broadcast(kPaletteChangeDone, this);
    Broadcast(kPaletteChanged, this);
}

// Clears nothing itself: it takes a new stamp and notifies, unless the palette is empty.
void LumoPalette::ClearFlags() {
    if (GetCount() != 0) Changed();
}

void LumoPalette::HandOffToSubscribers() {
    if (GetSubscribers().empty()) return;
    Broadcast(kPaletteWillChange, this);
    // The registry owns the copy, so it outlives this palette and subscribers may hold on to its
    // address.
    LumoPalette& copy = Keep(std::make_unique<LumoPalette>(*this));
    Broadcast(kPaletteReplaced, &copy);
    Broadcast(kPaletteChangeDone, &copy);
    // Those that joined the copy are taken off this palette only now, so the broadcast of
    // kPaletteChangeDone could still reach them.
    for (LumoSubscriber* moved : copy.GetSubscribers()) RemoveSubscriber(moved);
}

// With 256 entries this gives 37996 + 1024 = 39020.
uint32_t LumoPalette::GetMemorySize() const { return kOwnMemorySize + kEntryMemorySize * GetCount(); }

void LumoPalette::Read(LumoStream& stream) {
    LumoDBObject::Read(stream);
    const uint32_t tag = stream.ReadULong();
    if (tag != kTag && tag != kTagWithoutCube) throw LumoError(LumoErrorCode::BadFormat);
    LumoString name = stream.ReadPString();
    const uint32_t storedCount = stream.ReadULong();
    // Asked for before any member changes. The product is taken in 64 bits, so a huge stored count
    // cannot wrap; 256 colours with a cube need 1536 + 4096 = 5632 bytes.
    stream.Require(storedCount * kStoredColorSize + (tag == kTag ? kCubeSize : 0));

    name_ = std::move(name);
    SetCount(static_cast<int>(std::min<uint32_t>(storedCount, kMaxEntries)));
    for (int i = 0; i < GetCount(); ++i) SetEntry(LumoRGBColor::ReadFrom(stream), i);
    // Skips colours over the limit to reach the cube: with 300 stored and 256 kept, 44 x 6 = 264
    // bytes.
    stream.Seek(static_cast<int64_t>((storedCount - GetCount()) * kStoredColorSize), LumoSeek::Current);
    if (tag == kTag) {
        Cube cube;
        stream.ReadExactly(cube.data(), cube.size());
        // Must follow the colours, because SetEntry marks the tables stale and this makes them
        // current again.
        SetInverseCube(cube);
    }
    Update();
}

void LumoPalette::Write(LumoStream& stream) {
    LumoDBObject::Write(stream);
    stream.WriteULong(kTag).WritePString(name_).WriteULong(GetCount());
    for (int i = 0; i < GetCount(); ++i) GetEntry(i).WriteTo(stream);
    // The cube is written even if the palette was read without one, so it must match the entries
    // by now.
    if (IsStale()) BuildInverseTable();
    stream.WriteBytes(GetInverseCube());
}

// The palettes stay alive and registered, but updates do not bring the handles back; that takes a
// new SetAttachment.
void LumoDeleteAllPaletteAttachments() {
    for (LumoPalette* palette : RegisteredPalettes()) palette->DeleteAttachments();
}
