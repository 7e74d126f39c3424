/*
 * Builds small data files and cache files in an "hd" and a "cd" folder, opens them through the
 * application and asks which copy answers for a name. A data file's resources hold the path of
 * their own file, so the bytes that come back tell where the search ended. Cache files are checked
 * through the anims they register, mostly after a few bytes of one record have been overwritten.
 * The log is shared by all these steps, so tests compare it as well, to show which failures are
 * reported and which pass in silence.
 */
#include "framework/FrameworkFixture.h"
#include "framework/anim/Qx2DAnim.h"
#include "framework/anim/TestAnims.h"
#include "framework/data/QxResourceTypes.h"
#include "sample/writers/CacheFileWriter.h"

namespace {

using sample::CacheFileWriter;
using sample::DataFileWriter;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr uint32_t kData = LumoFourCC("DATA");

class DataFiles : public FrameworkTest {
protected:
    // The log is emptied once the application exists, so that what ReadLog() gives later comes
    // from the test itself.
    DataFiles() {
        App();
        WriteText("log.txt", "");
    }

    /// A data file whose resources all hold its path.
    static void Put(const std::string& path, std::initializer_list<const char*> names) {
        DataFileWriter file;
        for (const char* name : names) file.Add(kData, name, Bytes(path.begin(), path.end()));
        file.Save(path);
    }

    /// The path of the file in which the resource is found.
    std::string SourceOf(std::string_view name) {
        // An empty string stands for "not found". It can't be mistaken for a found resource, since
        // the path that Put() stores is not empty.
        const QxResource resource = App().FindResource(kData, name);
        const Bytes path = resource ? resource.ReadBytes() : Bytes();
        return {path.begin(), path.end()};
    }
};

TEST_F(DataFiles, AreSearchedInTheOrderOfOpeningTheHardDiskAheadOfTheCd) {
    Put("hd/a.lmr", {"all", "a"});
    Put("cd/a.lmr", {"all", "a", "on cd"});
    Put("hd/b.lmr", {"all", "b"});
    Put("hd/c.lmr", {"all"});
    Put("cd/c.lmr", {"all", "b"});

    EXPECT_EQ(App().OpenDataFile("a.lmr")->GetPath(), "cd\\a.lmr");
    // Null tells only that the last place tried has no such file. The hard disk's b.lmr was opened
    // all the same, as the lookup of "b" below shows.
    EXPECT_EQ(App().OpenDataFile("B.LMR"), nullptr) << "the CD, which lacks it, is tried last";
    EXPECT_EQ(SourceOf("ALL"), "hd/a.lmr");
    EXPECT_EQ(SourceOf("on cd"), "cd/a.lmr");
    EXPECT_EQ(SourceOf("b"), "hd/b.lmr");

    // With true, the new files go ahead of those already open: hd/c, cd/c, hd/a, cd/a, hd/b. So
    // "b" now comes from cd/c although hd/b was opened earlier, and the file returned is the hard
    // disk's.
    EXPECT_EQ(App().OpenDataFile("c.lmr", true)->GetPath(), "hd\\c.lmr");
    EXPECT_EQ(SourceOf("all"), "hd/c.lmr");
    EXPECT_EQ(SourceOf("b"), "cd/c.lmr");
    EXPECT_EQ(SourceOf("a"), "hd/a.lmr");
    EXPECT_EQ(App().FindResourceFile(kData, "nowhere"), nullptr);
    EXPECT_EQ(App().LoadResource(kData, "nowhere"), nullptr);
    EXPECT_EQ(ReadLog(), "");
}

TEST_F(DataFiles, StayOpenUntilAPurgeFindsThemWithoutReferences) {
    Put("hd/a.lmr", {"a"});
    Put("cd/a.lmr", {"a"});
    // Names that differ in case count as one file. Two opens and one close leave a reference, so
    // the first purge has to keep it.
    App().OpenDataFile("a.lmr");
    App().OpenDataFile("A.lmr");
    App().CloseDataFile("a.lmr");
    App().PurgeDataFiles();
    App().CloseDataFile("a.LMR");
    App().CloseDataFile("never opened.lmr");
    // No reference is left by now, yet the file still serves until the next purge. Closing a name
    // that was never opened changes nothing.
    EXPECT_EQ(SourceOf("a"), "hd/a.lmr");
    App().PurgeDataFiles();
    EXPECT_EQ(SourceOf("a"), "");
}

TEST_F(DataFiles, ADamagedFileIsLoggedAndTheOtherCopyServes) {
    WriteText("hd/a.lmr", "not a data file");
    Put("cd/a.lmr", {"a"});
    App().OpenDataFile("a.lmr");
    App().OpenDataFile("missing.lmr");
    EXPECT_EQ(SourceOf("a"), "cd/a.lmr");
    // The expression has to match the whole log, so it also proves that missing.lmr added no line.
    // The dot after "hd" stands for the backslash.
    EXPECT_THAT(ReadLog(),
                testing::MatchesRegex("Error: can't read data file hd.a.lmr: [^\n]*Bad formatted stream[^\n]*\n"));
}

TEST_F(DataFiles, ANameThatWouldLeaveTheFolderIsNotFound) {
    // It lies beside the hd and cd folders, where one step up from either would reach it.
    Put("secret.lmr", {"secret"});
    Put("cd/smk/inside.lmr", {"inside"});
    const std::string absolute = std::filesystem::absolute("secret.lmr");
    // The third name goes down into smk, back up to the folder and then once more up, past a "."
    // and an empty part. Counting its ".." parts alone would not be enough, as the depth matters.
    for (const std::string name :
         {"../secret.lmr", "..\\secret.lmr", "smk\\.\\..\\\\..\\secret.lmr", absolute.c_str()}) {
        EXPECT_EQ(App().DataFileExists(name), std::nullopt) << name;
        App().OpenDataFile(name);
    }
    EXPECT_EQ(SourceOf("secret"), "");
    // Going up is allowed as long as the path stays in the folder. The answer keeps the name as it
    // was given, with its ".." and its case.
    EXPECT_EQ(App().DataFileExists("smk\\..\\SMK\\inside.lmr"), "cd\\smk\\..\\SMK\\inside.lmr");
    Put("hd/smk/inside.lmr", {});
    EXPECT_EQ(App().DataFileExists("smk\\inside.lmr"), "hd\\smk\\inside.lmr");
}

class CacheFiles : public DataFiles {
protected:
    // A length of 12 characters, a name of 34 and a signature of 6: the name starts at offset 12,
    // the signature at 46 and the movie at 52.
    static constexpr size_t kRecordHeadSize = 52;

    /// The anims "a", "b" and "c". Their records are all of one size, and lie at the end.
    Bytes ThreeAnims() {
        CacheFileWriter cache;
        for (const char* name : {"a", "b", "c"}) cache.AddAnim(name, Still(), movie_);
        return cache.Write();
    }

    /// Writes over a part of the record of "b".
    Bytes WithDamage(size_t offset, std::string_view text) {
        Bytes file = ThreeAnims();
        // Two records from the end is where "b" starts. The text is copied without padding, so the
        // bytes behind it keep their old values.
        std::ranges::copy(text, file.data() + file.size() - 2 * (kRecordHeadSize + movie_.size()) + offset);
        return file;
    }

    /// Opens the cache file, and gives the anims that can be played afterwards.
    std::string Open() {
        // The last argument has the file read as a cache. An anim is listed only if it has a
        // sequence, as being registered does not prove that its movie could be opened.
        App().OpenDataFile("yard.lmr.cache", false, true);
        std::string names;
        for (const char* name : {"a", "b", "c"})
            if (const Qx2DAnim* anim = QxNode::FindAnim(name); anim && anim->GetSequenceCount() > 0) names += name;
        return names;
    }

    const Bytes movie_ = MovieOf(Cards({30}));
};

TEST_F(CacheFiles, RegisterTheirAnimsWithoutPlacingThemOrStayingOpen) {
    // Only 31 of the name field's 34 bytes are read, so this name fills them all. The other name
    // shows that a space inside does not end a name.
    const std::string longest(31, 'x');
    CacheFileWriter().AddAnim(longest, Still(), movie_).AddAnim("two words", Still(), movie_).Save("cd/yard.lmr.cache");
    Enter();
    Open();
    for (const std::string& name : {longest, std::string("two words")}) {
        ASSERT_NE(QxNode::FindAnim(name), nullptr) << name;
        EXPECT_EQ(QxNode::FindAnim(name)->GetName(), name);
        EXPECT_EQ(QxNode::FindAnim(name)->GetWorld(), nullptr);
    }
    EXPECT_FALSE(App().FindResource(kQxAnimType, longest));

    // With the file emptied and the scene changed, the picture can only come from what was kept in
    // memory.
    std::filesystem::resize_file("cd/yard.lmr.cache", 0);
    Enter("stable");
    QxNode::CreateAnim("two words");
    Scene().draw(true);
    EXPECT_EQ(IndexAt(10, 10), 30);
}

TEST_F(CacheFiles, HaveTheirFieldsWhereReadersExpectThem) {
    const Bytes file = CacheFileWriter().AddAnim("gate", Still(), {Hex("'movie'"), {{3, 4}}}).Write();
    // The length covers what follows its own 12 characters, from "0MFS" on, so the first record
    // starts at 12 + length. That record's own length is 11: 5 bytes of movie and 6 of numbers.
    const size_t length = std::stoul(std::string(file.begin(), file.begin() + 9));
    EXPECT_THAT(std::span(file).subspan(12, 4), ElementsAre('0', 'M', 'F', 'S'));
    EXPECT_EQ(Bytes(file.begin() + 12 + length, file.end()),
              Hex("'11          ' 'gate                              ' 'SMK1  ' 'movie' 0003 0004 0000"));
}

TEST_F(CacheFiles, AreReadUpToTheFirstRecordThatFails) {
    const Bytes whole = ThreeAnims();
    // Damage to the movie alone costs only "b", and "c" is still read. A wrong name, signature or
    // length ends the reading, which leaves "a". Bytes 9 to 11 of a length and 31 to 33 of a name
    // are ignored.
    const struct {
        const char* what;
        Bytes file;
        const char* anims;
        const char* logged;
    } cases[] = {
        {"unread bytes of a length", WithDamage(9, "999"), "abc", ""},
        {"unread bytes of a name", WithDamage(12 + 31, "xyz"), "abc", ""},
        {"a movie that cannot be opened", WithDamage(kRecordHeadSize, "????"), "ac", ""},
        {"a name without a header", WithDamage(12, "z"), "a", "Error: Anim z not found.\n"},
        {"an unknown signature", WithDamage(46, "SMK3"), "a", "Error: Anim b not found.\n"},
        {"a negative length", WithDamage(0, "-52      "), "a", "can't read data file hd"},
        {"a length past the end", WithDamage(0, "999999999"), "a", "can't read data file hd"},
        {"a last record cut short", Bytes(whole.begin(), whole.end() - 1), "ab", "can't read data file hd"},
        {"an embedded file past the end", Hex("'999999999   0MFS'"), "", "can't read data file hd"},
        {"an embedded file of negative length", Hex("'-1          0MFS'"), "", "can't read data file hd"},
    };
    for (const auto& damage : cases) {
        // Anims left from the case before would still be found, and Open() would list them.
        QxNode::DeleteAllAnims();
        WriteText("log.txt", "");
        WriteFile("hd/yard.lmr.cache", damage.file);
        EXPECT_EQ(Open(), damage.anims) << damage.what;
        EXPECT_THAT(ReadLog(), HasSubstr(damage.logged)) << damage.what;
        // An empty substring is found in any log, so this line is what proves the silence of the
        // cases that expect none.
        EXPECT_EQ(ReadLog().empty(), *damage.logged == '\0') << damage.what;
    }
}

TEST_F(CacheFiles, SkipTheAnimsThatAreKnownAndFallBackOnTheCd) {
    // The signature of "b" is ruined here, which would end the reading after "a" if "b" were not
    // known. In the second round it is known from the hard disk's copy, so its record is passed
    // over and "c" is reached.
    WriteFile("cd/yard.lmr.cache", WithDamage(46, "not even a movie"));
    CacheFileWriter().AddAnim("b", Still(), movie_).Save("hd/yard.lmr.cache");
    EXPECT_EQ(Open(), "b");
    const Qx2DAnim* first = QxNode::FindAnim("b");

    WriteText("hd/yard.lmr.cache", "damaged");
    EXPECT_EQ(Open(), "abc");
    EXPECT_EQ(QxNode::FindAnim("b"), first);
}

}  // namespace
