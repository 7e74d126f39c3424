/*
 * Encodes pictures, palettes and sound as a Smacker movie in memory. All pictures are first
 * described as symbols for four trees; then the trees are grown from those symbols, and the frames
 * are written as codes. This order matters because the trees serve the whole movie and must know
 * every symbol before one is coded. Trees and frames are packed into buffers of their own, since
 * the header and the tables before them state their sizes. The input is checked once at the start,
 * and later steps rely on that.
 */
#include "sample/writers/MovieEncoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <stdexcept>

#include "sample/writers/BitWriter.h"
#include "sample/writers/CodeTree.h"

namespace sample {
namespace {

constexpr int kBlockSide = 4;
constexpr size_t kMaxTracks = 7;

/// In the order in which the trees are stored.
enum Tree : uint8_t { kMonoMasks, kMonoColours, kFullPixels, kBlockTypes, kTreeCount };
// A block type holds this in its low two bits, then six bits of run index, and for kFill the
// colour in the high byte.
enum BlockKind : uint8_t { kMono, kFull, kSkip, kFill };

enum HeaderFlag : uint32_t { kRingFrame = 1, kInterlaced = 2, kDoubled = 4 };
enum TrackFlag : uint32_t { kStereo = 0x10, kWide = 0x20, kPresent = 0x40, kPacked = 0x80 };

struct Symbol {
    Tree tree;
    uint16_t value;
};

using Symbols = std::vector<Symbol>;
using Block = std::array<uint8_t, kBlockSide * kBlockSide>;

// Pair(0x12, 0x34) is 0x3412.
uint16_t Pair(uint8_t low, uint8_t high) { return static_cast<uint16_t>(low | high << 8); }

// Pictures

Block BlockAt(const std::vector<uint8_t>& pixels, size_t width, size_t x, size_t y) {
    Block block;
    for (size_t row = 0; row < kBlockSide; ++row)
        std::memcpy(&block[row * kBlockSide], &pixels[(y + row) * width + x], kBlockSide);
    return block;
}

/// Appends the symbols that follow the block's type, and answers that type without its run.
uint16_t DescribeBlock(const Block& block, Symbols& symbols) {
    const uint8_t low = block[0];
    uint8_t high = low;
    uint16_t mask = 0;
    bool twoColours = true;
    // The first pixel that differs sets the second colour, and a third colour ends the loop.
    // Pixels 7, 9, 7, 9 followed by twelve 7s give the colours 7 and 9 and the mask 10, with bits
    // 1 and 3 set.
    for (size_t i = 0; i < block.size() && twoColours; ++i) {
        if (block[i] == low) continue;
        twoColours = mask == 0 || block[i] == high;
        high = block[i];
        mask |= static_cast<uint16_t>(1U << i);
    }
    if (mask == 0) return Pair(kFill, low);
    if (twoColours) {
        symbols.push_back({kMonoColours, Pair(low, high)});
        symbols.push_back({kMonoMasks, mask});
        return kMono;
    }
    // Within a row the right pair is stored before the left one.
    for (size_t row = 0; row < block.size(); row += kBlockSide) {
        symbols.push_back({kFullPixels, Pair(block[row + 2], block[row + 3])});
        symbols.push_back({kFullPixels, Pair(block[row], block[row + 1])});
    }
    return kFull;
}

/// Run indices stand for 1 to 59 blocks, and then for 128 to 2048 in powers of two.
constexpr size_t RunLength(unsigned index) { return index < 59 ? index + 1 : size_t{128} << (index - 59); }

/// The symbols that turn `before` into `pixels`; without a picture before, no block is skipped.
Symbols DescribePicture(const MovieSource& source, const std::vector<uint8_t>& pixels,
                        const std::vector<uint8_t>* before) {
    // Block i owns the details from detailStarts[i] up to detailStarts[i + 1], so there is one
    // more start than there are types.
    std::vector<uint16_t> types;
    Symbols details;
    std::vector<size_t> detailStarts{0};
    for (int y = 0; y + kBlockSide <= source.height; y += kBlockSide) {
        for (int x = 0; x + kBlockSide <= source.width; x += kBlockSide) {
            const Block block = BlockAt(pixels, source.width, x, y);
            const bool unchanged = before != nullptr && block == BlockAt(*before, source.width, x, y);
            types.push_back(unchanged ? uint16_t{kSkip} : DescribeBlock(block, details));
            detailStarts.push_back(details.size());
        }
    }

    Symbols symbols;
    for (size_t first = 0; first < types.size();) {
        size_t alike = 1;
        while (first + alike < types.size() && types[first + alike] == types[first]) ++alike;
        // Index 63 is the most that six bits hold, and index 0 stands for one block, so the search
        // always ends. Seventy alike blocks become a run of 59 (index 58) and then one of 11
        // (index 10).
        unsigned run = 63;
        while (RunLength(run) > alike) --run;
        const size_t end = first + RunLength(run);
        // Blocks of a run share this symbol but keep their own details. Eleven full blocks give 1
        // | 10 << 2, which is 41.
        symbols.push_back({kBlockTypes, static_cast<uint16_t>(types[first] | run << 2)});
        symbols.insert(symbols.end(), details.data() + detailStarts[first], details.data() + detailStarts[end]);
        first = end;
    }
    return symbols;
}

std::vector<Symbols> DescribePictures(const MovieSource& source) {
    const auto& frames = source.frames;
    // A given backdrop counts as the picture before the first, so blocks of that colour are
    // skipped.
    const std::vector<uint8_t> backdrop(frames.front().size(), source.backdrop.value_or(0));
    std::vector<Symbols> pictures{DescribePicture(source, frames.front(), source.backdrop ? &backdrop : nullptr)};
    for (size_t i = 1; i < frames.size(); ++i) pictures.push_back(DescribePicture(source, frames[i], &frames[i - 1]));
    // Leads from the last picture back to the first, so there may be one more picture than the
    // movie has frames.
    if (source.ringFrame) pictures.push_back(DescribePicture(source, frames.front(), &frames.back()));
    return pictures;
}

// A list without symbols still gives a tree, so positions in the result match those in the array.
template <size_t count>
std::vector<CodeTree> GrowTrees(const std::array<std::vector<uint16_t>, count>& occurrences) {
    return {occurrences.begin(), occurrences.end()};
}

std::vector<CodeTree> GrowPictureTrees(const std::vector<Symbols>& pictures) {
    std::array<std::vector<uint16_t>, kTreeCount> occurrences;
    for (const Symbols& picture : pictures)
        for (const Symbol& symbol : picture) occurrences[symbol.tree].push_back(symbol.value);
    return GrowTrees(occurrences);
}

// Palettes

std::optional<platform::MoviePalette> PaletteOf(const MovieSource& source, size_t frame) {
    // The ring frame comes after the last one and shows the first, so it takes that frame's
    // palette.
    if (frame == source.frames.size()) frame = 0;
    if (const auto found = source.palettes.find(static_cast<int>(frame)); found != source.palettes.end())
        return found->second;
    // A later frame without an entry stores no palette, but the first always gets one, if need be
    // a ramp of greys.
    if (frame != 0) return std::nullopt;
    platform::MoviePalette greys;
    for (size_t i = 0; i < greys.size(); ++i) {
        const auto level = static_cast<uint8_t>(i);
        greys[i] = {level, level, level};
    }
    return greys;
}

void WritePalette(BitWriter& frame, const platform::MoviePalette& palette) {
    // The length byte and 768 channel bytes make 769, rounded up to 193 words of four bytes.
    constexpr uint32_t kRecordWords = (1 + 256 * 3 + 3) / 4;
    frame.Write(kRecordWords, 8);
    for (const platform::MovieColour& colour : palette)
        for (const uint8_t channel : {colour.red, colour.green, colour.blue}) frame.Write(channel >> 2, 8);
    frame.PadTo(4);
}

// Sound

/// The bytes of a track that a frame carries: those of its own period, and for the last frame all that remain.
std::span<const uint8_t> SamplesOf(const MovieSource& source, const MovieTrack& track, size_t frame) {
    // Boundaries are reckoned from the start of the movie, so rounding does not add up. With 66660
    // microseconds at 22050 Hz they fall at sample frames 1469 and 2939, which gives the second
    // frame 1470. The ring frame starts at the end of the track and gets nothing.
    const auto startOf = [&](size_t index) {
        if (index >= source.frames.size()) return track.samples.size();
        const size_t frames = index * source.frameMicroseconds * track.format.sampleRate / 1'000'000;
        return std::min(frames * track.format.BytesPerFrame(), track.samples.size());
    };
    return std::span(track.samples).subspan(startOf(frame), startOf(frame + 1) - startOf(frame));
}

/// Each byte of a sample frame has a tree of its own, for the differences from the frame before.
std::vector<uint8_t> PackSamples(const platform::WaveFormat& format, std::span<const uint8_t> samples) {
    const size_t frameSize = format.BytesPerFrame();
    const size_t sampleSize = format.bitsPerSample / 8;
    const auto sampleAt = [&](size_t i) { return Pair(samples[i], sampleSize == 2 ? samples[i + 1] : 0); };
    std::array<std::vector<uint16_t>, 4> differences;
    // The sample before in the same channel is subtracted, and the result wraps: in 8 bits, a step
    // from 200 to 10 is stored as 66.
    for (size_t i = frameSize; i < samples.size(); i += sampleSize) {
        const auto difference = static_cast<uint16_t>(sampleAt(i) - sampleAt(i - frameSize));
        differences[i % frameSize].push_back(difference & 0xFF);
        if (sampleSize == 2) differences[i % frameSize + 1].push_back(difference >> 8);
    }
    const std::vector<CodeTree> trees = GrowTrees(differences);

    BitWriter bits;
    bits.Write(static_cast<uint32_t>(samples.size()), 32);
    bits.WriteBit(true);
    bits.WriteBit(format.channels == 2);
    bits.WriteBit(sampleSize == 2);
    for (size_t i = 0; i < frameSize; ++i) trees[i].WriteByteTree(bits);
    // The first frame is stored as it is, but backwards: the right channel first, high bytes first.
    for (size_t i = frameSize; i-- > 0;) bits.Write(samples[i], 8);
    // The lists in use are equally long, because the samples are whole sample frames.
    for (size_t frame = 0; frame < differences[0].size(); ++frame)
        for (size_t i = 0; i < frameSize; ++i) trees[i].WriteCode(bits, differences[i][frame]);
    bits.PadTo(4);
    return bits.Bytes();
}

void WriteSoundChunk(BitWriter& frame, const MovieTrack& track, std::span<const uint8_t> samples) {
    const std::vector<uint8_t> body =
        track.packed ? PackSamples(track.format, samples) : std::vector(samples.begin(), samples.end());
    // The length counts its own four bytes.
    frame.Write(static_cast<uint32_t>(4 + body.size()), 32);
    frame.WriteBytes(body);
}

uint32_t LargestChunk(const MovieSource& source, const MovieTrack& track) {
    size_t largest = 0;
    for (size_t frame = 0; frame < source.frames.size(); ++frame)
        largest = std::max(largest, SamplesOf(source, track, frame).size());
    return static_cast<uint32_t>(largest);
}

uint32_t TrackWord(const MovieTrack& track) {
    uint32_t flags = kPresent;
    if (track.packed) flags |= kPacked;
    if (track.format.bitsPerSample == 16) flags |= kWide;
    if (track.format.channels == 2) flags |= kStereo;
    // The rate has the low 24 bits, which Check ensures are enough. Packed 16-bit stereo at 22050
    // Hz gives 0xF0005622.
    return track.format.sampleRate | flags << 24;
}

// The file

struct Frame {
    /// Bit 0 for a palette record, then a bit for each track.
    uint8_t contents = 0;
    BitWriter bits;
};

// Palette, sounds in track order and picture follow one another, and the contents byte tells which
// of the first two are there.
Frame EncodeFrame(const MovieSource& source, size_t index, const Symbols& picture, const std::vector<CodeTree>& trees) {
    Frame frame;
    if (const auto palette = PaletteOf(source, index)) {
        frame.contents |= 1;
        WritePalette(frame.bits, *palette);
    }
    for (size_t track = 0; track < source.tracks.size(); ++track) {
        const auto samples = SamplesOf(source, source.tracks[track], index);
        if (samples.empty()) continue;
        // Track 0 sets bit 1 and track 6 sets bit 7, which fills the byte.
        frame.contents |= 2 << track;
        WriteSoundChunk(frame.bits, source.tracks[track], samples);
    }
    for (const Symbol& symbol : picture) trees[symbol.tree].WriteCode(frame.bits, symbol.value);
    // The code of a tree's only symbol takes no bits, and a decoder refuses a picture that has none.
    frame.bits.WriteBit(false);
    frame.bits.PadTo(4);
    return frame;
}

void WriteHeader(BitWriter& movie, const MovieSource& source, const std::vector<CodeTree>& trees, uint32_t treeBytes) {
    uint32_t flags = 0;
    if (source.ringFrame) flags |= kRingFrame;
    if (source.rows == MovieSource::Rows::Interlaced) flags |= kInterlaced;
    if (source.rows == MovieSource::Rows::Doubled) flags |= kDoubled;
    // A positive period is in milliseconds, a negative one in tens of microseconds.
    const int time = source.frameMicroseconds;
    // 40000 microseconds become 40, and 66660 become -6666. Check lets through only multiples of
    // ten, so nothing is lost.
    const int period = time % 1000 == 0 ? time / 1000 : -(time / 10);
    const auto& tracks = source.tracks;

    movie.WriteText("SMK2");
    movie.Write(source.width, 32);
    movie.Write(source.height, 32);
    // The ring frame is not counted here, although it has entries in the tables of sizes and
    // contents; its flag announces it.
    movie.Write(static_cast<uint32_t>(source.frames.size()), 32);
    movie.Write(period, 32);
    movie.Write(flags, 32);
    // The table has seven places whatever the number of tracks, with zeros in those unused.
    for (size_t i = 0; i < kMaxTracks; ++i) movie.Write(i < tracks.size() ? LargestChunk(source, tracks[i]) : 0, 32);
    movie.Write(treeBytes, 32);
    for (const CodeTree& tree : trees) movie.Write(tree.TableSize(), 32);
    for (size_t i = 0; i < kMaxTracks; ++i) movie.Write(i < tracks.size() ? TrackWord(tracks[i]) : 0, 32);
    movie.Write(0, 32);
}

void Check(const MovieSource& source) {
    const auto require = [](bool condition, const char* rule) {
        if (!condition) throw std::invalid_argument(rule);
    };
    require(source.width > 0 && source.height > 0 && !source.frames.empty(), "a movie needs a size and a frame");
    require(source.frameMicroseconds > 0 && source.frameMicroseconds % 10 == 0, "the frame period cannot be stored");
    for (const auto& frame : source.frames)
        require(frame.size() == static_cast<size_t>(source.width) * source.height,
                "a frame is not of the movie's size");
    require(source.tracks.size() <= kMaxTracks, "a movie has at most seven tracks");
    for (const MovieTrack& track : source.tracks) {
        require(track.format.IsPlayable() && track.format.sampleRate < 1U << 24, "a track's format cannot be stored");
        require(track.samples.size() % track.format.BytesPerFrame() == 0, "a track ends within a sample");
    }
}

}  // namespace

std::vector<uint8_t> EncodeMovie(const MovieSource& source) {
    Check(source);
    const std::vector<Symbols> pictures = DescribePictures(source);
    const std::vector<CodeTree> trees = GrowPictureTrees(pictures);
    BitWriter treeBits;
    for (const CodeTree& tree : trees) tree.WriteWordTree(treeBits);
    std::vector<Frame> frames;
    frames.reserve(pictures.size());
    // The index is read before the new frame is appended, so it runs from 0 in step with the
    // pictures.
    for (const Symbols& picture : pictures) frames.push_back(EncodeFrame(source, frames.size(), picture, trees));

    BitWriter movie;
    WriteHeader(movie, source, trees, treeBits.Size());
    // Both tables list the frames in the order in which they are appended below, after the trees.
    for (const Frame& frame : frames) movie.Write(frame.bits.Size(), 32);
    for (const Frame& frame : frames) movie.Write(frame.contents, 8);
    movie.WriteBytes(treeBits.Bytes());
    for (const Frame& frame : frames) movie.WriteBytes(frame.bits.Bytes());
    return movie.Bytes();
}

}  // namespace sample
