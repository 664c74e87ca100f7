// The batch plan that both programs use: which inputs are skipped, and why, for every way in
// which an output can be an input of the batch or an output written before it, also in a
// chosen output folder, and when existing outputs are kept; where each output goes; and the
// outcome of one input, from a plain conversion to running out of memory, with the choices
// of the output folder, keeping outputs and the byte-order mark.
#include "uBatch.h"

#include "mapHulp.h"
#include "testHulp.h"
#include "uPaden.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace lumaro;
using testHulp::alsNaam;
namespace fs = std::filesystem;
using ::testing::StartsWith;

namespace {

const std::string goedSRT = "1\n00:00:01,000 --> 00:00:02,000\nHello\n";

struct PlanGeval {
    const char *naam;
    TDoel doel;
    // Makes the links and other files in the folder; the inputs that do not exist then are
    // made as plain files.
    std::function<void(const fs::path &)> maak;
    std::vector<std::string> invoer;
    // The reason of each input, in list order, with "{name}" standing for the full path of
    // that name in the folder; empty: converted.
    std::vector<std::string> overslaan;
};

void PrintTo(const PlanGeval &g, std::ostream *os)
{
    *os << g.naam;
}

void schrijfIn(const fs::path &pad, const std::string &bytes)
{
    std::ofstream(pad, std::ios::binary) << bytes;
}

// A path with the system's own delimiter throughout, where the cases write "/".
std::u16string zoalsHier(std::u16string pad)
{
    return fs::path(pad).make_preferred().u16string();
}

void symlink(const fs::path &map, const char *doel, const char *naam)
{
    fs::create_symlink(doel, map / naam);
}

void hardlink(const fs::path &map, const char *doel, const char *naam)
{
    fs::create_hard_link(map / doel, map / naam);
}

const PlanGeval planGevallen[] = {
    { "Onafhankelijk", TDoel::vtt, nullptr, { "a.srt", "b.srt", "weg.srt" }, { "", "", "" } },
    { "UitvoerIsDeInvoerZelf", TDoel::vtt, nullptr, { "x.vtt" },
        { "the output would replace the input" } },
    { "InvoerIsEenLinkNaarZijnUitvoer", TDoel::vtt,
        [](const fs::path &m) {
            fs::remove(m / "echt.srt");
            symlink(m, "echt.vtt", "echt.srt");
        },
        { "echt.srt", "echt.vtt" },
        { "the output would replace the input", "the output would replace the input" } },
    { "UitvoerIsEenLatereInvoer", TDoel::vtt, nullptr, { "a.srt", "a.vtt" },
        { "the output would replace the listed input {a.vtt}",
            "the output would replace the input" } },
    { "UitvoerIsEenEerdereInvoer", TDoel::srt, nullptr, { "a.srt", "a.vtt" },
        { "the output would replace the input",
            "the output would replace the listed input {a.srt}" } },
    { "UitvoerIsSymbolischeLinkNaarInvoer", TDoel::vtt,
        [](const fs::path &m) { symlink(m, "b.srt", "a.vtt"); }, { "a.srt", "b.srt" },
        { "the output would replace the listed input {b.srt}, through a link", "" } },
    { "UitvoerIsHardeLinkNaarInvoer", TDoel::vtt,
        [](const fs::path &m) {
            schrijfIn(m / "b.srt", goedSRT);
            hardlink(m, "b.srt", "a.vtt");
        },
        { "a.srt", "b.srt" },
        { "the output would replace the listed input {b.srt}, through a link", "" } },
    // An output that meets several inputs names the earliest of them, whichever way it is
    // met first: by its own name (a.vtt) or through the file (b.srt, a hard link of a.vtt).
    { "UitvoerTreftEerstEenLatereInvoer", TDoel::vtt,
        [](const fs::path &m) {
            schrijfIn(m / "b.srt", goedSRT);
            hardlink(m, "b.srt", "a.vtt");
        },
        { "a.srt", "b.srt", "a.vtt" },
        { "the output would replace the listed input {b.srt}, through a link", "",
            "the output would replace the input" } },
    { "UitvoerTreftEerstDeEerdereInvoer", TDoel::vtt,
        [](const fs::path &m) {
            schrijfIn(m / "b.srt", goedSRT);
            hardlink(m, "b.srt", "a.vtt");
        },
        { "a.srt", "a.vtt", "b.srt" },
        { "the output would replace the listed input {a.vtt}", "the output would replace the input",
            "" } },
    // Writing x.srt would change what link.vtt reads.
    { "InvoerIsLinkNaarDeUitvoer", TDoel::srt,
        [](const fs::path &m) {
            schrijfIn(m / "x.srt", "an older output");
            symlink(m, "x.srt", "link.vtt");
        },
        { "link.vtt", "x.vtt" },
        { "", "the output would replace the listed input {link.vtt}, through a link" } },
    { "TweeInvoerenEenUitvoer", TDoel::vtt, nullptr, { "a.SRT", "a.srt" },
        { "", "the output would replace the output of {a.SRT}" } },
    { "UitvoerIsLinkNaarEerdereUitvoer", TDoel::vtt,
        [](const fs::path &m) {
            schrijfIn(m / "a.vtt", "old");
            symlink(m, "a.vtt", "b.vtt");
        },
        { "a.srt", "b.srt" },
        { "", "the output would replace the output of {a.srt}, through a link" } },
    // The earlier output does not exist yet: the link leads to its name.
    { "UitvoerIsLosseLinkNaarEerdereUitvoer", TDoel::vtt,
        [](const fs::path &m) { symlink(m, "a.vtt", "b.vtt"); }, { "a.srt", "b.srt" },
        { "", "the output would replace the output of {a.srt}, through a link" } },
    { "UitvoerIsHardeLinkNaarEerdereUitvoer", TDoel::vtt,
        [](const fs::path &m) {
            schrijfIn(m / "a.vtt", "old");
            hardlink(m, "a.vtt", "b.vtt");
        },
        { "a.srt", "b.srt" },
        { "", "the output would replace the output of {a.srt}, through a link" } },
    // One folder spelt two ways: the second input is the first one again.
    { "EenMapTweeSpellingen", TDoel::vtt,
        [](const fs::path &m) {
            fs::create_directory(m / "d");
            fs::create_directory_symlink("d", m / "e");
        },
        { "d/a.srt", "e/a.srt", "d/../d/a.srt" },
        { "", "the output would replace the output of {d/a.srt}",
            "the output would replace the output of {d/a.srt}" } },
};

// "{name}" in `tekst` becomes the full path of that name in `map`.
std::string vulIn(const fs::path &map, std::string tekst)
{
    for (size_t begin; (begin = tekst.find('{')) != std::string::npos;) {
        const size_t eind = tekst.find('}', begin);
        tekst.replace(begin, eind - begin + 1,
            (map / tekst.substr(begin + 1, eind - begin - 1)).make_preferred().string());
    }
    return tekst;
}

class Plan : public mapHulp::TijdelijkeMap, public ::testing::WithParamInterface<PlanGeval> {
protected:
    Plan()
        : TijdelijkeMap("lumaro-plan-")
    { }

    std::string vul(const std::string &tekst) const { return vulIn(map, tekst); }
};

TEST_P(Plan, SkipsWhatWouldReplaceAnInputOrAnEarlierOutput)
{
    const PlanGeval &g = GetParam();
    if (g.maak)
#ifdef _WIN32
        try {
            g.maak(map);
        } catch (const fs::filesystem_error &e) {
            GTEST_SKIP() << "symbolic links are made here only on POSIX systems: " << e.what();
        }
#else
        g.maak(map);
#endif
    for (const std::string &naam : g.invoer)
        if (naam != "weg.srt" && !fs::exists(fs::symlink_status(map / naam)))
            schrijf(naam, g.doel == TDoel::vtt ? goedSRT : "WEBVTT\n");
    std::vector<std::u16string> invoer;
    for (const std::string &naam : g.invoer)
        invoer.push_back(alsNaam(map / naam));

    const std::vector<TBatchStap> plan = maakPlan(invoer, TBatchKeuzes { g.doel });

    ASSERT_EQ(plan.size(), g.invoer.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        SCOPED_TRACE(g.invoer[i]);
        EXPECT_EQ(plan[i].invoer, invoer[i]);
        EXPECT_EQ(plan[i].uitvoer, uitvoerPad(invoer[i], g.doel));
        EXPECT_EQ(plan[i].overslaan, vul(g.overslaan[i]));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Plan, ::testing::ValuesIn(planGevallen),
    [](const auto &geval) { return std::string(geval.param.naam); });

TEST(UitvoerVan, BesideTheInputOrIntoTheOutputFolder)
{
    struct Geval {
        const char *invoer;
        const char *basis;
        const char *uitvoerMap;
        const char *uitvoer;
    };
    const Geval gevallen[] = {
        { "/f/a.srt", "", "", "/f/a.vtt" },
        { "/f/s/a.srt", "/f", "", "/f/s/a.vtt" },
        // A file named itself goes straight in, one found by a search with its sub-folders.
        { "/f/s/a.srt", "", "/uit", "/uit/a.vtt" },
        { "/f/a.srt", "/f", "/uit", "/uit/a.vtt" },
        { "/f/s/t/a.b.srt", "/f", "/uit", "/uit/s/t/a.b.vtt" },
        { "/f/s/a.srt", "/f/", "/uit/", "/uit/s/a.vtt" },
        // A folder that is not above the file, or only shares the beginning of its name.
        { "/g/s/a.srt", "/f", "/uit", "/uit/a.vtt" },
        { "/fg/s/a.srt", "/f", "/uit", "/uit/a.vtt" },
        { "/notes", "", "/uit", "/uit/notes.vtt" },
    };
    for (const Geval &g : gevallen) {
        SCOPED_TRACE(g.invoer);
        TBatchKeuzes keuzes(TDoel::vtt);
        keuzes.uitvoerMap = vanPad(g.uitvoerMap);
        EXPECT_EQ(zoalsHier(uitvoerVan(vanPad(g.invoer), vanPad(g.basis), keuzes)),
            zoalsHier(vanPad(g.uitvoer)));
    }
    TBatchKeuzes naarSrt(TDoel::srt);
    naarSrt.uitvoerMap = u"/uit";
    EXPECT_EQ(zoalsHier(uitvoerVan(u"/f/s/a.vtt", u"/f", naarSrt)), zoalsHier(u"/uit/s/a.srt"));
}

struct UitvoerMapGeval {
    const char *naam;
    std::function<void(const fs::path &)> maak;
    std::vector<std::string> invoer;
    // The folder whose search found each input; "" for an input named itself.
    std::vector<std::string> basis;
    // The output folder in the test's folder; "" for outputs beside their inputs.
    const char *uitvoerMap;
    bool nietVervangen;
    std::vector<std::string> uitvoer;
    std::vector<std::string> overslaan;
};

void PrintTo(const UitvoerMapGeval &g, std::ostream *os)
{
    *os << g.naam;
}

// Every guard holds in the output folder as beside the inputs: an output there that is an
// input of the batch, by its name or through a link, or the output of an earlier input; and
// with existing outputs kept, anything at an output's name skips its input.
const UitvoerMapGeval uitvoerMapGevallen[] = {
    { "SubmappenVanDeZoektocht", nullptr, { "films/a.srt", "films/s1/b.srt", "films/s1/d/c.srt" },
        { "films", "films", "films" }, "uit", false,
        { "uit/a.vtt", "uit/s1/b.vtt", "uit/s1/d/c.vtt" }, { "", "", "" } },
    { "ZelfdeNaamUitTweeMappen", nullptr, { "a/x.srt", "b/x.srt" }, { "", "" }, "uit", false,
        { "uit/x.vtt", "uit/x.vtt" }, { "", "the output would replace the output of {a/x.srt}" } },
    { "UitvoerInDeMapIsEenInvoer", nullptr, { "a/x.srt", "uit/x.vtt" }, { "", "" }, "uit", false,
        { "uit/x.vtt", "uit/x.vtt" },
        { "the output would replace the listed input {uit/x.vtt}",
            "the output would replace the input" } },
    { "UitvoerMapIsEenLinkNaarDeInvoer",
        [](const fs::path &m) {
            fs::create_directory(m / "a");
            fs::create_directory_symlink("a", m / "uit");
        },
        { "a/x.srt", "a/x.vtt" }, { "", "" }, "uit", false, { "uit/x.vtt", "uit/x.vtt" },
        // A folder is known by its device and inode, however it is spelt.
        { "the output would replace the listed input {a/x.vtt}",
            "the output would replace the input" } },
    { "UitvoerInDeMapIsHardeLinkNaarInvoer",
        [](const fs::path &m) {
            fs::create_directory(m / "uit");
            schrijfIn(m / "b.srt", goedSRT);
            fs::create_hard_link(m / "b.srt", m / "uit/a.vtt");
        },
        { "a.srt", "b.srt" }, { "", "" }, "uit", false, { "uit/a.vtt", "uit/b.vtt" },
        { "the output would replace the listed input {b.srt}, through a link", "" } },
    { "BestaandeUitvoerBlijft",
        [](const fs::path &m) {
            fs::create_directories(m / "uit/s");
            schrijfIn(m / "uit/s/a.vtt", "old");
        },
        { "f/s/a.srt", "f/s/b.srt" }, { "f", "f" }, "uit", true, { "uit/s/a.vtt", "uit/s/b.vtt" },
        { "the output exists", "" } },
    { "BestaandeLosseLinkBlijft",
        [](const fs::path &m) {
            fs::create_directory(m / "uit");
            symlink(m, "nergens", "uit/a.vtt");
        },
        { "a.srt" }, { "" }, "uit", true, { "uit/a.vtt" }, { "the output exists" } },
    // Outputs that replace nothing are written when outputs are kept, however many the batch
    // has; an output that is the input itself says so rather than that it exists.
    { "BehoudenZonderUitvoerMap", [](const fs::path &m) { schrijfIn(m / "a.vtt", "old"); },
        { "a.srt", "b.srt", "x.vtt" }, {}, "", true, { "a.vtt", "b.vtt", "x.vtt" },
        { "the output exists", "", "the output would replace the input" } },
};

class UitvoerMapPlan : public mapHulp::TijdelijkeMap,
                       public ::testing::WithParamInterface<UitvoerMapGeval> {
protected:
    UitvoerMapPlan()
        : TijdelijkeMap("lumaro-uitvoermap-")
    { }
};

TEST_P(UitvoerMapPlan, EveryGuardHoldsInTheOutputFolderToo)
{
    const UitvoerMapGeval &g = GetParam();
    if (g.maak)
#ifdef _WIN32
        try {
            g.maak(map);
        } catch (const fs::filesystem_error &e) {
            GTEST_SKIP() << "symbolic links are made here only on POSIX systems: " << e.what();
        }
#else
        g.maak(map);
#endif
    std::vector<std::u16string> invoer;
    std::vector<std::u16string> basis;
    for (const std::string &naam : g.invoer) {
        if (!fs::exists(fs::symlink_status(map / naam)))
            schrijf(naam, goedSRT);
        invoer.push_back(alsNaam(map / naam));
    }
    for (const std::string &naam : g.basis)
        basis.push_back(naam.empty() ? std::u16string() : alsNaam(map / naam));
    TBatchKeuzes keuzes(TDoel::vtt);
    keuzes.nietVervangen = g.nietVervangen;
    if (*g.uitvoerMap)
        keuzes.uitvoerMap = alsNaam(map / g.uitvoerMap);

    const std::vector<TBatchStap> plan = maakPlan(invoer, keuzes, basis);

    ASSERT_EQ(plan.size(), g.invoer.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        SCOPED_TRACE(g.invoer[i]);
        EXPECT_EQ(plan[i].uitvoer, alsNaam(map / g.uitvoer[i]));
        EXPECT_EQ(plan[i].overslaan, vulIn(map, g.overslaan[i]));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UitvoerMapPlan, ::testing::ValuesIn(uitvoerMapGevallen),
    [](const auto &geval) { return std::string(geval.param.naam); });

class Stap : public mapHulp::TijdelijkeMap {
protected:
    Stap()
        : TijdelijkeMap("lumaro-stap-")
    { }

    TResultaat voerUit(const std::string &naam, TDoel doel = TDoel::vtt)
    {
        const auto plan = maakPlan({ alsNaam(map / naam) }, TBatchKeuzes { doel });
        return voerStapUit(deSRTs, plan.front(), TBatchKeuzes { doel });
    }

    /// Plans and converts the inputs (names in the folder) with these choices.
    std::vector<TResultaat> voerUitMet(const std::vector<std::string> &namen,
        const TBatchKeuzes &keuzes, const std::vector<std::u16string> &basis = {})
    {
        std::vector<std::u16string> invoer;
        for (const std::string &naam : namen)
            invoer.push_back(alsNaam(map / naam));
        std::vector<TResultaat> uit;
        for (const TBatchStap &stap : maakPlan(invoer, keuzes, basis))
            uit.push_back(voerStapUit(deSRTs, stap, keuzes));
        return uit;
    }

    TleesSRTs deSRTs;
};

// The outputs in the chosen folder are those that would lie beside the inputs, byte for
// byte, in the sub-folders of the search, which are made as needed.
TEST_F(Stap, WritesIntoTheOutputFolderWithItsSubfolders)
{
    schrijf("films/a.srt", goedSRT);
    schrijf("films/s1/d/b.srt", "1\n00:00:03,000 --> 00:00:04,000\n[MUSIC] Bye\n");
    TBatchKeuzes keuzes(TDoel::vtt);
    keuzes.uitvoerMap = alsNaam(map / "uit/diep");
    const std::u16string films = alsNaam(map / "films");
    const auto uit = voerUitMet({ "films/a.srt", "films/s1/d/b.srt" }, keuzes, { films, films });
    for (const TResultaat &r : uit)
        EXPECT_EQ(r.uitkomst, TUitkomst::geconverteerd) << r.melding;
    const std::string a = inhoud(map / "uit/diep/a.vtt");
    const std::string b = inhoud(map / "uit/diep/s1/d/b.vtt");
    EXPECT_FALSE(fs::exists(map / "films/a.vtt"));
    voerUitMet({ "films/a.srt", "films/s1/d/b.srt" }, TBatchKeuzes(TDoel::vtt));
    EXPECT_EQ(a, inhoud(map / "films/a.vtt"));
    EXPECT_EQ(b, inhoud(map / "films/s1/d/b.vtt"));
    EXPECT_EQ(inhoud(map / "films/a.srt"), goedSRT);

    // A folder that cannot be made fails that file with the folder's name.
    schrijf("bestand", "");
    keuzes.uitvoerMap = alsNaam(map / "bestand/uit");
    const auto fout = voerUitMet({ "films/a.srt" }, keuzes);
    EXPECT_EQ(fout[0].uitkomst, TUitkomst::mislukt);
    EXPECT_EQ(fout[0].melding,
        "Cannot create folder \"" + (map / "bestand" / "uit").string() + "\". Not a directory");
}

// Below a searched folder, and below the output folder, every folder is entered without
// following a link: one put there after the plan (as another user can, in a folder of theirs)
// fails its file and moves no read or write elsewhere. A path part that is a plain file stays
// "not found", in the input's own path as in where a link at its name leads; a file named
// itself is reached through the links of its path, as named.
TEST_F(Stap, FoldersBelowTheNamedOneAreEnteredWithoutFollowingLinks)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links are made here only on POSIX systems (Wine makes none)";
#else
    schrijf("films/a.srt", goedSRT);
    schrijf("films/s1/b.srt", goedSRT);
    schrijf("films/f", "");
    fs::create_symlink("f/x.srt", map / "films/naar.srt");
    schrijf("elders/c.srt", goedSRT);
    fs::create_directory_symlink(map / "elders", map / "films/s2");
    const std::u16string films = alsNaam(map / "films");
    const TBatchKeuzes naast(TDoel::vtt);

    const auto gezocht = voerUitMet(
        { "films/s2/c.srt", "films/f/x.srt", "films/naar.srt" }, naast, { films, films, films });
    EXPECT_EQ(gezocht[0].uitkomst, TUitkomst::mislukt);
    EXPECT_EQ(gezocht[0].melding,
        "the folder \"" + (map / "films/s2").string() + "\" is a symbolic link");
    for (size_t i : { 1, 2 }) {
        EXPECT_EQ(gezocht[i].uitkomst, TUitkomst::nietGevonden) << i;
        EXPECT_EQ(gezocht[i].melding, "not found") << i;
    }
    EXPECT_FALSE(fs::exists(map / "elders/c.vtt"));

    EXPECT_EQ(voerUitMet({ "films/s2/c.srt" }, naast)[0].uitkomst, TUitkomst::geconverteerd);
    EXPECT_TRUE(fs::exists(map / "elders/c.vtt"));

    TBatchKeuzes keuzes(TDoel::vtt);
    keuzes.uitvoerMap = alsNaam(map / "uit");
    fs::create_directories(map / "uit");
    fs::create_directory_symlink(map / "elders", map / "uit/s1");
    const auto uit = voerUitMet({ "films/s1/b.srt", "films/a.srt" }, keuzes, { films, films });
    EXPECT_EQ(uit[0].uitkomst, TUitkomst::mislukt);
    EXPECT_EQ(uit[0].melding,
        "the output folder \"" + (map / "uit/s1").string() + "\" is a symbolic link");
    EXPECT_EQ(uit[1].uitkomst, TUitkomst::geconverteerd);
    EXPECT_FALSE(fs::exists(map / "elders/b.vtt"));
    EXPECT_TRUE(fs::exists(map / "uit/a.vtt"));
#endif
}

// Without the byte-order mark an output is the same bytes less the mark, in both formats and
// for a file without cues.
TEST_F(Stap, WithoutBomOnlyTheBomIsMissing)
{
    schrijf("a.srt", goedSRT);
    schrijf("b.vtt", "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nHi\n");
    schrijf("leeg.vtt", "no cues here\n");
    for (const TDoel doel : { TDoel::vtt, TDoel::srt }) {
        const std::string naam = doel == TDoel::vtt ? "a.srt" : "b.vtt";
        const std::string uitNaam = doel == TDoel::vtt ? "a.vtt" : "b.srt";
        voerUitMet({ naam }, TBatchKeuzes(doel));
        const std::string metBom = inhoud(map / uitNaam);
        TBatchKeuzes zonder(doel);
        zonder.metBom = false;
        EXPECT_EQ(voerUitMet({ naam }, zonder)[0].uitkomst, TUitkomst::geconverteerd);
        ASSERT_THAT(metBom, StartsWith("\xEF\xBB\xBF"));
        EXPECT_EQ(inhoud(map / uitNaam), metBom.substr(3));
    }
    TBatchKeuzes zonder(TDoel::srt);
    zonder.metBom = false;
    EXPECT_EQ(voerUitMet({ "leeg.vtt" }, zonder)[0].uitkomst, TUitkomst::geenCues);
    EXPECT_EQ(fs::file_size(map / "leeg.srt"), 0u);
}

// Each tidying choice turned off leaves its own part of a cue as the input had it, and only
// that part: the annotations, the cue's own lines (a "<br>" among them) or the times. The
// read's mark of a cue without text is no annotation of the input and never shows.
TEST_F(Stap, EachTidyingChoiceLeavesItsPartAsItWas)
{
    schrijf("a.srt",
        "1\n00:00:01,000 --> 00:00:04,000\n[door slams]\nWho is there?\n\n"
        "2\n00:00:03,000 --> 00:00:06,000\n- It is me, and this first line is long enough to "
        "be broken\n-  [whispers] Open the door<BR/>now , please\n\n"
        "3\n00:00:07,000 --> 00:00:08,000\n[phone rings]\n\n"
        "4\n00:00:09,000 --> 00:00:10,000\n\n");
    const std::string kop = "WEBVTT\r\n\r\n";
    const std::string een = "00:00:01.000 --> 00:00:03.500\r\n";
    const std::string twee = "00:00:03.500 --> 00:00:06.000\r\n";
    const std::string rest = "00:00:07.000 --> 00:00:08.000\r\n\r\n\r\n"
                             "00:00:09.000 --> 00:00:10.000\r\n\r\n\r\n";
    struct Geval {
        const char *naam;
        TMooiKeuzes mooi;
        std::string verwacht;
    };
    const Geval gevallen[] = {
        { "all on", {},
            kop + een + "Who is there?\r\n\r\n" + twee
                + "- It is me, and this first line is long enough\r\nto be broken - Open the "
                  "door now, please\r\n\r\n"
                + rest },
        { "annotations kept", { false, true, true },
            kop + een + "[door slams] Who is there?\r\n\r\n"
                + "00:00:03.500 --> 00:00:04.500\r\n- It is me, and this first\r\nline is "
                  "long enough to\r\n\r\n"
                + "00:00:04.500 --> 00:00:06.000\r\nbe broken - [whispers]\r\nOpen the door "
                  "now, please\r\n\r\n"
                + "00:00:07.000 --> 00:00:08.000\r\n[phone rings]\r\n\r\n"
                + "00:00:09.000 --> 00:00:10.000\r\n\r\n\r\n" },
        { "lines kept", { true, false, true },
            kop + een + "Who is there?\r\n\r\n" + twee
                + "- It is me, and this first line is long enough to be broken\r\n- Open the "
                  "door\r\nnow, please\r\n\r\n"
                + rest },
        { "times kept", { true, true, false },
            kop + "00:00:01.000 --> 00:00:04.000\r\nWho is there?\r\n\r\n"
                + "00:00:03.000 --> 00:00:06.000\r\n- It is me, and this first line is "
                  "long enough\r\nto be broken - Open the door now, please\r\n\r\n"
                + rest },
    };
    for (const Geval &geval : gevallen) {
        TBatchKeuzes keuzes(TDoel::vtt);
        keuzes.metBom = false;
        keuzes.mooi = geval.mooi;
        EXPECT_EQ(voerUitMet({ "a.srt" }, keuzes)[0].uitkomst, TUitkomst::geconverteerd);
        EXPECT_EQ(inhoud(map / "a.vtt"), geval.verwacht) << geval.naam;
    }
}

// An output kept is never replaced, also one that appears after the plan was made: the
// input is then skipped as the plan would have done, and nothing is left behind.
TEST_F(Stap, KeepsAnOutputThatAppearsAfterThePlan)
{
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links are made here only on POSIX systems (Wine makes none)";
#else
    schrijf("a.srt", goedSRT);
    TBatchKeuzes keuzes(TDoel::vtt);
    keuzes.nietVervangen = true;
    const std::vector<TBatchStap> plan = maakPlan({ alsNaam(map / "a.srt") }, keuzes);
    ASSERT_EQ(plan[0].overslaan, "");
    schrijf("a.vtt", "someone else's");
    const TResultaat r = voerStapUit(deSRTs, plan[0], keuzes);
    EXPECT_EQ(r.uitkomst, TUitkomst::overgeslagen);
    EXPECT_EQ(r.melding, "skipped: the output exists");
    EXPECT_EQ(inhoud(map / "a.vtt"), "someone else's");
    EXPECT_EQ(std::distance(fs::directory_iterator(map), fs::directory_iterator()), 2);

    fs::remove(map / "a.vtt");
    symlink(map, "nergens", "a.vtt");
    EXPECT_EQ(voerStapUit(deSRTs, plan[0], keuzes).uitkomst, TUitkomst::overgeslagen);
    EXPECT_TRUE(fs::is_symlink(map / "a.vtt"));
    EXPECT_FALSE(fs::exists(map / "nergens"));

    fs::remove(map / "a.vtt");
    EXPECT_EQ(voerStapUit(deSRTs, plan[0], keuzes).uitkomst, TUitkomst::geconverteerd);
    EXPECT_THAT(inhoud(map / "a.vtt"), StartsWith("\xEF\xBB\xBFWEBVTT"));
#endif
}

TEST_F(Stap, EveryOutcomeWithItsMessage)
{
    schrijf("goed.srt", goedSRT);
    EXPECT_EQ(voerUit("goed.srt").uitkomst, TUitkomst::geconverteerd);
    EXPECT_EQ(voerUit("goed.srt").melding, "");
    EXPECT_TRUE(fs::exists(map / "goed.vtt"));

    schrijf("zelf.vtt", "WEBVTT\n");
    const TResultaat zelf = voerUit("zelf.vtt");
    EXPECT_EQ(zelf.uitkomst, TUitkomst::overgeslagen);
    EXPECT_EQ(zelf.melding, "skipped: the output would replace the input");

    const TResultaat weg = voerUit("weg.srt");
    EXPECT_EQ(weg.uitkomst, TUitkomst::nietGevonden);
    EXPECT_EQ(weg.melding, "not found");

    schrijf("slecht.srt", "1\n0:01,000 --> 00:00:02,000\nbad\n");
    const TResultaat slecht = voerUit("slecht.srt");
    EXPECT_EQ(slecht.uitkomst, TUitkomst::mislukt);
    EXPECT_EQ(slecht.melding, "'0:' is not a valid integer value");
    EXPECT_FALSE(fs::exists(map / "slecht.vtt"));

    schrijf("bezet.srt", goedSRT);
    fs::create_directory(map / "bezet.vtt");
    const TResultaat bezet = voerUit("bezet.srt");
    EXPECT_EQ(bezet.uitkomst, TUitkomst::mislukt);
    EXPECT_THAT(bezet.melding, StartsWith("Cannot create file \"" + (map / "bezet.vtt").string()));
}

// A file without a cue is written all the same, and says so.
TEST_F(Stap, FileWithoutCuesIsWrittenAndReported)
{
    schrijf("leeg.srt", "no cues here\n");
    const TResultaat r = voerUit("leeg.srt");
    EXPECT_EQ(r.uitkomst, TUitkomst::geenCues);
    EXPECT_EQ(r.melding, "no cues found; the output is empty");
    EXPECT_EQ(inhoud(map / "leeg.vtt"), "\xEF\xBB\xBFWEBVTT\r\n\r\n");
}

// What stands at an input's name when its turn comes may no longer be a file: reading a pipe
// would wait for ever, so it is refused, and not as "not found".
TEST_F(Stap, InputThatIsNoLongerARegularFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no FIFOs";
#else
    ASSERT_EQ(mkfifo((map / "pijp.srt").c_str(), 0600), 0);
    fs::create_directory(map / "map.srt");
    for (const char *naam : { "pijp.srt", "map.srt" }) {
        SCOPED_TRACE(naam);
        const TResultaat r = voerUit(naam);
        EXPECT_EQ(r.uitkomst, TUitkomst::mislukt);
        EXPECT_EQ(r.melding, "not a regular file");
    }
#endif
}

// Memory that runs out for one file is that file's failure; the next file converts. A
// child process with limited address space shows it; the sanitizers reserve more address
// space than any such limit allows.
TEST_F(Stap, OutOfMemoryIsAFailureOfThatFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no fork and no address-space limit";
#else
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    std::string groot;
    for (int i = 0; i < 200000; ++i)
        groot += "1\n00:00:01,000 --> 00:00:02,000\n" + std::string(200, 'x') + "\n\n";
    schrijf("groot.srt", groot);
    schrijf("klein.srt", goedSRT);
    int pijp[2];
    ASSERT_EQ(pipe(pijp), 0);
    const pid_t kind = fork();
    if (kind == 0) {
        close(pijp[0]);
        // What the process uses now, and 32 MiB more: far below what the large file needs.
        rlimit grens {};
        std::string status;
        {
            std::ifstream in("/proc/self/statm");
            size_t paginas = 0;
            in >> paginas;
            grens.rlim_cur = grens.rlim_max
                = paginas * size_t(sysconf(_SC_PAGESIZE)) + (size_t(32) << 20);
        }
        if (setrlimit(RLIMIT_AS, &grens) != 0)
            _exit(2);
        const TResultaat groteUit = voerUit("groot.srt");
        const TResultaat kleineUit = voerUit("klein.srt");
        const std::string bericht
            = groteUit.melding + "|" + std::to_string(int(kleineUit.uitkomst));
        if (write(pijp[1], bericht.data(), bericht.size()) < 0)
            _exit(3);
        _exit(0);
    }
    close(pijp[1]);
    std::string bericht;
    char blok[256];
    for (ssize_t n; (n = read(pijp[0], blok, sizeof blok)) > 0;)
        bericht.append(blok, size_t(n));
    close(pijp[0]);
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(bericht, "out of memory|" + std::to_string(int(TUitkomst::geconverteerd)));
    EXPECT_FALSE(fs::exists(map / "groot.vtt"));
    EXPECT_TRUE(fs::exists(map / "klein.vtt"));
#endif
#endif
}

} // namespace
