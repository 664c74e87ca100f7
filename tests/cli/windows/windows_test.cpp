// What only Windows asks of the converter: a path beyond 260 characters, a name with
// letters outside ASCII (arguments in UTF-16), an output replaced whole, and two outputs
// whose names differ only in letter case, or in a folder's long and short name, which are
// one file there; and a read-only output.
#include "mapHulp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>

namespace fs = std::filesystem;

namespace {

constexpr char srt[] = "1\n00:00:01,000 --> 00:00:02,000\nHallo\n\n";

class Windows : public mapHulp::TijdelijkeMap {
protected:
    Windows()
        : TijdelijkeMap("lumaro-windows-")
    { }

    // Runs the converter (beside this program) with `argumenten` and returns its exit status.
    static DWORD draai(const std::vector<std::wstring> &argumenten)
    {
        std::wstring regel = L"\"" + fs::absolute(LUMARO_CONVERT).wstring() + L"\"";
        for (const std::wstring &a : argumenten)
            regel += L" \"" + a + L"\"";
        STARTUPINFOW start {};
        start.cb = sizeof start;
        PROCESS_INFORMATION proces {};
        if (!::CreateProcessW(nullptr, regel.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                &start, &proces))
            return DWORD(-1);
        ::WaitForSingleObject(proces.hProcess, INFINITE);
        DWORD status = DWORD(-1);
        ::GetExitCodeProcess(proces.hProcess, &status);
        ::CloseHandle(proces.hThread);
        ::CloseHandle(proces.hProcess);
        return status;
    }

    static std::string lees(const fs::path &pad) { return mapHulp::leesAlles(pad); }
};

TEST_F(Windows, NamesOutsideAscii)
{
    const fs::path anders = map / fs::path(u8"caf\u00E9 \u5B57.srt");
    mapHulp::schrijfAlles(anders, srt);
    EXPECT_EQ(draai({ L"--to", L"vtt", anders.wstring() }), 0u);
    EXPECT_TRUE(fs::exists(map / fs::path(u8"caf\u00E9 \u5B57.vtt")));
}

// A file named, and a folder searched, beyond 260 characters.
TEST_F(Windows, LongPaths)
{
    const fs::path lang = map / std::wstring(120, L'd') / std::wstring(120, L'e');
    mapHulp::schrijfAlles(lang / L"film.srt", srt);
    mapHulp::schrijfAlles(lang / L"in" / L"serie.srt", srt);
    ASSERT_GT((lang / L"film.srt").wstring().size(), size_t(MAX_PATH));
    EXPECT_EQ(draai({ L"--to", L"vtt", (lang / L"film.srt").wstring() }), 0u);
    EXPECT_TRUE(fs::exists(lang / L"film.vtt"));
    EXPECT_EQ(draai({ L"--to", L"vtt", (lang / L"in").wstring() }), 0u);
    EXPECT_TRUE(fs::exists(lang / L"in" / L"serie.vtt"));
}

// The old output is replaced whole, and no temporary file stays beside it.
TEST_F(Windows, AnOutputThatExistsIsReplacedWhole)
{
    schrijf("a.srt", srt);
    schrijf("a.vtt", "the old output, longer than the new one will be, by some margin");
    EXPECT_EQ(draai({ L"--to", L"vtt", (map / L"a.srt").wstring() }), 0u);
    EXPECT_EQ(lees(map / "a.vtt"),
        "\xEF\xBB\xBFWEBVTT\r\n\r\n00:00:01.000 --> 00:00:02.000\r\nHallo\r\n\r\n");
    EXPECT_TRUE(mapHulp::verborgen(map).empty());
}

// x/A.srt and y/a.srt into one output folder: one output; the later input is skipped.
TEST_F(Windows, NamesThatDifferOnlyInLetterCaseAreOneOutput)
{
    schrijf("x/A.srt", srt);
    schrijf("y/a.srt", "1\n00:00:03,000 --> 00:00:04,000\nLater\n\n");
    EXPECT_EQ(draai({ L"--to", L"vtt", L"--output-dir", (map / L"out").wstring(),
                  (map / L"x" / L"A.srt").wstring(), (map / L"y" / L"a.srt").wstring() }),
        0u);
    std::vector<std::string> namen;
    for (const auto &e : fs::directory_iterator(map / "out"))
        namen.push_back(e.path().filename().string());
    EXPECT_EQ(namen, std::vector<std::string> { "A.vtt" });
    EXPECT_NE(lees(map / "out" / "A.vtt").find("Hallo"), std::string::npos);
}

// A read-only output is refused, as a write into it would be, and stays as it was.
TEST_F(Windows, AReadOnlyOutputIsRefused)
{
    schrijf("a.srt", srt);
    schrijf("a.vtt", "kept");
    fs::permissions(map / "a.vtt",
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
        fs::perm_options::remove);
    EXPECT_EQ(draai({ L"--to", L"vtt", (map / L"a.srt").wstring() }), 1u);
    fs::permissions(map / "a.vtt", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(lees(map / "a.vtt"), "kept");
    EXPECT_TRUE(mapHulp::verborgen(map).empty());
}

// One folder by two spellings, its long name and its short (8.3) one: two inputs whose
// outputs are one file have one output; the later input in the list is skipped.
TEST_F(Windows, AFolderByItsShortNameIsTheSameFolder)
{
    const fs::path lang = map / L"lange mapnaam";
    mapHulp::schrijfAlles(lang / L"a.txt", srt);
    mapHulp::schrijfAlles(lang / L"a.srt", "1\n00:00:03,000 --> 00:00:04,000\nLater\n\n");
    std::wstring kort(MAX_PATH, L'\0');
    kort.resize(::GetShortPathNameW(lang.c_str(), kort.data(), MAX_PATH));
    if (kort.empty() || fs::path(kort).filename() == lang.filename())
        GTEST_SKIP() << "the volume gives no short names";
    EXPECT_EQ(draai({ L"--jobs", L"1", L"--to", L"vtt", (lang / L"a.txt").wstring(),
                  (fs::path(kort) / L"a.srt").wstring() }),
        0u);
    EXPECT_NE(lees(lang / "a.vtt").find("Hallo"), std::string::npos);
}

} // namespace
