// Nothing is lost by lumaro-convert: no input changes, whatever else happens in the batch; a
// failing file costs only its own output; an output that cannot be replaced is never left
// half-written. The real executable runs on a temporary directory.

#include "draaiHulp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using draaiHulp::groteSRT;
using draaiHulp::regels;
using draaiHulp::Uitkomst;
using mapHulp::verborgen;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

namespace {

const std::string bom = "\xEF\xBB\xBF";

// What a file looks like from outside: its bytes and its modification time.
struct Staat {
    std::string bytes;
    fs::file_time_type tijd;
    bool operator==(const Staat &) const = default;
};

void PrintTo(const Staat &s, std::ostream *os)
{
    *os << ::testing::PrintToString(s.bytes) << " written at " << s.tijd.time_since_epoch().count();
}

// A SubRip or WebVTT file that converts, and the outputs it gives.
struct Formaat {
    const char *richting; // the value of --to
    const char *in; // extension of the inputs
    const char *uit; // extension of the outputs
    std::string goed; // an input that converts
    std::string slecht; // an input whose first time stamp does not convert
    std::string goedUit; // the output of `goed`
};

const Formaat naarVTT { "vtt", ".srt", ".vtt", "1\n00:00:01,000 --> 00:00:02,000\nHello\n",
    "1\n0:01,000 --> 00:00:02,000\nbad\n",
    bom + "WEBVTT\r\n\r\n00:00:01.000 --> 00:00:02.000\r\nHello\r\n\r\n" };
const Formaat naarSRT { "srt", ".vtt", ".srt", "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nHello\n",
    "WEBVTT\n\n0:01.000 --> 00:00:02.000\nbad\n",
    bom + "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n\r\n" };

const std::string slechtMelding = "'0:' is not a valid integer value";

class NothingLost : public draaiHulp::ProgrammaMap {
protected:
    // A run that waits for ever ends by the alarm instead of holding up the whole suite.
    NothingLost()
        : ProgrammaMap("lumaro-nietsverloren-", 20)
    { }

    // Creates the file with a modification time well in the past, so that any write to it
    // would show in its time even on a file system with coarse time stamps.
    void maak(const std::string &naam, const std::string &bytes) const
    {
        ProgrammaMap::maak(naam, bytes);
        fs::last_write_time(
            map / naam, fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    }
    Staat staat(const std::string &naam) const
    {
        return { lees(naam), fs::last_write_time(map / naam) };
    }
    std::map<std::string, Staat> staten(const std::vector<std::string> &namen) const
    {
        std::map<std::string, Staat> s;
        for (const auto &naam : namen)
            s[naam] = staat(naam);
        return s;
    }
};

void PrintTo(const Formaat &f, std::ostream *os)
{
    *os << "--to " << f.richting;
}

class BothDirections : public NothingLost, public ::testing::WithParamInterface<Formaat> { };

// One batch with every way in which a file can end: converted, failed on its time stamps,
// failed on its encoding, skipped, failed on its output, converted through a link, and
// converted over an older output. Not one input differs afterwards, by a byte or in time.
TEST_P(BothDirections, NoInputOfAMixedBatchChanges)
{
    const Formaat &f = GetParam();
    const std::string in = f.in, uit = f.uit;
    maak("goed" + in, f.goed);
    maak("slecht" + in, f.slecht);
    // Bytes of no encoding that the detector can tell.
    maak("latin1" + in, "1\n00:00:01,000 --> 00:00:02,000\n\xFF\xFE\xFD\xFC\x80\x81 \xFF\n");
    maak("zelfde" + uit, f.goed); // its output would be itself
    maak("bezet" + in, f.goed);
    fs::create_directory(map / ("bezet" + uit));
    maak("elders/doel" + in, f.goed);
#ifdef _WIN32
    // A hard link, as no symbolic one can be made here (draaiHulp::geenLinks).
    fs::create_hard_link(map / ("elders/doel" + in), map / ("link" + in));
#else
    fs::create_symlink(map / ("elders/doel" + in), map / ("link" + in));
#endif
    maak("ouder" + in, f.goed);
    maak("ouder" + uit, "an older output");

    const std::vector<std::string> invoer { "goed" + in, "slecht" + in, "latin1" + in,
        "zelfde" + uit, "bezet" + in, "elders/doel" + in, "ouder" + in };
    const auto voor = staten(invoer);

    const Uitkomst u = draai({ "--to", f.richting, ".", "zelfde" + uit });

    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.uit, "4 converted, 3 failed, 1 skipped, 0 without cues\n");
    const auto fouten = regels(u.fout);
    EXPECT_THAT(fouten, SizeIs(4)) << u.fout;
    EXPECT_THAT(
        fouten, Contains(pad("slecht" + in) + (in == ".srt" ? ":2: " : ":3: ") + slechtMelding));
    EXPECT_THAT(fouten,
        Contains(pad("latin1" + in)
            + ": No mapping for the Unicode character "
              "exists in the target multi-byte code page (the file is not UTF-8 and its "
              "encoding could not be told; name it with --encoding)"));
    EXPECT_THAT(
        fouten, Contains(pad("zelfde" + uit) + ": skipped: the output would replace the input"));
    EXPECT_THAT(fouten,
        Contains(StartsWith(
            pad("bezet" + in) + ": Cannot create file \"" + pad("bezet" + uit) + "\". ")));

    EXPECT_EQ(staten(invoer), voor);
#ifndef _WIN32
    EXPECT_TRUE(fs::is_symlink(map / ("link" + in)));
#endif
    EXPECT_TRUE(fs::is_directory(map / ("bezet" + uit)));
    for (const char *naam : { "goed", "link", "elders/doel", "ouder" })
        EXPECT_EQ(lees(naam + uit), f.goedUit) << naam;
    for (const char *naam : { "slecht", "latin1" })
        EXPECT_FALSE(bestaat(naam + uit)) << naam;
}

// An output name that is already another name of an input of the batch, through a symbolic
// link or a hard link, would overwrite that input; the file whose output it is is skipped.
// Written, it would replace b with a's output, and b, when read after that, would come out
// as a's cues.
TEST_P(BothDirections, OutputThatIsAnotherNameOfAnInputIsSkipped)
{
    const Formaat &f = GetParam();
    const std::string in = f.in, uit = f.uit;
    for (const bool hard : { false, true }) {
#ifdef _WIN32
        if (!hard)
            continue; // no symbolic links here: draaiHulp::geenLinks
#endif
        SCOPED_TRACE(hard ? "hard link" : "symbolic link");
        fs::remove_all(map / "d");
        std::string anders = f.goed;
        anders.replace(anders.find("Hello"), 5, "Other");
        maak("d/a" + in, anders);
        maak("d/b" + in, f.goed);
        if (hard)
            fs::create_hard_link(map / ("d/b" + in), map / ("d/a" + uit));
        else
            fs::create_symlink("b" + in, map / ("d/a" + uit));
        const Staat voor = staat("d/b" + in);

        const Uitkomst u = draai({ "--to", f.richting, "d" });

        EXPECT_EQ(u.status, 0);
        EXPECT_EQ(u.fout,
            pad("d/a" + in) + ": skipped: the output would replace the listed input "
                + pad("d/b" + in) + ", through a link\n");
        EXPECT_EQ(u.uit, "1 converted, 0 failed, 1 skipped, 0 without cues\n");
        EXPECT_EQ(staat("d/b" + in), voor);
        EXPECT_EQ(lees("d/b" + uit), f.goedUit);
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, BothDirections, ::testing::Values(naarVTT, naarSRT),
    [](const auto &r) { return std::string("To") + r.param.richting; });

// The output "b.vtt" is a directory, which cannot be written even by root. Only b fails: its
// input and the directory with what it holds stay, a and c get their outputs, and an output
// from an earlier batch whose input is gone is not touched.
TEST_F(NothingLost, OutputThatCannotBeCreatedCostsOnlyItsOwnFile)
{
    for (const char *naam : { "a.srt", "b.srt", "c.srt" })
        maak(naam, naarVTT.goed);
    maak("a.vtt", "an older output");
    maak("b.vtt/inhoud.txt", "kept");
    maak("weg.vtt", "an output of an input that is gone");
    const std::vector<std::string> onaangeroerd { "a.srt", "b.srt", "c.srt", "b.vtt/inhoud.txt",
        "weg.vtt" };
    const auto voor = staten(onaangeroerd);

    const Uitkomst u = draai({ "--to", "vtt", "--quiet", "." });

    EXPECT_EQ(u.status, 1);
    EXPECT_THAT(regels(u.fout),
        ElementsAre(StartsWith(pad("b.srt") + ": Cannot create file \"" + pad("b.vtt") + "\". ")));
    EXPECT_EQ(staten(onaangeroerd), voor);
    EXPECT_EQ(lees("a.vtt"), naarVTT.goedUit);
    EXPECT_EQ(lees("c.vtt"), naarVTT.goedUit);
}

// A pipe at the output's place would make the write wait for a reader for ever, and is no
// file to replace: that file fails alone, and the pipe stays as it was.
TEST_F(NothingLost, OutputThatIsAPipeFailsThatFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no FIFOs";
#else
    maak("d/a.srt", naarVTT.goed);
    maak("d/b.srt", naarVTT.goed);
    ASSERT_EQ(mkfifo((map / "d/a.vtt").c_str(), 0600), 0);
    const auto voor = staten({ "d/a.srt", "d/b.srt" });

    const Uitkomst u = draai({ "--to", "vtt", "d" });

    ASSERT_EQ(u.signaal, 0) << "the program did not end by itself";
    EXPECT_EQ(u.status, 1);
    EXPECT_THAT(regels(u.fout),
        ElementsAre(pad("d/a.srt") + ": Cannot create file \"" + pad("d/a.vtt")
            + "\". Not a regular file"));
    EXPECT_EQ(u.uit, "1 converted, 1 failed, 0 skipped, 0 without cues\n");
    EXPECT_EQ(lees("d/b.vtt"), naarVTT.goedUit);
    EXPECT_EQ(staten({ "d/a.srt", "d/b.srt" }), voor);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(map / "d/a.vtt")));
    EXPECT_THAT(verborgen(map / "d"), IsEmpty());
#endif
}

// A link at the output's name is replaced by the output itself; whatever it leads to stays
// as it was: a file of someone else's outside the batch, a device, or nothing at all (a
// dangling link must not create a file elsewhere). The same for a hard link: the output
// gets a file of its own, and the other name keeps its bytes and its time.
TEST_F(NothingLost, ALinkAtTheOutputNameIsReplacedNeverItsTarget)
{
#ifdef _WIN32
    GTEST_SKIP() << draaiHulp::geenLinks;
#endif
    const struct {
        const char *naam;
        void (*maakUitvoer)(const fs::path &uitvoer, const fs::path &elders);
    } gevallen[] = {
        { "symbolic link to a file",
            [](const fs::path &u, const fs::path &e) {
                fs::create_symlink(e / "van-root.txt", u);
            } },
        { "dangling symbolic link",
            [](const fs::path &u, const fs::path &e) { fs::create_symlink(e / "nieuw.vtt", u); } },
        { "symbolic link to a device",
            [](const fs::path &u, const fs::path &) { fs::create_symlink("/dev/null", u); } },
        { "hard link",
            [](const fs::path &u, const fs::path &e) {
                fs::create_hard_link(e / "van-root.txt", u);
            } },
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        fs::remove_all(map / "d");
        fs::remove_all(map / "elders");
        maak("d/a.srt", naarVTT.goed);
        maak("elders/van-root.txt", "someone else's file");
        g.maakUitvoer(map / "d/a.vtt", map / "elders");
        const Staat voor = staat("elders/van-root.txt");

        const Uitkomst u = draai({ "--to", "vtt", "d" });

        EXPECT_EQ(u.status, 0) << u.fout;
        EXPECT_EQ(u.uit, "1 converted, 0 failed, 0 skipped, 0 without cues\n");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(map / "d/a.vtt")));
        EXPECT_EQ(fs::hard_link_count(map / "d/a.vtt"), 1u);
        EXPECT_EQ(lees("d/a.vtt"), naarVTT.goedUit);
        EXPECT_EQ(staat("elders/van-root.txt"), voor);
        EXPECT_FALSE(bestaat("elders/nieuw.vtt"));
        EXPECT_TRUE(fs::is_character_file("/dev/null"));
    }
}

// A new output gets the permission bits of its input; a replaced one keeps its own. (The
// folder is open to all, as read bits of an input behind a closed folder do not pass on.)
TEST_F(NothingLost, PermissionBitsOfNewAndReplacedOutputs)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no permission bits";
#endif
    fs::permissions(map, fs::perms(0755));
    maak("nieuw.srt", naarVTT.goed);
    maak("oud.srt", naarVTT.goed);
    maak("oud.vtt", "an older output");
    fs::permissions(map / "nieuw.srt", fs::perms(0640));
    fs::permissions(map / "oud.srt", fs::perms(0644));
    fs::permissions(map / "oud.vtt", fs::perms(0604));

    const Uitkomst u = draai({ "--to", "vtt", "." });

    EXPECT_EQ(u.status, 0) << u.fout;
    EXPECT_EQ(fs::status(map / "nieuw.vtt").permissions(), fs::perms(0640));
    EXPECT_EQ(fs::status(map / "oud.vtt").permissions(), fs::perms(0604));
    EXPECT_EQ(lees("oud.vtt"), naarVTT.goedUit);
}

// Every file of the batch may be at most 64 KiB, and the output of "m.srt", in the middle,
// would be larger. The signal that a write beyond the limit raises would end the program
// without a word; it ignores it, so m fails as any write does ("File too large"), the files
// before and after it are converted in full, and the older output of m stays whole.
TEST_F(NothingLost, OutputThatCannotBeCompletedLeavesTheOldOne)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no per-process file size limit (RLIMIT_FSIZE)";
#endif
    const rlim_t grens = 64 * 1024;
    for (const char *naam : { "a.srt", "b.srt", "y.srt", "z.srt" })
        maak(naam, naarVTT.goed);
    maak("m.srt", groteSRT(4000));
    const std::string ouder = "an older output of m";
    maak("m.vtt", ouder);
    const Staat invoerVoor = staat("m.srt");
    const Staat uitvoerVoor = staat("m.vtt");

    const Uitkomst u = draai({ "--to", "vtt", "." }, grens);

    ASSERT_EQ(u.signaal, 0) << "the program was ended by a signal";
    EXPECT_EQ(u.status, 1);
    EXPECT_THAT(regels(u.fout),
        ElementsAre(
            pad("m.srt") + ": Cannot create file \"" + pad("m.vtt") + "\". File too large"));
    EXPECT_EQ(u.uit, "4 converted, 1 failed, 0 skipped, 0 without cues\n");
    for (const char *naam : { "a.vtt", "b.vtt", "y.vtt", "z.vtt" })
        EXPECT_EQ(lees(naam), naarVTT.goedUit) << naam;
    EXPECT_EQ(staat("m.vtt"), uitvoerVoor);
    EXPECT_EQ(staat("m.srt"), invoerVoor);
    EXPECT_THAT(verborgen(map), IsEmpty());

    // The same batch without the limit converts m in full, so the limit was the only cause.
    const Uitkomst vrij = draai({ "--to", "vtt", "--quiet", "m.srt" });
    EXPECT_EQ(vrij.status, 0) << vrij.fout;
    EXPECT_GT(fs::file_size(map / "m.vtt"), grens);
}

// Files fail in the middle of a batch for reasons of their own; every other output is
// written in full and holds its own input's cue alone. The failing files hold many cues
// before their fault, so that anything they left in the converter would show in the output
// of a file converted after them.
TEST_F(NothingLost, FailuresInTheMiddleKeepEveryOtherOutput)
{
    std::string veleCues;
    for (int i = 0; i < 50; ++i)
        veleCues += "00:00:0" + std::to_string(i % 10) + ",000 --> 00:00:09,000\nleftover\n\n";
    std::vector<std::string> goed;
    for (int i = 0; i < 12; ++i) {
        const std::string naam = "f" + std::to_string(10 + i);
        if (i == 4)
            maak(naam + ".srt", veleCues + naarVTT.slecht);
        else if (i == 7)
            maak(
                naam + ".srt", veleCues + "00:00:10,000 --> 00:00:11,000\n\xFF\xFE\x80\x81 \xFF\n");
        else {
            maak(naam + ".srt", "1\n00:00:01,000 --> 00:00:02,000\n" + naam + "\n");
            goed.push_back(naam);
        }
    }

    const Uitkomst u = draai({ "--to", "vtt", "." });

    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.uit, "10 converted, 2 failed, 0 skipped, 0 without cues\n");
    EXPECT_THAT(regels(u.fout),
        ElementsAre(pad("f14.srt") + ":152: " + slechtMelding,
            StartsWith(pad("f17.srt") + ": No mapping")));
    for (const auto &naam : goed)
        EXPECT_EQ(lees(naam + ".vtt"),
            bom + "WEBVTT\r\n\r\n00:00:01.000 --> 00:00:02.000\r\n" + naam + "\r\n\r\n");
    EXPECT_FALSE(bestaat("f14.vtt"));
    EXPECT_FALSE(bestaat("f17.vtt"));
}

} // namespace
