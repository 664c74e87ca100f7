// The fixtures must survive a user converting their folder, or any folder above it, with the
// window or lumaro-convert: a folder search in either direction writes each found *.srt or
// *.vtt file's output beside it with the other extension, so no fixture may bear the name of
// another one's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string kleineLetters(std::string tekst)
{
    std::transform(tekst.begin(), tekst.end(), tekst.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tekst;
}

TEST(TestData, NoConversionOfAFixtureFolderReplacesAFixture)
{
    const fs::path testData = LUMARO_TESTDATA;
    ASSERT_TRUE(fs::is_directory(testData / "invoer"));
    ASSERT_TRUE(fs::is_directory(testData / "verwacht"));
    int gezien = 0;
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(testData)) {
        if (!e.is_regular_file())
            continue;
        const std::string extensie = kleineLetters(e.path().extension().string());
        if (extensie != ".srt" && extensie != ".vtt")
            continue;
        ++gezien;
        fs::path uitvoer = e.path();
        uitvoer.replace_extension(extensie == ".srt" ? ".vtt" : ".srt");
        EXPECT_FALSE(fs::exists(fs::symlink_status(uitvoer)))
            << e.path() << " converts to the fixture " << uitvoer;
    }
    EXPECT_GT(gezien, 0);
}

} // namespace
