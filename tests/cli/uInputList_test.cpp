// The input list that the window and the converter share: its order and its duplicates.
// ctest runs these in the C locale; the converter's tests below run it in the others.

#include "draaiHulp.h"
#include "uInputList.h"
#include "uPaden.h"
#include "uTonen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Paths in the order that the window and the converter have always given them in the C
// locales: the UTF-16 code units after simple case folding, so "_" comes before the letters,
// digits by their characters (10 before 9), a space before "." and ẞ with ß, ſ with s; a pair
// alike without letter case by its code units; characters outside the BMP by their first
// unit, then the bytes of invalid UTF-8 (held as U+DC80...), then U+E000.
const std::vector<std::string> cOrde = {
    "/m/ .srt", "/m/-.srt", "/m/1.srt", "/m/10.srt", "/m/9.srt", "/m/_.srt", "/m/a b.srt",
    "/m/A.srt", "/m/a.srt", "/m/a\x80.srt", "/m/B.srt", "/m/b.srt", "/m/f.srt", "/m/S.srt",
    "/m/s.srt",
    "/m/\xC5\xBF.srt", // ſ
    "/m/Z.srt", "/m/z.srt", "/m/~.srt",
    "/m/\xC3\x9F.srt", // ß
    "/m/\xE1\xBA\x9E.srt", // ẞ
    "/m/\xC3\x89.srt", // É
    "/m/\xC3\xA9.srt", // é
    "/m/\xCE\xA9.srt", // Ω
    "/m/\xCF\x89.srt", // ω
    "/m/\xE4\xB8\xAD.srt", // 中
    "/m/\xF0\x90\x90\x80.srt", // U+10400
    "/m/\xF0\x90\x90\xA8.srt", // U+10428, its lower case
    "/m/\xC3.srt", "/m/\xFF.srt",
    "/m/\xEE\x80\x80.srt", // U+E000
};

std::vector<std::u16string> alsPaden(const std::vector<std::string> &namen)
{
    std::vector<std::u16string> paden;
    for (const std::string &naam : namen)
        paden.push_back(lumaro::vanPad(naam));
    return paden;
}

#ifdef _WIN32
// Names alike without letter case are one file on Windows, whose first spelling the list
// keeps: the order is that of the keys, one path for each.
std::vector<std::u32string> sleutels(const std::vector<std::u16string> &paden)
{
    std::vector<std::u32string> uit;
    for (const std::u16string &pad : paden)
        if (uit.empty() || uit.back() != sorteerSleutel(pad))
            uit.push_back(sorteerSleutel(pad));
    return uit;
}
#endif

TEST(InputList, KeepsTheOrderOfTheCLocale)
{
    const std::vector<std::u16string> verwacht = alsPaden(cOrde);
    std::mt19937 kans(3);
    for (int ronde = 0; ronde < 4; ++ronde) {
        std::vector<std::u16string> geschud = verwacht;
        std::shuffle(geschud.begin(), geschud.end(), kans);
        TInputList eenVoorEen;
        int nieuw = 0;
        for (const std::u16string &pad : geschud)
            nieuw += eenVoorEen.add(pad) ? 1 : 0;
        TInputList ineens;
        EXPECT_EQ(ineens.add(geschud), nieuw);
        EXPECT_EQ(ineens.paden(), eenVoorEen.paden());
#ifdef _WIN32
        EXPECT_EQ(sleutels(eenVoorEen.paden()), sleutels(verwacht));
#else
        EXPECT_EQ(nieuw, static_cast<int>(geschud.size()));
        EXPECT_EQ(eenVoorEen.paden(), verwacht);
#endif
    }
}

TEST(InputList, OrdersWithoutLetterCaseAndKeepsCaseVariants)
{
#ifdef _WIN32
    GTEST_SKIP() << "names that differ only in letter case are one file on Windows";
#endif
    TInputList lijst;
    for (const char *pad : { "/m/b.srt", "/m/A.srt", "/m/B.srt", "/m/c.srt", "/m/a.srt" })
        EXPECT_TRUE(lijst.add(lumaro::vanPad(pad))) << pad;
    EXPECT_FALSE(lijst.add(u"/m/b.srt"));

    EXPECT_EQ(
        lijst.paden(), alsPaden({ "/m/A.srt", "/m/a.srt", "/m/B.srt", "/m/b.srt", "/m/c.srt" }));
    EXPECT_EQ(lijst.count(), 5);
    EXPECT_EQ(lijst[0], u"/m/A.srt");
    lijst.clear();
    EXPECT_TRUE(lijst.isEmpty());
}

// The bulk add sorts once and merges; it must give the list that single adds give,
// duplicates and case variants included.
TEST(InputList, AddingManyAtOnceEqualsAddingOneByOne)
{
    // Letter-case pairs, an accented pair, punctuation, a space and an invalid byte.
    const std::vector<std::string> tekens
        = { "a", "A", "b", "B", ".", "1", "\xC3\xA9", "\xC3\x89", "/", " ", "\xFF" };
    std::mt19937 kans(7);
    std::vector<std::u16string> paden;
    for (int i = 0; i < 600; ++i) {
        std::string pad;
        for (int n = 1 + static_cast<int>(kans() % 4); n > 0; --n)
            pad += tekens[kans() % tekens.size()];
        paden.push_back(lumaro::vanPad(pad));
    }

    TInputList eenVoorEen;
    int nieuw = 0;
    for (const std::u16string &pad : paden)
        nieuw += eenVoorEen.add(pad) ? 1 : 0;

    TInputList ineens;
    int nieuwIneens = 0;
    for (size_t i = 0; i < 20; ++i)
        nieuwIneens += ineens.add(paden[i]) ? 1 : 0;
    nieuwIneens += ineens.add(std::vector<std::u16string>(paden.begin() + 20, paden.end()));

    EXPECT_EQ(ineens.paden(), eenVoorEen.paden());
    EXPECT_EQ(nieuwIneens, nieuw);
    for (int i = 1; i < ineens.count(); ++i)
        EXPECT_NE(ineens[i - 1], ineens[i]);
}

// The converter lists its inputs in that order in every C locale, however the variables
// name it: the messages of failed inputs come in the order of the list.
class InvoerOrde : public draaiHulp::ProgrammaMap,
                   public ::testing::WithParamInterface<std::pair<const char *, const char *>> {
protected:
    InvoerOrde()
        : ProgrammaMap("lumaro-orde-")
    { }

    void SetUp() override
    {
#ifdef _WIN32
        GTEST_SKIP() << "the locale variables (LC_ALL, LANG) are POSIX's, and so are names that "
                        "are no UTF-8";
#endif
        ProgrammaMap::SetUp();
        for (const char *variabele : variabelen)
            if (const char *waarde = std::getenv(variabele))
                bewaard.emplace_back(variabele, waarde);
    }

    void TearDown() override
    {
#ifndef _WIN32
        for (const char *variabele : variabelen)
            unsetenv(variabele);
        for (const auto &[variabele, waarde] : bewaard)
            setenv(variabele.c_str(), waarde.c_str(), 1);
#endif
        ProgrammaMap::TearDown();
    }

    static constexpr const char *variabelen[] = { "LC_ALL", "LC_COLLATE", "LANG" };
    std::vector<std::pair<std::string, std::string>> bewaard;
};

TEST_P(InvoerOrde, TheConverterKeepsTheOrderOfTheCLocale)
{
#ifndef _WIN32
    std::vector<std::string> verwacht;
    for (const std::string &pad : cOrde) {
        const std::string naam = pad.substr(3);
        maak(naam, "1\n0:01,000 --> 00:00:02,000\nbad\n");
        verwacht.push_back(lumaro::toonbaar(this->pad(naam)));
    }
    for (const char *variabele : variabelen)
        unsetenv(variabele);
    setenv(GetParam().first, GetParam().second, 1);

    const draaiHulp::Uitkomst u = draai({ "--to", "vtt", "." });

    std::vector<std::string> gemeld;
    for (const std::string &regel : draaiHulp::regels(u.fout))
        gemeld.push_back(regel.substr(0, regel.find(".srt:") + 4));
    EXPECT_EQ(gemeld, verwacht);
#endif
}

// In another locale the C library's collation orders the paths in lower case: glibc weighs
// blanks and punctuation only where the letters are alike, and of a.srt and A.srt, which it
// puts lower case first, the code units put A.srt first. The locale is made for the test.
class AndereLocale : public InvoerOrde { };

TEST_F(AndereLocale, TheCLibraryOrdersWithoutLetterCase)
{
#ifndef _WIN32
    const fs::path locales = map.string() + ".locales";
    if (::access("/usr/share/i18n/locales/en_US", R_OK) != 0)
        GTEST_SKIP() << "no locale sources (Debian package locales)";
    fs::create_directories(locales);
    const std::string localedef = "localedef -i en_US -f UTF-8 '"
        + (locales / "en_US.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(localedef.c_str()) != 0) {
        fs::remove_all(locales);
        GTEST_SKIP() << "localedef could not make en_US.UTF-8";
    }
    const std::vector<std::string> namen
        = { "10", "9", "a b", "ab", "a-c", "A", "a", "B", "e", "\xC3\x89", "f", "_x", "z" };
    std::vector<std::string> verwacht;
    for (const std::string &naam : namen) {
        maak(naam + ".srt", "1\n0:01,000 --> 00:00:02,000\nbad\n");
        verwacht.push_back(pad(naam + ".srt"));
    }
    for (const char *variabele : variabelen)
        unsetenv(variabele);
    setenv("LOCPATH", locales.c_str(), 1);
    setenv("LC_ALL", "en_US.UTF-8", 1);

    const draaiHulp::Uitkomst u = draai({ "--to", "vtt", "." });
    unsetenv("LOCPATH");
    fs::remove_all(locales);

    // Only the messages of the files: under LeakSanitizer the C library's newlocale is seen
    // to keep its copy of LOCPATH, which no program could free.
    std::vector<std::string> gemeld;
    for (const std::string &regel : draaiHulp::regels(u.fout))
        if (regel.find(".srt:") != std::string::npos)
            gemeld.push_back(regel.substr(0, regel.find(".srt:") + 4));
    EXPECT_EQ(gemeld, verwacht);
#endif
}

INSTANTIATE_TEST_SUITE_P(Locales, InvoerOrde,
    ::testing::Values(std::pair { "LC_ALL", "C" }, std::pair { "LC_ALL", "POSIX" },
        std::pair { "LC_ALL", "C.UTF-8" }, std::pair { "LANG", "C.utf8" }),
    [](const auto &geval) {
        std::string naam = std::string(geval.param.first) + "_" + geval.param.second;
        std::replace_if(
            naam.begin(), naam.end(),
            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return naam;
    });

} // namespace
