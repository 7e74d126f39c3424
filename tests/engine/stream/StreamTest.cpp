/*
 * Tests how values travel through a stream in memory and a stream over a file, and how the user is
 * asked for a file name. The byte layout is checked on the memory stream; the file tests look at
 * positions, sizes and errors. The two streams differ: an offset from the end counts backwards in
 * memory but forwards in a file, and a value cut short throws BadFormat in one and OsError in the
 * other. Files are made in the working directory, where the dialog test also puts its own zenity.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <random>

#include "engine/stream/LumoMemoryStream.h"
#include "engine/stream/LumoWinFileStream.h"
#include "support/Errors.h"
#include "support/Files.h"

namespace {

using testing::ElementsAreArray;

TEST(LumoStream, ValuesAreBigEndian) {
    LumoMemoryStream stream;
    stream.WriteByte(7).WriteShort(-2).WriteUShort(0x1234).WriteLong(-3).WriteULong(LumoFourCC("Canv"));
    stream.WriteReversed(-1.5F).WritePString("").WritePString("hay");
    // A string is one length byte and then its characters, so "hay" takes 4 bytes and the empty
    // string only the 00.
    EXPECT_THAT(stream.GetBytes(), ElementsAreArray(Hex("07 FFFE 1234 FFFFFFFD 'Canv' BFC00000 00 03'hay'")));
    // One length byte cannot say 300, so 255 characters are kept. The other 45 are not written at
    // all, or GetRemaining would not be 0 at the end.
    stream.WritePString(std::string(300, 'x'));

    stream.Seek(0, LumoSeek::Start);
    EXPECT_EQ(stream.ReadByte(), 7);
    EXPECT_EQ(stream.ReadShort(), -2);
    EXPECT_EQ(stream.ReadUShort(), 0x1234);
    EXPECT_EQ(stream.ReadLong(), -3);
    EXPECT_EQ(stream.ReadULong(), LumoFourCC("Canv"));
    EXPECT_EQ(stream.ReadReversed(), -1.5F);
    EXPECT_EQ(stream.ReadPString(), "");
    EXPECT_EQ(stream.ReadPString(), "hay");
    EXPECT_EQ(stream.ReadPString().str(), std::string(255, 'x'));
    EXPECT_EQ(stream.GetRemaining(), 0U);
}

TEST(LumoMemoryStream, KeepsItsPositionInside) {
    LumoMemoryStream stream(Bytes(100));
    // Ten back from the end of 100 is 90, and results outside 0 to 100 are clamped. The order of
    // the rows matters: the last one starts at the 100 that the third leaves, and 100 - 5 = 95.
    const std::tuple<int64_t, LumoSeek, uint32_t> seeks[] = {
        {10, LumoSeek::End, 90}, {-5, LumoSeek::Start, 0}, {200, LumoSeek::Start, 100}, {-5, LumoSeek::Current, 95}};
    for (const auto& [offset, mode, position] : seeks) {
        stream.Seek(offset, mode);
        EXPECT_EQ(stream.GetPosition(), position);
    }
    stream.WriteBytes(Bytes(10));
    EXPECT_EQ(stream.GetSize(), 105U);
    stream.SetSize(20);
    EXPECT_EQ(stream.GetPosition(), 20U);
}

TEST(LumoMemoryStream, CutsRawReadsButNotValues) {
    LumoMemoryStream stream(Hex("05 'ab'"));
    EXPECT_LUMO_ERROR(BadFormat, stream.ReadLong());
    EXPECT_LUMO_ERROR(BadFormat, stream.ReadBytes(UINT64_MAX));
    // The failed reads above left the position at 0, so 05 is taken as a length here, with only 2
    // characters behind it. That byte stays consumed after the error, which is why Read then
    // starts at 'a'. It copies the 2 bytes there are and leaves the rest of the buffer as it was.
    EXPECT_LUMO_ERROR(BadFormat, stream.ReadPString());
    Bytes buffer = Hex("'....'");
    stream.Read(buffer.data(), buffer.size());
    EXPECT_EQ(buffer, Hex("'ab..'"));
}

TEST(LumoWinFileStream, OpensReadsAndFailsAsAsked) {
    LumoWinFileStream file("Saved.DAT");
    EXPECT_FALSE(file.Exists());
    EXPECT_LUMO_ERROR(OsError, file.Open(LumoFileAccess::Read));
    file.WriteLong(1);  // Closed: nothing happens.
    EXPECT_EQ(file.GetSize(), 0U);

    WriteText("saved.dat", "abcdef");
    file.Open(LumoFileAccess::ReadWrite, false, true);
    // A file may be positioned past its end: 6 + 10 = 16. Going back 17 from there would give -1,
    // which is an error and not clamped.
    file.Seek(10, LumoSeek::End);
    EXPECT_EQ(file.GetPosition(), 16U);
    EXPECT_LUMO_ERROR(OsError, file.Seek(-17, LumoSeek::Current));
    file.SetSize(3);
    // Shrinking the file brought the position back from 16 to 3, so the byte lands right after
    // "abc".
    file.WriteByte('!');
    EXPECT_EQ(ReadText("saved.dat"), "abc!");

    file.Open(LumoFileAccess::Read);
    EXPECT_LUMO_ERROR(OsError, file.WriteByte(0));
    EXPECT_EQ(file.ReadByte(), 'a');
    EXPECT_LUMO_ERROR(OsError, file.ReadLong());

    file.Open(LumoFileAccess::Write, true);
    EXPECT_EQ(file.GetSize(), 0U);
    file.Delete();
    EXPECT_FALSE(file.Exists());
    EXPECT_LUMO_ERROR(OsError, file.Delete());
}

TEST(LumoWinFileStream, ReadsTheSameBytesInAnyOrderAndSize) {
    Bytes bytes(20'000);
    std::mt19937 random(5);
    for (uint8_t& byte : bytes) byte = random();
    WriteFile("noise", bytes);
    LumoWinFileStream file("noise");
    file.Open(LumoFileAccess::Read);
    for (int i = 0; i < 2000; ++i) {
        if (i % 4 == 0) file.Seek(random() % bytes.size(), LumoSeek::Start);
        const size_t count = std::min<size_t>(random() % (i % 3 == 0 ? 5000 : 9), file.GetRemaining());
        // Taken before ReadBytes, which moves the position.
        const auto expected = std::span(bytes).subspan(file.GetPosition(), count);
        ASSERT_TRUE(std::ranges::equal(file.ReadBytes(count), expected)) << i;
    }
}

TEST(LumoWinFilePath, AsksThroughTheDesktopsDialogProgram) {
    const std::string searchPath = std::getenv("PATH");
    // With the working directory as the whole PATH, only a zenity written by install can be found.
    // There is none yet, and asking then returns false instead of throwing.
    setenv("PATH", std::filesystem::current_path().c_str(), 1);
    const auto install = [](const std::string& answer) {
        // The shell's printf repeats its format for each argument, so the brackets show where one
        // ends and the next begins.
        WriteText("zenity", "#!/bin/sh\nprintf '[%s]' \"$@\" > arguments\n" + answer);
        std::filesystem::permissions("zenity", std::filesystem::perms::owner_all);
    };
    const LumoFileFilter filters[] = {{"Data", "*.lmr;*.cache"}};
    LumoWinFilePath path("old");
    EXPECT_FALSE(path.AskUser(filters, true, ""));

    const std::string longName(2000, 'n');
    install("echo " + longName);
    EXPECT_FALSE(path.AskUser(filters, false, "")) << "a file to open must exist";
    // The title must arrive exactly as given, which shows that no shell expands it on the way.
    EXPECT_TRUE(path.AskUser(filters, true, "$(a) 'b'"));
    EXPECT_EQ(ReadText("arguments"),
              "[--file-selection][--save][--confirm-overwrite][--title=$(a) 'b'][--file-filter=Data | *.lmr *.cache]");

    install("exit 1");
    EXPECT_FALSE(path.AskUser({}, false, ""));
    EXPECT_EQ(ReadText("arguments"), "[--file-selection][--filename=" + longName + "]");
    EXPECT_EQ(path.GetName().str(), longName);
    setenv("PATH", searchPath.c_str(), 1);
}

}  // namespace
