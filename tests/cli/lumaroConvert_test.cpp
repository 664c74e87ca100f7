// lumaro-convert driven as a script drives it: real files in a temporary directory, the
// exit status, and what the program prints on stdout and stderr.

#include "draaiHulp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#ifndef _WIN32
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
#ifndef _WIN32
using draaiHulp::argumentLijst;
#endif
using draaiHulp::leesAlles;
using draaiHulp::Uitkomst;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {

const std::string bom = "\xEF\xBB\xBF";

// A SubRip file that converts.
const std::string goedSRT = "1\n00:00:01,000 --> 00:00:02,000\nHello\n";
// A SubRip file whose first time stamp does not convert.
const std::string slechtSRT = "1\n0:01,000 --> 00:00:02,000\nbad\n";
const std::string slechtMelding = "'0:' is not a valid integer value";

class LumaroConvert : public draaiHulp::ProgrammaMap {
protected:
    LumaroConvert()
        : ProgrammaMap("lumaro-cli-")
    { }

    // A test may take the owner's rights on "sub" away; without them back the folder could
    // not be removed.
    void TearDown() override
    {
        std::error_code fout;
        fs::permissions(map / "sub", fs::perms::owner_all, fs::perm_options::add, fout);
        ProgrammaMap::TearDown();
    }
};

TEST_F(LumaroConvert, FailureInTheMiddleLeavesTheOthersConverted)
{
    maak("a.srt", goedSRT);
    maak("b.srt", slechtSRT);
    maak("c.srt", goedSRT);

    const Uitkomst u = draai({ "--to", "vtt", "." });

    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.fout, pad("b.srt") + ":2: " + slechtMelding + "\n");
    EXPECT_EQ(u.uit, "2 converted, 1 failed, 0 skipped, 0 without cues\n");
    EXPECT_TRUE(bestaat("a.vtt"));
    EXPECT_FALSE(bestaat("b.vtt"));
    EXPECT_TRUE(bestaat("c.vtt"));
    EXPECT_EQ(lees("a.vtt"), lees("c.vtt"));
    EXPECT_EQ(lees("b.srt"), slechtSRT);
}

// Files converted at once must give what one at a time gives: the same outputs, and the
// messages in the order of the inputs, whichever file finishes first.
TEST_F(LumaroConvert, ParallelJobsGiveTheSameResultAsOne)
{
    std::string groot;
    for (int i = 0; i < 3000; ++i)
        groot += std::to_string(i + 1) + "\n00:00:01,000 --> 00:00:02,000\n[MUSIC] line "
            + std::to_string(i) + "\n\n";
    for (int i = 0; i < 12; ++i) {
        const std::string naam = "f" + std::to_string(10 + i);
        maak(naam + ".srt", i % 4 == 1 ? slechtSRT : i % 2 == 0 ? groot : goedSRT);
    }
    // Two inputs with one output: the later one in the list is skipped, whatever the jobs.
    maak("g.srt", goedSRT);
    std::vector<std::string> args { "--jobs", "1", "--to", "vtt", "." };
#ifdef _WIN32
    // Names that differ only in letter case are one file here: the other input is named.
    maak("g.txt", groot);
    args.push_back("g.txt");
    const std::string overgeslagen
        = pad("g.txt") + ": skipped: the output would replace the output of " + pad("g.srt") + "\n";
#else
    maak("g.SRT", groot);
    const std::string overgeslagen
        = pad("g.srt") + ": skipped: the output would replace the output of " + pad("g.SRT") + "\n";
#endif

    const Uitkomst een = draai(args);
    std::map<std::string, std::string> uitvoer;
    for (const auto &e : fs::directory_iterator(map))
        if (e.path().extension() == ".vtt")
            uitvoer[e.path().filename().string()] = leesAlles(e.path());
    for (const auto &[naam, bytes] : uitvoer)
        fs::remove(map / naam);

    args[1] = "4";
    const Uitkomst vier = draai(args);
    EXPECT_EQ(vier.status, een.status);
    EXPECT_EQ(vier.uit, een.uit);
    EXPECT_EQ(vier.fout, een.fout);
    EXPECT_EQ(een.uit, "10 converted, 3 failed, 1 skipped, 0 without cues\n");
    EXPECT_THAT(een.fout, HasSubstr(overgeslagen));
    ASSERT_EQ(uitvoer.size(), 10u);
    for (const auto &[naam, bytes] : uitvoer)
        EXPECT_EQ(lees(naam), bytes) << naam;
}

TEST_F(LumaroConvert, SkipsAnInputThatTheOutputWouldReplace)
{
    maak("x.vtt", "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nHi\n");
    maak("y.srt", goedSRT);

    const Uitkomst u = draai({ "--to", "vtt", "x.vtt", "y.srt" });

    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(u.fout, pad("x.vtt") + ": skipped: the output would replace the input\n");
    EXPECT_EQ(u.uit, "1 converted, 0 failed, 1 skipped, 0 without cues\n");
    EXPECT_EQ(lees("x.vtt"), "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nHi\n");
}

// "lumaro-convert --to vtt *" in a folder converted before lists the old outputs too. A
// listed input is never written: the old output is skipped as its own output, and the input
// whose output it is is skipped with the name of the input it would replace.
TEST_F(LumaroConvert, AListedOldOutputIsNeverReplaced)
{
    maak("y.srt", goedSRT);
    maak("y.vtt", "old");

    const Uitkomst u = draai({ "--to", "vtt", "y.srt", "y.vtt" });

    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(u.fout,
        pad("y.srt") + ": skipped: the output would replace the listed input " + pad("y.vtt") + "\n"
            + pad("y.vtt") + ": skipped: the output would replace the input\n");
    EXPECT_EQ(u.uit, "0 converted, 0 failed, 2 skipped, 0 without cues\n");
    EXPECT_EQ(lees("y.vtt"), "old");
}

TEST_F(LumaroConvert, SkipsAnInputThatIsALinkToItsOutput)
{
    maak("echt.vtt", goedSRT);
#ifdef _WIN32
    // A hard link, as no symbolic one can be made here (draaiHulp::geenLinks).
    fs::create_hard_link(map / "echt.vtt", map / "echt.srt");
#else
    fs::create_symlink("echt.vtt", map / "echt.srt");
#endif

    const Uitkomst u = draai({ "--to", "vtt", "echt.srt" });

    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(u.fout, pad("echt.srt") + ": skipped: the output would replace the input\n");
    EXPECT_EQ(lees("echt.vtt"), goedSRT);
}

TEST_F(LumaroConvert, MissingInputIsReportedAndTheRestConverted)
{
    maak("a.srt", goedSRT);

    // An empty name is missing too; it never stands for the current folder. So is a name
    // below a plain file, which the system refuses as no directory.
    const Uitkomst u = draai({ "--to", "vtt", "weg.srt", "a.srt", "", "ook/weg", "a.srt/x.srt" });

    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(
        u.fout, "weg.srt: not found\n: not found\nook/weg: not found\na.srt/x.srt: not found\n");
    EXPECT_EQ(u.uit, "1 converted, 4 failed, 0 skipped, 0 without cues\n");
    EXPECT_TRUE(bestaat("a.vtt"));
}

// A write that fails is a failure of that file like any other; the input stays as it was.
// An existing directory with the output's name fails for root too.
TEST_F(LumaroConvert, OutputThatCannotBeWrittenFailsThatFile)
{
    maak("a.srt", goedSRT);
    maak("b.srt", goedSRT);
    fs::create_directory(map / "a.vtt");

    const Uitkomst u = draai({ "--to", "vtt", "--quiet", "." });

    EXPECT_EQ(u.status, 1);
    EXPECT_THAT(
        u.fout, StartsWith(pad("a.srt") + ": Cannot create file \"" + pad("a.vtt") + "\". "));
    EXPECT_EQ(u.fout.find('\n'), u.fout.size() - 1) << "one line for the failed file";
    EXPECT_THAT(u.uit, IsEmpty());
    EXPECT_TRUE(fs::is_directory(map / "a.vtt"));
    EXPECT_TRUE(bestaat("b.vtt"));
    EXPECT_EQ(lees("a.srt"), goedSRT);
}

TEST_F(LumaroConvert, QuietPrintsOnlyTheErrors)
{
    maak("a.srt", goedSRT);
    maak("b.srt", slechtSRT);

    const Uitkomst u = draai({ "--quiet", "--to", "vtt", "a.srt", "b.srt" });

    EXPECT_EQ(u.status, 1);
    EXPECT_THAT(u.uit, IsEmpty());
    EXPECT_EQ(u.fout, pad("b.srt") + ":2: " + slechtMelding + "\n");
}

TEST_F(LumaroConvert, DoubleDashEndsTheOptions)
{
    maak("--quiet", goedSRT);
    maak("-x.srt", goedSRT);

    const Uitkomst u = draai({ "--to=vtt", "--", "--quiet", "-x.srt" });

    EXPECT_EQ(u.status, 0) << u.fout;
    EXPECT_EQ(u.uit, "2 converted, 0 failed, 0 skipped, 0 without cues\n");
    EXPECT_TRUE(bestaat("--quiet.vtt"));
    EXPECT_TRUE(bestaat("-x.vtt"));
}

TEST_F(LumaroConvert, ConvertsInTheDirectionGivenWhateverTheExtension)
{
    maak("notes", goedSRT);
    maak("a.b.srt", goedSRT);
    maak("terug.vtt", "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nHello\n");
    maak("terug.srt", "an older output, replaced");

    EXPECT_EQ(draai({ "--to", "vtt", "notes", "a.b.srt" }).status, 0);
    EXPECT_TRUE(bestaat("notes.vtt"));
    EXPECT_TRUE(bestaat("a.b.vtt"));

    // The direction comes from the option, never from the input's format.
    EXPECT_EQ(draai({ "--to", "srt", "terug.vtt", "notes" }).status, 0);
    EXPECT_EQ(lees("terug.srt"), bom + "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n\r\n");
    EXPECT_EQ(lees("notes.srt"), lees("terug.srt"));
}

struct Bestandsgeval {
    const char *naam;
    const char *richting;
    std::string invoer;
    std::string uitvoer;
};

void PrintTo(const Bestandsgeval &g, std::ostream *os)
{
    *os << g.naam;
}

class ExactOutput : public LumaroConvert, public ::testing::WithParamInterface<Bestandsgeval> { };

TEST_P(ExactOutput, BytesOfTheOutput)
{
    const Bestandsgeval &g = GetParam();
    const bool naarVTT = std::string(g.richting) == "vtt";
    maak(naarVTT ? "in.srt" : "in.vtt", g.invoer);

    const Uitkomst u = draai({ "--to", g.richting, "." });

    ASSERT_EQ(u.status, 0) << u.fout;
    EXPECT_EQ(lees(naarVTT ? "in.vtt" : "in.srt"), g.uitvoer);
}

INSTANTIATE_TEST_SUITE_P(Files, ExactOutput,
    ::testing::Values(
        // LF lines without byte-order mark; an annotation removed, overlapping cues meet halfway.
        Bestandsgeval { "SrtToVttTidiedAndRepaired", "vtt",
            "1\n00:00:01,000 --> 00:00:02,500\nHello [music]\nworld\n\n"
            "2\n00:00:02,000 --> 00:00:04,000\n:Bye\n",
            bom
                + "WEBVTT\r\n\r\n"
                  "00:00:01.000 --> 00:00:02.250\r\nHello world\r\n\r\n"
                  "00:00:02.250 --> 00:00:04.000\r\nBye\r\n\r\n" },
        // Byte-order mark and CR LF in, a cue identifier, milliseconds of one digit.
        Bestandsgeval { "VttToSrtWithBom", "srt",
            bom
                + "WEBVTT\r\n\r\nintro\r\n"
                  "00:01:02.5 --> 00:01:04.000\r\nCaf\xC3\xA9  au lait\r\n",
            bom + "1\r\n00:01:02,500 --> 00:01:04,000\r\nCaf\xC3\xA9 au lait\r\n\r\n" },
        // Lines ended by CR alone; no cues at all gives the byte-order mark alone.
        Bestandsgeval { "VttWithoutCues", "srt", "WEBVTT\r\rNOTE nothing here\r", bom },
        Bestandsgeval { "SrtWithoutCuesToVtt", "vtt", "", bom + "WEBVTT\r\n\r\n" }),
    [](const auto &geval) { return std::string(geval.param.naam); });

// The tree holds, besides x.srt: a hidden file, a folder named like a subtitle file (whose
// contents count), a hidden directory, a linked directory, a dangling link, a link to a
// file, a pipe, an upper-case extension deep down and a file of the other format.
// Hidden and linked folders are passed over without a word, as documented.
TEST_F(LumaroConvert, DirectorySearchFollowsTheWindowsRules)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no FIFOs, and hides folders by their attribute, not a dot";
#else
    maak("boom/x.srt", goedSRT);
    maak("boom/.h.srt", goedSRT);
    maak("boom/y.srt/in.srt", goedSRT);
    maak("boom/.verborgen/v.srt", goedSRT);
    maak("elders/e.srt", goedSRT);
    fs::create_directory_symlink(map / "elders", map / "boom/gelinkt");
    fs::create_symlink(map / "nergens.srt", map / "boom/dood.srt");
    fs::create_symlink(map / "elders/e.srt", map / "boom/naarbestand.srt");
    ASSERT_EQ(mkfifo((map / "boom/pijp.srt").c_str(), 0600), 0);
    maak("boom/sub/diep/D.SRT", goedSRT);
    maak("boom/sub/ander.vtt", "WEBVTT\n");
    maak("boom/sub/geen.srt.txt", goedSRT);

    const Uitkomst u = draai({ "--to", "vtt", "boom" });

    // What has the extension but is no file to read is named, and counts as failed.
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.fout,
        pad("boom/dood.srt") + ": cannot follow the link: No such file or directory\n"
            + pad("boom/pijp.srt") + ": not a regular file\n");
    EXPECT_EQ(u.uit, "5 converted, 2 failed, 0 skipped, 0 without cues\n");
    for (const char *naam : { "boom/x.vtt", "boom/.h.vtt", "boom/y.srt/in.vtt",
             "boom/naarbestand.vtt", "boom/sub/diep/D.vtt" })
        EXPECT_TRUE(bestaat(naam)) << naam;
    for (const char *naam :
        { "boom/y.vtt", "boom/.verborgen/v.vtt", "elders/e.vtt", "boom/dood.vtt", "boom/pijp.vtt" })
        EXPECT_FALSE(bestaat(naam)) << naam;
#endif
}

TEST_F(LumaroConvert, DirectorySearchForWebVttTakesOnlyWebVtt)
{
    maak("a.srt", goedSRT);
    maak("sub/b.VTT", "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nHi\n");

    const Uitkomst u = draai({ "--to", "srt", "." });

    EXPECT_EQ(u.status, 0) << u.fout;
    EXPECT_EQ(u.uit, "1 converted, 0 failed, 0 skipped, 0 without cues\n");
    EXPECT_TRUE(bestaat("sub/b.srt"));
}

// An unreadable folder inside a search, and one named, are reported (by their full path)
// and count as failed; the rest is converted. Root reads every folder, so the converter runs as
// "nobody" then.
TEST_F(LumaroConvert, UnreadableDirectoryIsReported)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no permission bits, and the test cannot run the converter as "
                    "another user there";
#else
    if (geteuid() == 0)
        for (fs::path p = map.parent_path(); p != p.root_path(); p = p.parent_path())
            if ((fs::status(p).permissions() & fs::perms::others_exec) == fs::perms::none)
                GTEST_SKIP() << p
                             << " cannot be entered by the user the test runs the converter as";
    maak("a.srt", goedSRT);
    maak("sub/b.srt", goedSRT);
    maak("dicht/c.srt", goedSRT);
    fs::permissions(map, fs::perms::all);
    fs::permissions(map / "dicht", fs::perms::all);
    fs::permissions(map / "sub", fs::perms::none);
    draaiHulp::Draaiwijze w = wijze();
    w.gebruiker = 65534;
    w.groep = 65534;

    const Uitkomst u = draai({ "--to", "vtt", ".", "sub" }, w);

    EXPECT_EQ(u.status, 1);
    const std::string geweigerd = pad("sub") + ": cannot read the folder: Permission denied\n";
    EXPECT_EQ(u.fout, geweigerd + geweigerd);
    EXPECT_EQ(u.uit, "2 converted, 2 failed, 0 skipped, 0 without cues\n");
    EXPECT_TRUE(bestaat("a.vtt"));
    EXPECT_TRUE(bestaat("dicht/c.vtt"));
#endif
}

// Every file fails, so stderr shows the order in which they were taken: letter case
// ignored, case variants both taken (they are two files on POSIX), and a file given twice or
// found again by the search taken once.
TEST_F(LumaroConvert, InputsAreTakenOnceInCaseInsensitiveOrder)
{
#ifdef _WIN32
    // Names that differ only in letter case are one file here: no B.srt beside b.srt.
    const std::vector<std::string> namen { "C.srt", "b.srt", "A.srt", "d/a.srt" };
    const std::vector<std::string> volgorde { "A.srt", "b.srt", "C.srt", "d/a.srt" };
#else
    const std::vector<std::string> namen { "C.srt", "b.srt", "B.srt", "A.srt", "d/a.srt" };
    const std::vector<std::string> volgorde { "A.srt", "B.srt", "b.srt", "C.srt", "d/a.srt" };
#endif
    for (const std::string &naam : namen)
        maak(naam, slechtSRT);

    const Uitkomst u
        = draai({ "--to", "vtt", "d/a.srt", "C.srt", "./b.srt", ".", pad("b.srt"), "d//a.srt" });

    EXPECT_EQ(u.status, 1);
    std::string verwacht;
    for (const std::string &naam : volgorde)
        verwacht += pad(naam) + ":2: " + slechtMelding + "\n";
    EXPECT_EQ(u.fout, verwacht);
    EXPECT_EQ(u.uit,
        "0 converted, " + std::to_string(volgorde.size()) + " failed, 0 skipped, 0 without cues\n");
}

TEST_F(LumaroConvert, EmptyDirectoryIsNoError)
{
    fs::create_directory(map / "leeg");
    const Uitkomst u = draai({ "--to", "srt", "leeg" });
    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(u.uit, "0 converted, 0 failed, 0 skipped, 0 without cues\n");
}

struct Gebruiksgeval {
    const char *naam;
    std::vector<std::string> args;
    const char *melding;
};

void PrintTo(const Gebruiksgeval &g, std::ostream *os)
{
    *os << g.naam;
}

class UsageError : public LumaroConvert, public ::testing::WithParamInterface<Gebruiksgeval> { };

// A usage error converts nothing, prints nothing on stdout and names the fault in one line
// followed by the hint.
TEST_P(UsageError, ExitsWithTwoAndAHint)
{
    maak("a.srt", goedSRT);
    const Uitkomst u = draai(GetParam().args);

    EXPECT_EQ(u.status, 2);
    EXPECT_THAT(u.uit, IsEmpty());
    EXPECT_EQ(u.fout,
        std::string("lumaro-convert: ") + GetParam().melding
            + "\nTry 'lumaro-convert --help' for more information.\n");
    EXPECT_FALSE(bestaat("a.vtt"));
}

INSTANTIATE_TEST_SUITE_P(Arguments, UsageError,
    ::testing::Values(
        Gebruiksgeval { "Nothing", {}, "the option '--to vtt' or '--to srt' is required" },
        Gebruiksgeval {
            "NoDirection", { "a.srt" }, "the option '--to vtt' or '--to srt' is required" },
        Gebruiksgeval { "NoPath", { "--to", "vtt" }, "no PATH given" },
        Gebruiksgeval {
            "ToWithoutValue", { "a.srt", "--to" }, "option '--to' needs a value: vtt or srt" },
        Gebruiksgeval { "ToWithOtherValue", { "--to", "VTT", "a.srt" },
            "invalid value 'VTT' for '--to': use vtt or srt" },
        Gebruiksgeval {
            "ToEmpty", { "--to=", "a.srt" }, "invalid value '' for '--to': use vtt or srt" },
        Gebruiksgeval { "BothDirections", { "--to", "vtt", "--to", "srt", "a.srt" },
            "'--to vtt' and '--to srt' cannot both be given" },
        Gebruiksgeval {
            "UnknownOption", { "--to", "vtt", "--quite", "a.srt" }, "unknown option '--quite'" },
        Gebruiksgeval { "ShortOption", { "-q", "--to", "vtt", "a.srt" }, "unknown option '-q'" },
        // Quotes, backslashes before them and at the end, and a blank reach the program as
        // given, also through a command line of one string.
        Gebruiksgeval { "OptionWithQuotesAndBackslashes",
            { "--to", "vtt", R"(--a"b\\" c\)", "a.srt" }, R"(unknown option '--a"b\\" c\')" },
        Gebruiksgeval { "JobsWithoutValue", { "--to", "vtt", "a.srt", "--jobs" },
            "option '--jobs' needs a number" },
        Gebruiksgeval { "JobsZero", { "--jobs=0", "--to", "vtt", "a.srt" },
            "invalid value '0' for '--jobs': use a number from 1 to 1024" },
        Gebruiksgeval { "JobsNotANumber", { "--jobs", "two", "--to", "vtt", "a.srt" },
            "invalid value 'two' for '--jobs': use a number from 1 to 1024" },
        Gebruiksgeval { "OutputDirWithoutValue", { "--to", "vtt", "a.srt", "--output-dir" },
            "option '--output-dir' needs a directory" },
        Gebruiksgeval { "OutputDirEmpty", { "--output-dir=", "--to", "vtt", "a.srt" },
            "option '--output-dir' needs a directory" },
        Gebruiksgeval { "TwoOutputDirs",
            { "--output-dir", "x", "--output-dir=y", "--to", "vtt", "a.srt" },
            "'--output-dir' can be given only once" },
        Gebruiksgeval { "EncodingUnknown", { "--to", "vtt", "--encoding", "bogus", "a.srt" },
            "unknown encoding 'bogus' for '--encoding'" },
        Gebruiksgeval { "EncodingEmpty", { "--to", "vtt", "--encoding=", "a.srt" },
            "unknown encoding '' for '--encoding'" },
        Gebruiksgeval { "EncodingWithoutValue", { "--to", "vtt", "a.srt", "--encoding" },
            "option '--encoding' needs a name: auto, utf-8 or another" }),
    [](const auto &geval) { return std::string(geval.param.naam); });

// A file that is not UTF-8 converts and says what it was read as; read as UTF-8 only, it
// fails as before; one whose encoding cannot be told fails with the hint to name it.
TEST_F(LumaroConvert, InputsInOtherEncodings)
{
    const std::string nietVerteld
        = ": No mapping for the Unicode character exists in the target multi-byte code page "
          "(the file is not UTF-8 and its encoding could not be told; name it with --encoding)\n";
    const std::string latijn = "1\n00:00:01,000 --> 00:00:02,000\nna\xEFve caf\xE9\n";
    // UTF-16 LE with its mark: each of these characters is one byte of Latin-1 and a zero.
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string("1\n00:00:01,000 --> 00:00:02,000\n\xE9\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    maak("a.srt", latijn);
    maak("b.srt", goedSRT);
    maak("c.srt", utf16);
    maak("d.srt", "1\n00:00:01,000 --> 00:00:02,000\n\xFF\xFE\xFD\xFC\x80\x81 \xFF\n");

    Uitkomst u = draai({ "--to", "vtt", "." });
    EXPECT_EQ(u.status, 1);
#ifdef _WIN32
    // The Windows build has no detector (no MinGW build of uchardet): a file that is not UTF-8
    // and has no mark needs its encoding named.
    EXPECT_EQ(u.fout,
        pad("a.srt") + nietVerteld + pad("c.srt") + ": read as utf-16le\n" + pad("d.srt")
            + nietVerteld);
    EXPECT_EQ(u.uit, "2 converted, 2 failed, 0 skipped, 0 without cues\n");
#else
    EXPECT_EQ(u.fout,
        pad("a.srt") + ": read as windows-1252\n" + pad("c.srt") + ": read as utf-16le\n"
            + pad("d.srt") + nietVerteld);
    EXPECT_EQ(u.uit, "3 converted, 1 failed, 0 skipped, 0 without cues\n");
    EXPECT_THAT(lees("a.vtt"), HasSubstr("na\xC3\xAFve caf\xC3\xA9\r\n"));
#endif
    EXPECT_THAT(lees("c.vtt"), HasSubstr("00:00:01.000 --> 00:00:02.000\r\n\xC3\xA9\r\n"));

    u = draai({ "--to", "vtt", "--encoding", "UTF-8", "a.srt", "b.srt", "c.srt" });
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.fout,
        pad("a.srt")
            + ": No mapping for the Unicode character exists in the target multi-byte code page\n"
            + pad("c.srt") + ": read as utf-16le\n");

    u = draai({ "--to", "vtt", "--encoding=koi8-r", "a.srt", "b.srt", "d.srt" });
    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(u.fout,
        pad("a.srt") + ": read as koi8-r\n" + pad("b.srt") + ": read as koi8-r\n" + pad("d.srt")
            + ": read as koi8-r\n");
    EXPECT_THAT(lees("a.vtt"), HasSubstr("na\xD0\x9Eve caf\xD0\x98\r\n"));

    u = draai({ "--to", "vtt", "--encoding", "shift_jis", "d.srt" });
    EXPECT_EQ(u.fout, pad("d.srt") + ": the file could not be read as shift_jis\n");
}

// With --output-dir the outputs are the ones that would lie beside the inputs, byte for
// byte: a file named as a PATH straight in DIR, the files of a searched folder with their
// sub-folders, DIR and the sub-folders made as needed; nothing is written beside the inputs.
TEST_F(LumaroConvert, OutputDirKeepsTheSubFoldersOfASearch)
{
    maak("films/a.srt", goedSRT);
    maak("films/s1/b.srt", "1\n00:00:03,000 --> 00:00:04,000\n[MUSIC] Bye\n");
    maak("films/s1/diep/c.srt", goedSRT);
    maak("extra/d.srt", goedSRT);

    Uitkomst u = draai({ "--to", "vtt", "--output-dir", "uit/nieuw", "films", "extra/d.srt" });
    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(u.fout, "");
    EXPECT_EQ(u.uit, "4 converted, 0 failed, 0 skipped, 0 without cues\n");
    std::map<std::string, std::string> inDeMap;
    for (const auto &e : fs::recursive_directory_iterator(map / "uit/nieuw"))
        if (e.is_regular_file())
            inDeMap[fs::relative(e.path(), map / "uit/nieuw").generic_string()]
                = leesAlles(e.path());
    EXPECT_EQ(inDeMap.size(), 4u);
    for (const char *naam : { "films/a.vtt", "films/s1/b.vtt", "extra/d.vtt" })
        EXPECT_FALSE(bestaat(naam)) << naam;

    // The same files beside their inputs.
    u = draai({ "--to", "vtt", "films", "extra/d.srt" });
    EXPECT_EQ(u.status, 0);
    const std::map<std::string, std::string> verwacht {
        { "a.vtt", lees("films/a.vtt") },
        { "s1/b.vtt", lees("films/s1/b.vtt") },
        { "s1/diep/c.vtt", lees("films/s1/diep/c.vtt") },
        { "d.vtt", lees("extra/d.vtt") },
    };
    EXPECT_EQ(inDeMap, verwacht);
    EXPECT_EQ(lees("films/a.srt"), goedSRT);

    // A file that two PATHs find keeps its path below the first of them, in either order.
    const struct {
        std::vector<std::string> paden;
        std::vector<std::string> uitvoer;
    } gevallen[] = {
        { { "films", "films/s1" }, { "a.vtt", "s1/b.vtt", "s1/diep/c.vtt" } },
        { { "films/s1", "films" }, { "a.vtt", "b.vtt", "diep/c.vtt" } },
    };
    for (const auto &geval : gevallen) {
        fs::remove_all(map / "uit");
        std::vector<std::string> args { "--to", "vtt", "--output-dir", "uit" };
        args.insert(args.end(), geval.paden.begin(), geval.paden.end());
        u = draai(args);
        EXPECT_EQ(u.uit, "3 converted, 0 failed, 0 skipped, 0 without cues\n") << u.fout;
        std::vector<std::string> gevonden;
        for (const auto &e : fs::recursive_directory_iterator(map / "uit"))
            if (e.is_regular_file())
                gevonden.push_back(fs::relative(e.path(), map / "uit").generic_string());
        std::sort(gevonden.begin(), gevonden.end());
        EXPECT_EQ(gevonden, geval.uitvoer) << geval.paden[0] << " first";
    }
}

// The guards of the batch hold in DIR: two inputs of one name give one output, and an output
// in DIR that is a listed input, itself or through a link, is never written. A DIR that is
// no directory converts nothing.
TEST_F(LumaroConvert, OutputDirKeepsEveryGuard)
{
    maak("a/x.srt", goedSRT);
    maak("b/x.srt", goedSRT);
    maak("uit/y.vtt", "WEBVTT\n\nmine\n");
    maak("c/y.srt", goedSRT);
    maak("c/z.vtt", "WEBVTT\n\nalso mine\n");
    maak("c/z.srt", goedSRT);

    Uitkomst u = draai(
        { "--to", "vtt", "--output-dir", "uit", "a/x.srt", "b/x.srt", "c/y.srt", "uit/y.vtt" });
    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(u.fout,
        pad("b/x.srt") + ": skipped: the output would replace the output of " + pad("a/x.srt")
            + "\n" + pad("c/y.srt") + ": skipped: the output would replace the listed input "
            + pad("uit/y.vtt") + "\n" + pad("uit/y.vtt")
            + ": skipped: the output would replace the input\n");
    EXPECT_EQ(u.uit, "1 converted, 0 failed, 3 skipped, 0 without cues\n");
    EXPECT_EQ(lees("uit/y.vtt"), "WEBVTT\n\nmine\n");

    // DIR a link to the folder of a listed input (not on Windows: draaiHulp::geenLinks).
#ifndef _WIN32
    fs::create_directory_symlink("c", map / "link");
    u = draai({ "--to", "vtt", "--output-dir", "link", "c/z.srt", "c/z.vtt" });
    EXPECT_EQ(u.fout,
        pad("c/z.srt") + ": skipped: the output would replace the listed input " + pad("c/z.vtt")
            + "\n" + pad("c/z.vtt") + ": skipped: the output would replace the input\n");
    EXPECT_EQ(lees("c/z.vtt"), "WEBVTT\n\nalso mine\n");
#endif

    maak("bestand", "");
    u = draai({ "--to", "vtt", "--output-dir", "bestand", "a/x.srt" });
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.fout, "bestand: Not a directory\n");
    EXPECT_EQ(u.uit, "");
    EXPECT_EQ(lees("bestand"), "");
}

// --no-clobber keeps whatever stands at an output's name, a dangling link included, and
// converts the rest; a kept output is a skip, not a failure.
TEST_F(LumaroConvert, NoClobberKeepsEveryExistingOutput)
{
    maak("a.srt", goedSRT);
    maak("a.vtt", "old");
    maak("b.srt", goedSRT);
#ifdef _WIN32
    // A folder stands at the name instead of a link (draaiHulp::geenLinks).
    fs::create_directory(map / "b.vtt");
#else
    fs::create_symlink("nergens", map / "b.vtt");
#endif
    maak("c.srt", goedSRT);
    maak("d.srt", goedSRT);
    maak("uit/d.vtt", "old too");

    Uitkomst u = draai({ "--to", "vtt", "--no-clobber", "a.srt", "b.srt", "c.srt" });
    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(u.fout,
        pad("a.srt") + ": skipped: the output exists\n" + pad("b.srt")
            + ": skipped: the output exists\n");
    EXPECT_EQ(u.uit, "1 converted, 0 failed, 2 skipped, 0 without cues\n");
    EXPECT_EQ(lees("a.vtt"), "old");
#ifdef _WIN32
    EXPECT_TRUE(fs::is_directory(map / "b.vtt"));
#else
    EXPECT_TRUE(fs::is_symlink(map / "b.vtt"));
    EXPECT_FALSE(bestaat("nergens"));
#endif
    EXPECT_THAT(lees("c.vtt"), StartsWith(bom + "WEBVTT"));

    u = draai({ "--to", "vtt", "--no-clobber", "--output-dir", "uit", "c.srt", "d.srt" });
    EXPECT_EQ(u.fout, pad("d.srt") + ": skipped: the output exists\n");
    EXPECT_EQ(lees("uit/d.vtt"), "old too");
    EXPECT_EQ(lees("uit/c.vtt"), lees("c.vtt"));

    // Without it the outputs are replaced, as always.
    u = draai({ "--to", "vtt", "a.srt" });
    EXPECT_EQ(lees("a.vtt"), lees("c.vtt"));
}

// --no-bom leaves out the byte-order mark and nothing else, in both directions; a file
// without cues then gives an empty SubRip output.
TEST_F(LumaroConvert, NoBomLeavesOnlyTheMarkOut)
{
    maak("a.srt", goedSRT);
    maak("b.vtt", "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nHi\n");
    maak("leeg.vtt", "no cues here\n");
    for (const auto &[naar, invoer, uitvoer] :
        { std::tuple { "vtt", "a.srt", "a.vtt" }, std::tuple { "srt", "b.vtt", "b.srt" } }) {
        EXPECT_EQ(draai({ "--to", naar, invoer }).status, 0);
        const std::string metBom = lees(uitvoer);
        EXPECT_EQ(draai({ "--to", naar, "--no-bom", invoer }).status, 0);
        ASSERT_THAT(metBom, StartsWith(bom));
        EXPECT_EQ(lees(uitvoer), metBom.substr(3)) << invoer;
    }
    const Uitkomst u = draai({ "--to", "srt", "--no-bom", "leeg.vtt" });
    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(lees("leeg.srt"), "");
}

// Each --keep option reaches the conversion and turns off its part of tidying alone.
TEST_F(LumaroConvert, KeepOptionsTurnOffTheirPartOfTidying)
{
    maak("a.srt",
        "1\n00:00:01,000 --> 00:00:04,000\n[door slams]\nWho is there?\n\n"
        "2\n00:00:03,000 --> 00:00:05,000\nMe.\n");
    const struct {
        const char *optie;
        const char *tekst;
    } gevallen[] = {
        { "--keep-annotations", "00:00:03.500\r\n[door slams] Who is there?\r\n" },
        { "--keep-lines", "00:00:03.500\r\nWho is there?\r\n" },
        { "--keep-times", "00:00:01.000 --> 00:00:04.000\r\nWho is there?\r\n" },
    };
    for (const auto &geval : gevallen) {
        EXPECT_EQ(draai({ "--to", "vtt", geval.optie, "a.srt" }).status, 0);
        EXPECT_THAT(lees("a.vtt"), HasSubstr(geval.tekst)) << geval.optie;
    }
}

TEST_F(LumaroConvert, HelpAndVersionGoToStdout)
{
    Uitkomst u = draai({ "--help" });
    EXPECT_EQ(u.status, 0);
    EXPECT_THAT(u.uit, StartsWith("Usage: lumaro-convert --to vtt|srt [OPTION]... [--] PATH...\n"));
    for (const char *optie : { "--output-dir DIR", "--no-clobber", "--no-bom", "--keep-annotations",
             "--keep-lines", "--keep-times", "--skip-bad-cues" })
        EXPECT_THAT(u.uit, HasSubstr("\n  " + std::string(optie))) << optie;
    EXPECT_THAT(u.fout, IsEmpty());

    // Help is help wherever it stands; nothing is converted.
    maak("a.srt", goedSRT);
    u = draai({ "--to", "vtt", "a.srt", "--help" });
    EXPECT_EQ(u.status, 0);
    EXPECT_FALSE(bestaat("a.vtt"));

    u = draai({ "--version" });
    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(u.uit, std::string("lumaro-convert ") + LUMARO_VERSION + "\n");
}

#ifdef _WIN32
constexpr const char *geenTerminal = "the progress line is tested on a POSIX pseudo-terminal";
#else
// Runs the converter with stdout and stderr on a terminal; returns all it wrote there.
std::string draaiOpTerminal(
    const fs::path &map, std::vector<std::string> args, int &status, unsigned short kolommen = 200)
{
    std::vector<char *> argv = argumentLijst(args);
    winsize grootte {};
    grootte.ws_row = 24;
    grootte.ws_col = kolommen;
    int meester = -1;
    const pid_t kind = forkpty(&meester, nullptr, nullptr, &grootte);
    if (kind == 0) {
        if (chdir(map.c_str()) != 0)
            _exit(127);
        execv(LUMARO_CONVERT, argv.data());
        _exit(127);
    }
    std::string alles;
    if (kind < 0)
        return alles;
    char blok[4096];
    for (;;) {
        const ssize_t n = read(meester, blok, sizeof blok);
        if (n > 0)
            alles.append(blok, static_cast<size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break; // EIO once the child has closed its side
    }
    close(meester);
    int ws = 0;
    status = waitpid(kind, &ws, 0) == kind && WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    return alles;
}
#endif

TEST_F(LumaroConvert, ProgressLineOnlyOnATerminal)
{
#ifdef _WIN32
    GTEST_SKIP() << geenTerminal;
#else
    maak("a.srt", goedSRT);
    maak("b.srt", slechtSRT);
    maak("c.srt", goedSRT);

    int status = -1;
    // One job, so that the order of the progress updates is fixed.
    const std::string scherm = draaiOpTerminal(map, { "--jobs", "1", "--to", "vtt", "." }, status);
    EXPECT_EQ(status, 1);
    EXPECT_THAT(scherm, HasSubstr("\r\x1b[K0/3 " + pad("a.srt")));
    EXPECT_THAT(scherm, HasSubstr("\r\x1b[K2/3 " + pad("c.srt")));
    // The error stands on a line of its own, not after the progress text.
    EXPECT_THAT(scherm, HasSubstr("\r\x1b[K" + pad("b.srt") + ":2: " + slechtMelding + "\r\n"));
    // The line is wiped before the summary.
    EXPECT_THAT(scherm,
        ::testing::EndsWith("\r\x1b[K2 converted, 1 failed, 0 skipped, 0 without cues\r\n"));

    const std::string stil
        = draaiOpTerminal(map, { "--quiet", "--to", "vtt", "a.srt", "c.srt" }, status);
    EXPECT_EQ(status, 0);
    EXPECT_THAT(stil, IsEmpty());
#endif
}

TEST_F(LumaroConvert, ProgressLineFitsTheTerminal)
{
#ifdef _WIN32
    GTEST_SKIP() << geenTerminal;
#else
    const std::string lang(190, 'n');
    maak(lang + ".srt", goedSRT);
    int status = -1;
    const std::string scherm = draaiOpTerminal(map, { "--to", "vtt", "." }, status);
    EXPECT_EQ(status, 0);
    const size_t begin = scherm.find("0/1 ");
    ASSERT_NE(begin, std::string::npos);
    const std::string regel = scherm.substr(begin, scherm.find('\r', begin) - begin);
    // 200 columns: the counter (4) and the path cut at its start to the ellipsis and the last
    // 194 characters, one column left free so that the line never wraps.
    EXPECT_EQ(regel, "0/1 \xE2\x80\xA6" + lang + ".srt");
#endif
}

// The progress line is cut to the terminal by columns: a CJK character takes two, so a name
// of them is cut at half as many characters, and never inside one. Escapes in the name
// reach the terminal escaped, here too.
TEST_F(LumaroConvert, ProgressLineCountsColumnsAndEscapes)
{
#ifdef _WIN32
    GTEST_SKIP() << geenTerminal;
#else
    std::string naam;
    for (int i = 0; i < 30; ++i)
        naam += "\xE6\x98\xA0"; // 映
    maak(naam + ".srt", goedSRT);
    maak("t\x1B]0;x\x07.srt", goedSRT);
    int status = -1;
    const std::string scherm
        = draaiOpTerminal(map, { "--jobs", "1", "--to", "vtt", "." }, status, 40);
    EXPECT_EQ(status, 0);
    // 40 columns: "1/2 " (4), the ellipsis (1), and 34 columns of the name's end: ".srt" and
    // 15 characters of two columns; one column stays free.
    std::string staart;
    for (int i = 0; i < 15; ++i)
        staart += "\xE6\x98\xA0";
    EXPECT_THAT(scherm, HasSubstr("\r\x1b[K1/2 \xE2\x80\xA6" + staart + ".srt\r"));
    EXPECT_THAT(scherm, HasSubstr("t\\e]0;x\\x07.srt\r"));
    EXPECT_EQ(scherm.find("\x1b]"), std::string::npos);
#endif
}

// A file without cues is converted to an empty output, and said so, also under --quiet;
// it counts apart from the converted ones and is no failure.
TEST_F(LumaroConvert, FileWithoutCuesIsReportedAndCounted)
{
    maak("a.srt", goedSRT);
    maak("leeg.srt", "just some text\n");

    Uitkomst u = draai({ "--to", "vtt", "." });
    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(u.fout, pad("leeg.srt") + ": no cues found; the output is empty\n");
    EXPECT_EQ(u.uit, "1 converted, 0 failed, 0 skipped, 1 without cues\n");
    EXPECT_EQ(lees("leeg.vtt"), bom + "WEBVTT\r\n\r\n");

    u = draai({ "--quiet", "--to", "vtt", "." });
    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(u.fout, pad("leeg.srt") + ": no cues found; the output is empty\n");
    EXPECT_THAT(u.uit, IsEmpty());
}

// A time stamp that does not convert names its line, as compilers and grep do.
TEST_F(LumaroConvert, FailedTimeNamesItsLine)
{
    maak("b.srt", "1\n00:00:01,000 --> 00:00:02,000\nfine\n\n2\n0:03,000 --> 00:00:04,000\nbad\n");
    const Uitkomst u = draai({ "--to", "vtt", "b.srt" });
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.fout, pad("b.srt") + ":6: " + slechtMelding + "\n");
}

// --skip-bad-cues leaves out a cue whose time does not read, names it by its line, and the
// file counts as converted; text that WebVTT players drop is named the same way.
TEST_F(LumaroConvert, SkipBadCuesNamesWhatWasLeftOut)
{
    maak("b.srt", "1\n00:00:01,000 --> 00:00:02,000\nfine\n\n2\n0:03,000 --> 00:00:04,000\nbad\n");
    Uitkomst u = draai({ "--to", "vtt", "--skip-bad-cues", "b.srt" });
    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(u.fout, pad("b.srt") + ":6: cue left out: " + slechtMelding + "\n");
    EXPECT_EQ(u.uit, "1 converted, 0 failed, 0 skipped, 0 without cues\n");
    EXPECT_EQ(lees("b.vtt"),
        bom + std::string("WEBVTT\r\n\r\n00:00:01.000 --> 00:00:02.000\r\nfine\r\n\r\n"));

    maak("c.vtt", "WEBVTT\n\n00:01.000 --> 00:02.000\nfine\nHe said --> go\ngone\n");
    u = draai({ "--to", "srt", "c.vtt" });
    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(u.fout,
        pad("c.vtt") + ":5: text left out: a line holding \"-->\" that is no timing line\n");
}

} // namespace
