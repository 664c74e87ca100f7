// The temporary folder of the GoogleTest tests that go through real files, and whole files
// read and written.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace mapHulp {

inline std::string leesAlles(const std::filesystem::path &pad)
{
    std::ifstream in(pad, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The hidden files in a folder: a temporary file left behind would be one.
inline std::vector<std::string> verborgen(const std::filesystem::path &map)
{
    std::vector<std::string> namen;
    for (const auto &e : std::filesystem::directory_iterator(map))
        if (e.path().filename().string().front() == '.')
            namen.push_back(e.path().filename().string());
    return namen;
}

inline void schrijfAlles(const std::filesystem::path &pad, const std::string &bytes)
{
    std::filesystem::create_directories(pad.parent_path());
    std::ofstream(pad, std::ios::binary) << bytes;
}

// A fresh folder per test, removed with everything in it afterwards. The prefix tells whose
// folder a left-over one was.
class TijdelijkeMap : public ::testing::Test {
protected:
    explicit TijdelijkeMap(std::string naamBegin)
        : voorvoegsel(std::move(naamBegin))
    { }

    void SetUp() override
    {
        std::string sjabloon
            = (std::filesystem::temp_directory_path() / (voorvoegsel + "XXXXXX")).string();
#ifdef _WIN32
        // No mkdtemp: a random name, taken only when the folder did not exist.
        std::random_device kans;
        do
            sjabloon.replace(sjabloon.size() - 6, 6, std::to_string(100000 + kans() % 900000));
        while (!std::filesystem::create_directory(sjabloon));
#else
        ASSERT_NE(mkdtemp(sjabloon.data()), nullptr);
#endif
        // Canonical, because the programs show absolute paths with links resolved, and a
        // temporary folder may lie behind a link.
        map = std::filesystem::canonical(sjabloon);
    }

    // A test that skips before its folder exists has none to remove.
    void TearDown() override
    {
        std::error_code fout;
        if (!map.empty())
            std::filesystem::remove_all(map, fout);
    }

    // `naam` is relative to the folder; missing sub-folders are created.
    std::filesystem::path schrijf(const std::string &naam, const std::string &bytes) const
    {
        const std::filesystem::path pad = map / naam;
        schrijfAlles(pad, bytes);
        return pad;
    }

    static std::string inhoud(const std::filesystem::path &pad)
    {
        return leesAlles(pad);
    }

    std::filesystem::path map;

private:
    std::string voorvoegsel;
};

} // namespace mapHulp
