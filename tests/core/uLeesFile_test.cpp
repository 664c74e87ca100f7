#include "uLeesFile.h"

#include "mapHulp.h"
#include "testHulp.h"
#include "uFouten.h"
#include "uStop.h"
#include "uTekst.h"
#include "uTijdelijk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utf8.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace lumaro;
namespace fs = std::filesystem;
using mapHulp::verborgen;
using testHulp::alsNaam;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {

class LeesFile : public mapHulp::TijdelijkeMap {
protected:
    LeesFile()
        : TijdelijkeMap("lumaro-leesfile-")
    { }

    // Runs `toets` in a child process as an ordinary user, whom permission bits bind: run as
    // root, the child becomes nobody (uid and gid 65534), to whom the folder and its files
    // are given, and makes sure that it cannot become root again. The checks of `toets`
    // report from the child; the test fails when any of them failed there.
    void alsGewoneGebruiker(const std::function<void()> &toets) const
    {
#ifdef _WIN32
        // Windows has no root to drop: the read-only attribute binds every user.
        toets();
#else
        constexpr uid_t nobody = 65534;
        if (::geteuid() == 0) {
            for (fs::path p = map.parent_path(); p != p.root_path(); p = p.parent_path())
                if ((fs::status(p).permissions() & fs::perms::others_exec) == fs::perms::none)
                    GTEST_SKIP() << p << " cannot be entered by uid " << nobody;
            ASSERT_EQ(::lchown(map.c_str(), nobody, nobody), 0);
            for (const auto &e : fs::recursive_directory_iterator(map))
                ASSERT_EQ(::lchown(e.path().c_str(), nobody, nobody), 0) << e.path();
        }
        std::fflush(stdout);
        const pid_t kind = ::fork();
        if (kind == 0) {
            if (::geteuid() == 0
                && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
                _exit(2);
            if (::geteuid() == 0 || ::setuid(0) == 0)
                _exit(3);
            try {
                toets();
            } catch (...) {
                _exit(4);
            }
            std::fflush(stdout);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(kind, &status, 0), kind);
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        const int uit = WEXITSTATUS(status);
        EXPECT_EQ(uit, 0) << (uit == 1 ? "a check failed in the child, as shown above"
                : uit == 4             ? "the child threw"
                                       : "the child could not drop root");
#endif
    }
};

// The message of a failed open or create: kind, the full path in double quotes, the reason.
std::string foutMelding(const char *soort, const fs::path &pad, int fout)
{
    std::string melding = soort;
    melding += " \"";
    melding += pad.string();
    melding += "\". ";
    melding += std::strerror(fout);
    return melding;
}

struct DecodeerRij {
    const char *naam;
    std::string bytes;
    TRegels regels;
};

void PrintTo(const DecodeerRij &rij, std::ostream *os)
{
    *os << rij.naam << " (" << rij.bytes.size() << " bytes, " << rij.regels.size() << " lines)";
}

std::string decodeerNaam(const ::testing::TestParamInfo<DecodeerRij> &info)
{
    return info.param.naam;
}

const std::string bom = "\xEF\xBB\xBF";

// clang-format off
const DecodeerRij decodeerRijen[] = {
    {"Empty", "", {}},
    {"OnlyBom", bom, {}},
    {"OneCrLf", "\r\n", {u""}},
    {"BomAndCrLf", bom + "\r\n", {u""}},
    {"CrLf", "a\r\nb\r\n", {u"a", u"b"}},
    {"NoEndOnTheLastLine", "a\r\nb", {u"a", u"b"}},
    {"OnlyLf", "a\nb\n", {u"a", u"b"}},
    {"OnlyCr", "a\rb\r", {u"a", u"b"}},
    {"LfCrIsTwoEnds", "a\n\rb", {u"a", u"", u"b"}},
    {"CrCrLf", "a\r\r\nb", {u"a", u"", u"b"}},
    {"OnlyLineEnds", "\n\r\n\r\r\n", {u"", u"", u"", u""}},
    {"LfCrAtTheEnd", "\n\r", {u"", u""}},
    {"BomIsSkipped", bom + "a", {u"a"}},
    // Only the first byte-order mark is taken off; a second one is a character (U+FEFF).
    {"SecondBomStays", bom + bom + "a", {u"\uFEFFa"}},
    {"BomAfterALineStays", "a\n" + bom + "b", {u"a", u"\uFEFFb"}},
    // Trimming removes code units up to U+0020, NUL and the other controls included.
    {"TrimsSpacesAndTabs", " \t a b \t ", {u"a b"}},
    {"TrimsControls", std::string("\x00\x01\x1F" "a\x1F\x00", 6), {u"a"}},
    {"LineOfBlanks", " \t \x0B\x0C", {u""}},
    {"ControlsInsideALineStay", std::string("a\x00\x07" "b", 4), {std::u16string(u"a\0\u0007b", 4)}},
    {"NoBreakSpaceStays", "\xC2\xA0" "a\xC2\xA0", {u"\u00A0a\u00A0"}},
    {"IdeographicSpaceStays", "\xE3\x80\x80" "a", {u"\u3000a"}},
    {"DelIsNoWhiteSpace", "\x7F" "a\x7F", {u"\x7F" "a\x7F"}},
    // Multi-byte forms, one per length, and the highest code point.
    {"TwoBytes", "caf\xC3\xA9", {u"caf\u00E9"}},
    {"ThreeBytes", "\xE5\xAD\x97\xE5\xB9\x95", {u"\u5B57\u5E55"}},
    {"FourBytes", "\xF0\x9F\x98\x80!", {u"\U0001F600!"}},
    {"HighestCodePoint", "\xF4\x8F\xBF\xBF", {u"\U0010FFFF"}},
    {"LastBeforeSurrogates", "\xED\x9F\xBF", {u"\uD7FF"}},
    {"FirstAfterSurrogates", "\xEE\x80\x80", {u"\uE000"}},
};
// clang-format on

class LeesFileDecoding : public LeesFile, public ::testing::WithParamInterface<DecodeerRij> { };

TEST_P(LeesFileDecoding, GivesTheLines)
{
    TLeesFile f;
    f.fileNaam = alsNaam(schrijf("in.srt", GetParam().bytes));
    f.leesBestand();
    EXPECT_EQ(f.deRegels, GetParam().regels);
    EXPECT_EQ(f.aantalRegels, static_cast<int32_t>(GetParam().regels.size()));
}

INSTANTIATE_TEST_SUITE_P(
    TLeesFile, LeesFileDecoding, ::testing::ValuesIn(decodeerRijen), decodeerNaam);

struct OngeldigRij {
    const char *naam;
    std::string bytes;
};

void PrintTo(const OngeldigRij &rij, std::ostream *os)
{
    *os << rij.naam;
}

std::string ongeldigNaam(const ::testing::TestParamInfo<OngeldigRij> &info)
{
    return info.param.naam;
}

// clang-format off
const OngeldigRij ongeldigRijen[] = {
    {"LoneE9", "caf\xE9"},
    {"LoneE9BeforeSpace", "caf\xE9 au lait"},
    {"LoneE9AsLine", "a\n\xE9\nb"},
    {"LoneContinuationByte", "\x80"},
    {"ContinuationByteAfterAscii", "ab\xBF"},
    {"MissingContinuationByte", "\xC3" "a"},
    {"LineEndInsideASequence", "\xC3\n\xA9"},
    {"CutOffAtTheEnd", "ok\xE2\x82"},
    {"CutOffFourBytes", "ok\xF0\x9F\x98"},
    {"OverlongSlash", "\xC0\xAF"},
    {"OverlongC1", "\xC1\xBF"},
    {"OverlongThreeBytes", "\xE0\x80\xAF"},
    {"OverlongFourBytes", "\xF0\x80\x80\xAF"},
    {"OverlongNul", "a\xC0\x80" "b"},
    {"HighSurrogate", "\xED\xA0\x80"},
    {"LowSurrogate", "\xED\xBF\xBF"},
    {"SurrogatePair", "\xED\xA0\xBD\xED\xB8\x80"},
    {"AboveHighestCodePoint", "\xF4\x90\x80\x80"},
    {"F5", "\xF5\x80\x80\x80"},
    {"FE", "\xFE"},
    {"FF", "\xFF"},
    {"ErrorAfterManyGoodLines", std::string(5000, '\n') + "goed\r\nfout\xE9\r\ngoed"},
};
// clang-format on

class LeesFileInvalid : public LeesFile, public ::testing::WithParamInterface<OngeldigRij> { };

TEST_P(LeesFileInvalid, ReadsNothingAndKeepsTheCount)
{
    TLeesFile f;
    f.fileNaam = alsNaam(schrijf("oud.srt", "een\ntwee\n"));
    f.leesBestand();
    ASSERT_EQ(f.aantalRegels, 2);

    const std::u16string nieuw = alsNaam(schrijf("nieuw.en.srt", GetParam().bytes));
    f.fileNaam = nieuw;
    // Read as UTF-8 only: detected, most of these would be read in some other encoding.
    f.codering = "utf-8";
    EXPECT_THAT([&] { f.leesBestand(); },
        ::testing::ThrowsMessage<EEncodingError>(::testing::StrEq(
            "No mapping for the Unicode character exists in the target multi-byte code page")));
    EXPECT_EQ(f.fileNaam, nieuw);
    EXPECT_EQ(f.deNaam, u"nieuw.en");
    EXPECT_THAT(f.deRegels, IsEmpty());
    EXPECT_EQ(f.aantalRegels, 2);
}

INSTANTIATE_TEST_SUITE_P(
    TLeesFile, LeesFileInvalid, ::testing::ValuesIn(ongeldigRijen), ongeldigNaam);

TEST_F(LeesFile, DeNaamIsTheFileNameWithoutItsLastExtension)
{
    fs::create_directories(map / "sub.dir");
    const struct {
        fs::path pad;
        std::u16string naam;
    } gevallen[] = {
        { map / "film.en.srt", u"film.en" },
        { map / "film", u"film" },
        { map / "sub.dir" / "zonder", u"zonder" },
        { map / ".srt", u"" },
#ifndef _WIN32
        // Windows takes both characters as ending a folder's name.
        { map / "a:b.srt", u"a:b" },
        { map / "a\\b.srt", u"a\\b" },
#endif
        { map / fs::path(u8"f\u00EFlm \u5B57.vtt"), u"f\u00EFlm \u5B57" },
    };
    for (const auto &geval : gevallen) {
        TLeesFile f;
        mapHulp::schrijfAlles(geval.pad, "x\n");
        f.fileNaam = alsNaam(geval.pad);
        f.leesBestand();
        EXPECT_EQ(f.deNaam, geval.naam) << geval.pad;
        EXPECT_THAT(f.deRegels, ElementsAre(u"x")) << geval.pad;
    }
}

// Directories, FIFOs and devices are no files to read: a FIFO without a writer would block the
// read, and /dev/zero would never end it.
TEST_F(LeesFile, MissingFileLeavesEverything)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no FIFOs and no /dev/zero";
#else
    fs::create_directories(map / "film.srt");
    ASSERT_EQ(::mkfifo((map / "fifo.srt").c_str(), 0600), 0) << std::strerror(errno);
    fs::create_symlink(map / "film.srt", map / "link.srt");
    for (const fs::path &pad : { map / "weg.srt", map / "film.srt", map / "geen" / "map.srt",
             map / "fifo.srt", map / "link.srt", fs::path("/dev/zero") }) {
        TLeesFile f;
        f.fileNaam = alsNaam(schrijf("oud.srt", "a\nb\n"));
        f.leesBestand();
        // Lines put in by hand: the count follows the list, not the last read.
        f.deRegels.push_back(u"c");
        f.fileNaam = alsNaam(pad);
        f.leesBestand();
        EXPECT_EQ(f.fileNaam, alsNaam(pad));
        EXPECT_EQ(f.deNaam, u"oud");
        EXPECT_THAT(f.deRegels, ElementsAre(u"a", u"b", u"c"));
        EXPECT_EQ(f.aantalRegels, 3);
    }
#endif
}

TEST_F(LeesFile, EmptyFileNaamReadsNothing)
{
    TLeesFile f;
    f.leesBestand();
    EXPECT_THAT(f.deRegels, IsEmpty());
    EXPECT_EQ(f.aantalRegels, 0);
    EXPECT_EQ(f.deNaam, u"");
}

TEST_F(LeesFile, UnreadableFileGivesCannotOpenFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no permission bits that make a file unreadable";
#else
    const fs::path oud = schrijf("oud.srt", "a\n");
    const fs::path pad = schrijf("dicht.srt", "b\n");
    fs::permissions(pad, fs::perms::none);
    alsGewoneGebruiker([&] {
        TLeesFile f;
        f.fileNaam = alsNaam(oud);
        f.leesBestand();
        f.fileNaam = alsNaam(pad);
        EXPECT_THAT([&] { f.leesBestand(); },
            ::testing::ThrowsMessage<EFOpenError>(
                ::testing::StrEq(foutMelding("Cannot open file", pad, EACCES))));
        EXPECT_EQ(f.deNaam, u"dicht");
        EXPECT_THAT(f.deRegels, IsEmpty());
        EXPECT_EQ(f.aantalRegels, 1);
    });
#endif
}

// A file that opens but cannot be read fails like one that cannot be opened; /proc/self/mem
// does that for root as well, as its first page is never mapped.
TEST_F(LeesFile, ReadErrorGivesCannotOpenFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no /proc (Wine shows the host's)";
#else
    if (!fs::is_regular_file("/proc/self/mem"))
        GTEST_SKIP() << "no /proc/self/mem on this system";
    TLeesFile f;
    f.fileNaam = alsNaam(schrijf("oud.srt", "a\n"));
    f.leesBestand();
    f.fileNaam = u"/proc/self/mem";
    EXPECT_THAT([&] { f.leesBestand(); },
        ::testing::ThrowsMessage<EFOpenError>(StartsWith("Cannot open file \"/proc/self/mem\". ")));
    EXPECT_EQ(f.deNaam, u"mem");
    EXPECT_THAT(f.deRegels, IsEmpty());
    EXPECT_EQ(f.aantalRegels, 1);
#endif
}

// A file too large for the line list (maxTekstBytes, 4 GiB less a byte, or more) is refused
// before any of it is read or any room is taken for it. The file is sparse: it has the size
// without taking the disk space.
TEST_F(LeesFile, FileTooLargeForTheListIsRefusedUnread)
{
    TLeesFile f;
    f.fileNaam = alsNaam(schrijf("oud.srt", "a\n"));
    f.leesBestand();
    const fs::path pad = map / "groot.srt";
    std::ofstream(pad, std::ios::binary).flush();
    std::error_code fout;
    fs::resize_file(pad, maxTekstBytes, fout);
    if (fout)
        GTEST_SKIP() << "this file system holds no file of 4 GiB: " << fout.message();
    f.fileNaam = alsNaam(pad);
    EXPECT_THAT([&] { f.leesBestand(); },
        ::testing::ThrowsMessage<EFOpenError>(
            ::testing::StrEq(foutMelding("Cannot open file", pad, EFBIG))));
    EXPECT_EQ(std::string(std::strerror(EFBIG)), "File too large");
    EXPECT_EQ(f.deNaam, u"groot");
    EXPECT_THAT(f.deRegels, IsEmpty());
    EXPECT_EQ(f.aantalRegels, 1);
}

// The line rules spelt out byte by byte, for the reader's cutting (eight bytes at a time, in
// place, block by block) to be held against: a line ends at CR LF, at LF or at CR, and a line
// end at the very end opens no further line; each line loses the bytes up to 0x20 at both
// ends, and one that held such bytes and nothing else is a blank line.
struct Snede {
    std::vector<std::string> regels;
    std::vector<size_t> witRegels;

    bool operator==(const Snede &) const = default;
};

void PrintTo(const Snede &s, std::ostream *os)
{
    *os << s.regels.size() << " lines, " << s.witRegels.size() << " blank";
    for (size_t i = 0; i < s.regels.size() && i < 8; ++i)
        *os << "\n  " << ::testing::PrintToString(s.regels[i].substr(0, 40));
}

Snede snijPerByte(std::string_view bytes)
{
    Snede snede;
    std::string regel;
    auto sluit = [&] {
        size_t begin = 0;
        size_t eind = regel.size();
        while (begin < eind && static_cast<unsigned char>(regel[begin]) <= 0x20)
            ++begin;
        while (eind > begin && static_cast<unsigned char>(regel[eind - 1]) <= 0x20)
            --eind;
        if (begin == eind && !regel.empty())
            snede.witRegels.push_back(snede.regels.size());
        snede.regels.push_back(regel.substr(begin, eind - begin));
        regel.clear();
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') {
            regel += bytes[i];
            continue;
        }
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        sluit();
    }
    if (!regel.empty())
        sluit();
    return snede;
}

// What the reader made of the file: its lines as they are held, and its blank lines.
Snede gelezen(const TLeesFile &f)
{
    Snede snede { {}, f.witRegels };
    for (size_t i = 0; i < f.deRegels.size(); ++i)
        snede.regels.emplace_back(f.deRegels.utf8(i));
    return snede;
}

// The file is read in blocks; a line end, a multi-byte character or a byte-order mark cut by
// a block edge must read as the byte-by-byte cut of the same bytes.
TEST_F(LeesFile, BlockBoundariesChangeNothing)
{
    const std::string stukken[]
        = { "\r\n", "\n\r", "\r", "\n", "\r\r\n", "\xC3\xA9", "\xF0\x9F\x98\x80", " \t", "\xE9" };
    constexpr size_t blok = size_t(1) << 16;
    for (const std::string &stuk : stukken) {
        for (size_t voor = blok - 4; voor <= blok + 1; ++voor) {
            for (const bool metBom : { false, true }) {
                std::string bytes = metBom ? bom : "";
                bytes += std::string(voor - bytes.size(), 'a') + stuk + "b\nc";
                const std::string_view tekst = std::string_view(bytes).substr(metBom ? 3 : 0);
                TLeesFile f;
                f.fileNaam = alsNaam(schrijf("blok.srt", bytes));
                f.codering = "utf-8";
                if (!utf8::is_valid(tekst.begin(), tekst.end())) {
                    EXPECT_THROW(f.leesBestand(), EEncodingError) << voor;
                    continue;
                }
                f.leesBestand();
                EXPECT_EQ(gelezen(f), snijPerByte(tekst))
                    << "piece of " << stuk.size() << " bytes at " << voor;
            }
        }
    }
}

// Random text, so that line ends and characters fall at every place of the eight-byte words;
// and back: the writer's blocks join into each line with CR LF after it.
TEST_F(LeesFile, LargeFilesReadAsCutByteByByte)
{
    const std::string stukken[] = { "a", "b c", "\r\n", "\n", "\r", "\n\r", "\xC3\xA9",
        "\xE5\xAD\x97", "\xF0\x9F\x98\x80", " ", "\t", "0123456789" };
    std::mt19937 gen(7);
    std::uniform_int_distribution<size_t> kies(0, std::size(stukken) - 1);
    for (int ronde = 0; ronde < 4; ++ronde) {
        std::string bytes = ronde % 2 ? bom : "";
        while (bytes.size() < 300000)
            bytes += stukken[kies(gen)];
        const Snede verwacht = snijPerByte(std::string_view(bytes).substr(ronde % 2 ? 3 : 0));
        TLeesFile f;
        f.fileNaam = alsNaam(schrijf("groot.srt", bytes));
        f.leesBestand();
        ASSERT_EQ(gelezen(f), verwacht) << "round " << ronde;
        std::string terug = bom;
        for (const std::string &regel : verwacht.regels)
            terug += regel + "\r\n";
        f.fileNaam = alsNaam(map / "terug.srt");
        f.schrijfBestand();
        EXPECT_TRUE(inhoud(map / "terug.srt") == terug) << "round " << ronde;
    }
}

TEST_F(LeesFile, LongLineWithoutEnd)
{
    std::string bytes(10 * 1024 * 1024, 'a');
    bytes += "\xC3\xA9";
    TLeesFile f;
    f.fileNaam = alsNaam(schrijf("lang.srt", bytes));
    f.leesBestand();
    ASSERT_EQ(f.aantalRegels, 1);
    EXPECT_EQ(f.deRegels[0].size(), 10u * 1024 * 1024 + 1);
    EXPECT_EQ(f.deRegels[0].back(), u'\u00E9');
}

// A line longer than the writer's blocks (64 KiB) ends with CR LF as every other one does.
TEST_F(LeesFile, WritesBomAndCrLfAfterEveryLine)
{
    const std::string lang(70000, 'x');
    TLeesFile f;
    f.deRegels = { u"1", u"", u"caf\u00E9 \U0001F600", std::u16string(u"a\0b", 3), u" rand ",
        vanUtf8(lang), u"na" };
    f.fileNaam = alsNaam(map / "uit.srt");
    f.schrijfBestand();
    EXPECT_TRUE(inhoud(map / "uit.srt")
        == bom + "1\r\n\r\ncaf\xC3\xA9 \xF0\x9F\x98\x80\r\n" + std::string("a\0b\r\n", 5)
            + " rand \r\n" + lang + "\r\nna\r\n");
}

TEST_F(LeesFile, EmptyListGivesOnlyTheBom)
{
    TLeesFile f;
    f.fileNaam = alsNaam(map / "leeg.srt");
    f.schrijfBestand();
    EXPECT_EQ(inhoud(map / "leeg.srt"), bom);
}

// The writer never produces ill-formed UTF-8, even from a text with a broken surrogate pair.
TEST_F(LeesFile, LoneSurrogateBecomesReplacementCharacter)
{
    TLeesFile f;
    f.deRegels = { u"a\xD83D",
        u"\xDE00"
        u"b" };
    f.fileNaam = alsNaam(map / "uit.srt");
    f.schrijfBestand();
    EXPECT_EQ(inhoud(map / "uit.srt"),
        bom
            + "a\xEF\xBF\xBD\r\n\xEF\xBF\xBD"
              "b\r\n");
}

TEST_F(LeesFile, ReplacesALongerFileWhole)
{
    const fs::path pad = schrijf("uit.vtt", std::string(4096, 'x'));
    TLeesFile f;
    f.deRegels = { u"WEBVTT" };
    f.fileNaam = alsNaam(pad);
    f.schrijfBestand();
    EXPECT_EQ(inhoud(pad), bom + "WEBVTT\r\n");
}

TEST_F(LeesFile, WritingChangesNothing)
{
    TLeesFile f;
    f.fileNaam = alsNaam(schrijf("in.srt", "a\nb"));
    f.leesBestand();
    f.deRegels.push_back(u"c");
    const std::u16string uit = alsNaam(map / "uit.srt");
    f.fileNaam = uit;
    f.schrijfBestand();
    EXPECT_EQ(f.fileNaam, uit);
    EXPECT_EQ(f.deNaam, u"in");
    EXPECT_THAT(f.deRegels, ElementsAre(u"a", u"b", u"c"));
    EXPECT_EQ(f.aantalRegels, 2);
    EXPECT_EQ(inhoud(map / "in.srt"), "a\nb");
}

TEST_F(LeesFile, WhatIsWrittenReadsBack)
{
    const TRegels regels
        = { u"1", u"00:00:01,000 --> 00:00:02,000", u"\u5B57\u5E55 \U0001F600", u"", u"caf\u00E9" };
    TLeesFile f;
    f.deRegels = regels;
    f.fileNaam = alsNaam(map / "rond.srt");
    f.schrijfBestand();
    TLeesFile g;
    g.fileNaam = f.fileNaam;
    g.leesBestand();
    EXPECT_EQ(g.deRegels, regels);
}

// Holds for root too: nobody can create a file where a directory stands.
TEST_F(LeesFile, FolderAsOutputGivesCannotCreateFile)
{
    fs::create_directories(map / "bezet.srt");
    TLeesFile f;
    f.deRegels = { u"a" };
    f.fileNaam = alsNaam(map / "bezet.srt");
    EXPECT_THAT([&] { f.schrijfBestand(); },
        ::testing::ThrowsMessage<EFCreateError>(
            ::testing::StrEq(foutMelding("Cannot create file", map / "bezet.srt", EISDIR))));
    EXPECT_TRUE(fs::is_directory(map / "bezet.srt"));
    EXPECT_THAT(f.deRegels, ElementsAre(u"a"));
    EXPECT_EQ(f.fileNaam, alsNaam(map / "bezet.srt"));
}

TEST_F(LeesFile, CreateErrorNamesTheFullPath)
{
    fs::create_directories(map / "sub");
    TLeesFile f;
    // ".." is resolved and a relative path is made absolute before it is shown.
    f.fileNaam
        = alsNaam(fs::proximate(map / "sub", fs::current_path()) / ".." / "geen" / "uit.srt");
    EXPECT_THAT([&] { f.schrijfBestand(); },
        ::testing::ThrowsMessage<EFCreateError>(
            ::testing::StrEq(foutMelding("Cannot create file", map / "geen" / "uit.srt", ENOENT))));
}

// The folder is the user's own, so that only the file's bits refuse the new output: the
// temporary file could be made and renamed over it.
TEST_F(LeesFile, ReadOnlyFileGivesCannotCreateFile)
{
    const fs::path pad = schrijf("vast.srt", "oud");
    fs::permissions(pad, fs::perms::owner_read);
    alsGewoneGebruiker([&] {
        TLeesFile f;
        f.deRegels = { u"nieuw" };
        f.fileNaam = alsNaam(pad);
        EXPECT_THAT([&] { f.schrijfBestand(); },
            ::testing::ThrowsMessage<EFCreateError>(
                ::testing::StrEq(foutMelding("Cannot create file", pad, EACCES))));
    });
    EXPECT_EQ(inhoud(pad), "oud");
    EXPECT_THAT(verborgen(map), IsEmpty());
}

// A link at the name is replaced by the new file; what it led to stays as it was, and a
// dangling link creates nothing where it points. A hard-linked file gets a new file of its
// own, so the other name keeps its bytes.
TEST_F(LeesFile, WritingReplacesTheNameNeverItsTarget)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic and hard links are POSIX cases here";
#else
    const fs::path doel = schrijf("doel.txt", "someone else's");
    fs::create_symlink(doel, map / "link.srt");
    fs::create_symlink(map / "nergens.srt", map / "los.srt");
    fs::create_hard_link(doel, map / "hard.srt");
    for (const char *naam : { "link.srt", "los.srt", "hard.srt" }) {
        SCOPED_TRACE(naam);
        TLeesFile f;
        f.deRegels = { u"nieuw" };
        f.fileNaam = alsNaam(map / naam);
        f.schrijfBestand();
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(map / naam)));
        EXPECT_EQ(inhoud(map / naam), bom + "nieuw\r\n");
        EXPECT_EQ(fs::hard_link_count(map / naam), 1u);
    }
    EXPECT_EQ(inhoud(doel), "someone else's");
    EXPECT_FALSE(fs::exists(fs::symlink_status(map / "nergens.srt")));
    EXPECT_THAT(verborgen(map), IsEmpty());
#endif
}

// A new file gets the bits of the file last read; a replaced one keeps its own. Neither lets
// group or others read it where they could not reach the input: in a folder closed to them
// those read bits go.
TEST_F(LeesFile, PermissionsOfANewAndAReplacedFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no permission bits";
#else
    fs::permissions(map, fs::perms(0755));
    const fs::path in = schrijf("in.srt", "a");
    fs::permissions(in, fs::perms(0644));
    const fs::path oud = schrijf("oud.vtt", "old");
    fs::permissions(oud, fs::perms(0604));
    TLeesFile f;
    f.fileNaam = alsNaam(in);
    f.leesBestand();
    EXPECT_EQ(f.deRechten, 0644u);
    f.fileNaam = alsNaam(map / "nieuw.vtt");
    f.schrijfBestand();
    f.fileNaam = alsNaam(oud);
    f.schrijfBestand();
    EXPECT_EQ(fs::status(map / "nieuw.vtt").permissions(), fs::perms(0644));
    EXPECT_EQ(fs::status(oud).permissions(), fs::perms(0604));
    EXPECT_EQ(inhoud(oud), bom + "a\r\n");

    // Behind a folder that only its owner may enter.
    fs::permissions(map, fs::perms(0700));
    f.fileNaam = alsNaam(in);
    f.leesBestand();
    f.fileNaam = alsNaam(map / "nieuw2.vtt");
    f.schrijfBestand();
    f.fileNaam = alsNaam(oud);
    f.schrijfBestand();
    EXPECT_EQ(fs::status(map / "nieuw2.vtt").permissions(), fs::perms(0600));
    EXPECT_EQ(fs::status(oud).permissions(), fs::perms(0600));
#endif
}

// A write that fails half-way (here at the file-size limit, in a child process) leaves the
// old file whole and no temporary file; the error names the output as before.
TEST_F(LeesFile, FailingHalfwayLeavesTheOldFileWhole)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no fork and no file-size limit";
#else
    const fs::path pad = schrijf("groot.vtt", "the old output");
    const pid_t kind = fork();
    if (kind == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit grens { 100000, 100000 };
        if (setrlimit(RLIMIT_FSIZE, &grens) != 0)
            _exit(2);
        TLeesFile f;
        for (int i = 0; i < 20000; ++i)
            f.deRegels.push_back(u"a line of some length, to pass the limit");
        f.fileNaam = alsNaam(pad);
        try {
            f.schrijfBestand();
        } catch (const EFCreateError &e) {
            _exit(std::string(e.what()) == foutMelding("Cannot create file", pad, EFBIG) ? 0 : 3);
        }
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(inhoud(pad), "the old output");
    EXPECT_THAT(verborgen(map), IsEmpty());
#endif
}

// A stop request as the window takes it, through the core's handler: the temporary file in
// progress goes and the process ends by the signal itself, SIGQUIT without a core dump even
// where dumps are allowed; a request ignored by whoever started the program stays ignored.
TEST_F(LeesFile, StopRequestRemovesTemporaryFilesAndEndsByTheSignal)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no fork and no signals";
#else
    for (const int signaal : { SIGTERM, SIGQUIT, SIGHUP }) {
        const fs::path half = schrijf(".uit.vtt.abcdefgh.lumaro-tmp", "half");
        const pid_t kind = fork();
        if (kind == 0) {
            rlimit kern {};
            getrlimit(RLIMIT_CORE, &kern);
            kern.rlim_cur = kern.rlim_max;
            setrlimit(RLIMIT_CORE, &kern);
            if (signaal == SIGHUP)
                std::signal(SIGHUP, SIG_IGN);
            vangStopVerzoeken();
            const int mapFd = open(map.c_str(), O_RDONLY | O_DIRECTORY);
            TTijdelijkeNaam gemeld(mapFd, half.filename().string());
            ::raise(signaal);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(kind, &status, 0), kind);
        if (signaal == SIGHUP) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            EXPECT_TRUE(fs::exists(half));
            fs::remove(half);
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signaal) << "status " << status;
            EXPECT_FALSE(WCOREDUMP(status)) << signaal;
            EXPECT_FALSE(fs::exists(half)) << signaal;
        }
    }
#endif
}

// What a signal handler calls removes the temporary files in progress; in a child process,
// because the registry keeps every name from then on.
TEST_F(LeesFile, SignalRemovesTemporaryFiles)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no fork and no signals";
#else
    const fs::path half = schrijf(".uit.vtt.abcdefgh.lumaro-tmp", "half");
    const fs::path ander = schrijf("ander.vtt", "stays");
    const pid_t kind = fork();
    if (kind == 0) {
        // By name in the open folder, as the files are written.
        const int mapFd = open(map.c_str(), O_RDONLY | O_DIRECTORY);
        TTijdelijkeNaam gemeld(mapFd, half.filename().string());
        {
            TTijdelijkeNaam weer(mapFd, ander.filename().string());
        }
        if (verwijderTijdelijkeBestanden() != 1)
            _exit(1);
        // From then on nothing is created that could outlive the process.
        TTijdelijkeNaam later(mapFd, half.filename().string() + "2");
        _exit(later.maak() == -1 && errno == ECANCELED ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_FALSE(fs::exists(half));
    EXPECT_FALSE(fs::exists(half.string() + "2"));
    EXPECT_EQ(inhoud(ander), "stays");
#endif
}

} // namespace
