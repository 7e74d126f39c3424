/*
 * Builds starting inputs for the fuzz targets and saves them as numbered files, in one folder for
 * each target. The Write functions make the bytes with the sample writers or with the engine's own
 * Write, and hand them to Save, which puts a choice byte behind them. That byte has to fit the
 * bits that the target tests, so a change to a target's choices calls for a change here too.
 */
#include "fuzz/seeds/Seeds.h"

#include <algorithm>

#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/worlds/LumoCanvas.h"
#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"
#include "engine/raster/Lumo3DVertex.h"
#include "engine/stream/LumoFormattedStream.h"
#include "engine/stream/LumoMemoryStream.h"
#include "framework/data/QxBlitPicture.h"
#include "framework/data/QxBlitterWorld.h"
#include "framework/data/QxResourceTypes.h"
#include "fuzz/harness/Polygon.h"
#include "fuzz/harness/Props.h"
#include "sample/writers/CacheFileWriter.h"
#include "sample/writers/WaveWriter.h"

namespace fuzz {
namespace {

using namespace sample;

/// One seed for each of `choices`, the byte that a target finds behind its reader's (see `Input`).
void Save(const std::string& target, Bytes bytes, std::initializer_list<uint8_t> choices = {0}) {
    // One count for all targets: container gets 1 to 7, and the first palette is palette/8. A seed
    // added early therefore renumbers those after it.
    static int count = 0;
    // Room for the choice byte, which the loop overwrites for each file. The bytes were taken by
    // value, so the caller's stay as they are.
    bytes.emplace_back();
    for (const uint8_t choice : choices) {
        bytes.back() = choice;
        SaveFile(target + "/" + std::to_string(++count), bytes);
    }
}

Bytes Store(LumoStreamable& object) {
    LumoMemoryStream body;
    object.Write(body);
    return BytesOf(body);
}

void WriteContainers() {
    DataFileWriter writer;
    Save("container", writer.Write());
    // Horse and horse differ in case alone, which tests the name lookup. A sound has as many bytes
    // as its name, so gate gets 4.
    for (const char* name : {"gate", "Horse", "horse", ""})
        writer.Add(kQxScriptType, name, Bytes(9, 1)).Add(kQxSoundType, name, Bytes(std::string_view(name).size(), 2));
    // The container target starts its turns from this byte: 0 grows the first chunk, while 1 and
    // 0x82 halve it and delete the second. Bit 7, set in 0x82, also asks for a flush.
    Save("container", writer.Write(), {0, 1, 0x82});

    LumoMemoryStream raw(writer.Write());
    LumoFormattedStream withHoles(raw);
    for (const int32_t id : {1, 5}) withHoles.DeleteChunk(kQxScriptType, id);
    // The changes must reach the stream underneath before BytesOf reads it.
    withHoles.Flush();
    Save("container", BytesOf(raw), {0, 1, 0x82});
}

/// A palette of four colours in the older form, without the cube, in which most mutations would be lost.
Bytes WriteShortPalette() {
    LumoMemoryStream body;
    // The count must match the colours written below. Entry 2, the third of them, later serves as
    // the key colour in WritePictures.
    body.WriteULong(LumoFourCC("LmPa")).WritePString("four").WriteULong(4);
    for (const LumoRGBColor& color :
         {kLumoBlack, kLumoWhite, LumoRGBColor{0xFFFF, 0, 0xFFFF}, LumoRGBColor{0, 0x8000, 0}})
        color.WriteTo(body);
    return BytesOf(body);
}

void WritePalettes() {
    Save("palette", WriteShortPalette(), {0, 1, 3});
    LumoPalette palette;
    palette.SetCount(LumoPalette::kMaxEntries);
    Save("palette", Store(palette), {0, 1});
}

/// The world's stored form, with the short palette in place of any other.
Bytes WriteShortRecord(LumoGfxWorld& world) {
    Bytes record = Store(world);
    if (world.GetDepth() > 8) return record;
    const Bytes full = Store(*world.GetPalette());
    const Bytes brief = WriteShortPalette();
    // Relies on the record holding the palette byte for byte as Store writes it. The short one
    // goes in at the place where the full one is cut out, so the record changes its length.
    const auto found = std::search(record.begin(), record.end(), full.begin(), full.end());
    record.insert(record.erase(found, found + std::ssize(full)), brief.begin(), brief.end());
    return record;
}

void WritePictures() {
    const Picture picture = MakePicture();
    Save("canvas", WriteCanvas(picture), {0, 0x17});
    Save("blit", WriteBlit(picture), {0, 3});

    LumoPalette palette;
    LumoMemoryStream(WriteShortPalette()).ReadObject(palette);
    for (const int depth : {1, 4, 8, 16, 32}) {
        LumoKeyedPixmapWorld world;
        world.SetPalette(&palette);
        world.Create(picture.width, picture.height, nullptr, palette.GetEntry(2), depth);
        // The remainder keeps each pixel within the four colours. A value of 6 becomes entry 2,
        // the key colour, and so makes a hole.
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                world.GetHandle()->SetPixel({x, y}, palette.GetEntry(picture.At(x, y) % 4).ToPlatform());

        // The same record goes out under each set of flags, so that the reader meets it as every
        // kind of world listed here.
        for (const LumoWorldFlags flags :
             {kPixmapWorldFlags, kKeyedPixmapWorldFlags, kMaskWorldFlags, kDeepMaskWorldFlags, kCompBlitterWorldFlags,
              kDXSurfaceWorldFlags, kTextureWorldFlags}) {
            LumoMemoryStream body;
            body.WriteULong(LumoFourCC("LmCv")).WriteULong(flags).WriteBytes(WriteShortRecord(world));
            // 0x13 converts the palette, loads at screen depth and stores the canvas again; 0x0C
            // keeps the stored palette and depth, and does not store it.
            Save("canvas", BytesOf(body), {0x13, 0x0C});
        }
        // Depths 1 and 4 give canvas seeds only.
        if (depth < 8) continue;

        QxBlitPicture blit;
        blit.SetWorld(std::make_unique<QxBlitterWorld>());
        blit.GetWorld()->SetPalette(&palette);
        blit.CreatePixels(picture.width, picture.height, &world, world.GetKeyColor(), depth);
        Save("blit", Store(blit));
    }
}

// Each pairing of 8 or 16 bits with one or two channels; the movies use these too.
constexpr platform::WaveFormat kSoundFormats[] = {
    {.sampleRate = 11025, .bitsPerSample = 8, .channels = 1},
    {.sampleRate = 22050, .bitsPerSample = 16, .channels = 1},
    {.sampleRate = 8000, .bitsPerSample = 8, .channels = 2},
    {.sampleRate = 44100, .bitsPerSample = 16, .channels = 2},
};

void WriteSounds() {
    for (const platform::WaveFormat& format : kSoundFormats)
        for (const char* target : {"engine_sound", "named_sound"}) Save(target, WriteTone(format, 440, 2), {2, 3, 5});
    // More than a stream reads at once.
    Save("named_sound", WriteTone({.sampleRate = 400'000, .bitsPerSample = 16, .channels = 2}, 440, 11), {3});
}

void WriteScripts() {
    using enum QxOpcode;
    const auto save = [](const ScriptAssembler& script) { Save("script", script.Assemble(), {0, 3}); };
    const Variable text{"text"};

    ScriptAssembler sums;
    sums.Set("n", 3).Label("again");
    // Relies on the opcodes from Add to LessOrEqual being consecutive and taking two numbers. With
    // n at 3, 2 and 1 in the three passes, the comparisons with 2 see more, equal and less. Each
    // result is discarded, so none pile up.
    for (auto opcode = static_cast<int>(Add); opcode <= static_cast<int>(LessOrEqual); ++opcode)
        sums.Emit(static_cast<QxOpcode>(opcode), {ValueOf{"n"}, 2}).Emit(DiscardNumber);
    save(sums.Emit(Subtract, {ValueOf{"n"}, 1}).Emit(Assign, {Variable{"n"}}).JumpUnlessZero("again"));

    save(ScriptAssembler()
             .Emit(NumberToText, {1.5, text})
             .Emit(JoinText, {"gate", text, text})
             .Emit(CopyText, {"horse", text})
             .Emit(CompareText, {text, "gate"})
             .Emit(CompareNoCase, {text, "HORSE"})
             .SendCommand(text)
             .SendNumber(7));
    // The props have no foal: CopyAnim makes it from horse, so the steps that name it must come
    // later. Horse is shown once more after its release.
    save(ScriptAssembler()
             .ShowAnimAt("horse", 0, 9, -2)
             .Emit(CopyAnim, {"horse", "foal", 4, 4, 30})
             .Wait(10)
             .Emit(MoveAnim, {"foal", 2.5, 1, 1})
             .Emit(PositionAnim, {"horse", 50, 44, 40})
             .ShowAnim("gate", 1)
             .WaitForAnim("gate", 2)
             .HideAnim("foal")
             .Emit(ReleaseAnim, {"horse"})
             .ShowAnim("horse", 2, Then::Wait));
    save(ScriptAssembler()
             .PlaySound("creak", Then::Wait, 2, 64)
             .Emit(PlaySound, {0, "neigh", 2, -1, 1, 0})
             .Emit(PlaySound, {0, "creak", 2, -1, 0, 1})
             .Emit(WaitForSound, {"creak"})
             .PlaySound("neigh")
             .Emit(StopSound, {"neigh"})
             .Emit(StopChannel, {2})
             .Emit(StopAllSounds));
    save(ScriptAssembler()
             .StartScript(kTwin)
             .StartScript("cue", Then::Wait)
             .Emit(WaitForScript, {kTwin})
             .Emit(StopScript, {"cue"})
             .Emit(StopAllScripts));
    // A loop without an exit. The harness makes the same scene under any name, so barn needs no
    // resource of its own.
    save(ScriptAssembler()
             .Label("again")
             .Emit(SetSceneBound, {0})
             .ShowAnim("gate", 1)
             .Emit(PauseScene, {1})
             .Wait(0)
             .Emit(PauseScene, {0})
             .GoToNode("barn")
             .Jump("again"));
}

void WriteAnims() {
    // 0x03 is the header without a movie, 0x08 adds one in the newer format, and 0x39 adds the
    // older type together with the image sizes.
    Save("anim", WriteAnimHeader(MakeAnim()), {0x03, 0x08, 0x39});
    Save("anim", WriteFormat1AnimHeader({{1, 2}, {3, kImageCount}}));
    Save("anim", WriteAnimHeader({.hasImages = false, .sequences = MakeAnim().sequences}));
    for (const bool oldFormat : {false, true}) {
        // Bit 2 is set in both, since these bytes are a whole movie anim and not a header.
        Save("anim", WriteMovieAnim(MakeAnim(), MakeAnimMovie(oldFormat)), {0x04, 0x07});
        CacheFileWriter cache;
        cache.AddAnim(kSubject, MakeAnim(), MakeAnimMovie(oldFormat));
        // The twin takes the other format, so each cache file holds both.
        cache.AddAnim(kTwin, {.sequences = {{.frames = Frames(2, 3)}}}, MakeAnimMovie(!oldFormat));
        Save("cache_file", cache.Write(), {0, 3});
    }
}

void WriteMovies() {
    // 0x03 plays with holds, 0x07 seeks and alters the buffer after each frame, and 0xF8 plays
    // with every option and the loop on.
    const std::initializer_list<uint8_t> choices = {0x03, 0x07, 0xF8};
    MovieSource movie = MakeMovie();
    Save("movie", EncodeMovie(movie), choices);
    // The same movie is changed step by step, so the seeds with sound below keep the ring frame,
    // the doubled rows and the palette.
    movie.ringFrame = true;
    movie.rows = MovieSource::Rows::Doubled;
    movie.palettes[2] = {{{255, 0, 255}}};
    Save("movie", EncodeMovie(movie), choices);
    for (const platform::WaveFormat& format : kSoundFormats) {
        const Bytes samples = ToneSamples(format, 440, 2);
        // The same samples twice, once packed and once plain.
        movie.tracks = {{format, samples, true}, {format, samples, false}};
        Save("movie", EncodeMovie(movie), {0x80});
    }
    // Slow enough that a loop has to rewind its sound, and longer than the demuxer reads at once.
    movie.frameMicroseconds = 400'000;
    // Four frames of 0.4 seconds last 1.6 seconds, and the target's six turns run past the last of
    // them.
    movie.tracks = {{.samples = ToneSamples({}, 440, 100), .packed = false}};
    Save("movie", EncodeMovie(movie), {0x82, 0x07});
}

void WritePolygons() {
    static constexpr LumoRGBColor kGrey{0x8000, 0x8000, 0x8000};
    // Over every edge of the drawing area, with rows longer than a stretch of the span fillers and more than a batch.
    struct {
        // The struct's memory is the seed itself, so the order and layout of these members are the
        // file format. After a change to either type the seeds must be written anew.
        Polygon polygon;
        Lumo3DVertex vertices[4] = {{.x = -3, .y = 0.5, .z = 0.1},
                                    {.x = 530, .y = -2, .z = 0.9, .diffuse = kGrey, .u = 3, .invW = 0.25},
                                    {.x = 440, .y = 23, .z = 0.5, .specular = kGrey, .u = 3, .v = 1, .invW = 0.5},
                                    {.x = 2, .y = 15, .z = 0.2, .v = -1}};
    } seed;
    for (const float transparency : {0.0F, 0.3F, 0.5F}) {
        seed.polygon.transparency = transparency;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&seed);
        Save("vertices", {bytes, bytes + sizeof seed}, {0x00, 0x55, 0xAA, 0xF7});
    }
    // A corner at the far end of the depths, whose steps down short spans are the largest that there are.
    seed.vertices[1].z = 1;
    // The last two corners coincide, which leaves a triangle, and their other fields return to the
    // defaults. The transparency is still 0.5 from the last pass of the loop.
    seed.vertices[3] = seed.vertices[2] = {.x = 1, .y = 1.5};
    const auto* bytes = reinterpret_cast<const uint8_t*>(&seed);
    Save("vertices", {bytes, bytes + sizeof seed}, {0x00, 0x55});
}

void WriteSettings() {
    // The third text nests tables and arrays, and has brackets inside a multi-line string, where
    // they must not count as structure.
    for (const std::string_view text : {
             "'HD Path' = 'sample/hd'\n'CD Path' = 'sample/cd'\n'Full Screen' = 0\n",
             "# The user's own\nSound = false\n\"Desktop Depth\" = 16\nHalf = 0.5\nLow = -1\n",
             R"([a.b]
c = { d = [1, [2, 3]], 'e.f' = """x\"""""" }
[[a.g]]
h.i = '''
[{'''
)",
         })
        Save("settings", Bytes(text.begin(), text.end()), {0, 1, 2, 3});
}

}  // namespace

// Meant for one call: a second would write the same seeds again under new numbers.
void WriteSeeds() {
    WriteContainers();
    WritePalettes();
    WritePictures();
    WriteSounds();
    WriteScripts();
    WriteAnims();
    WriteMovies();
    WritePolygons();
    WriteSettings();
}

}  // namespace fuzz
