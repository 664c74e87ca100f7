// Helpers that several core test files share: cue lists built by hand, and a temporary
// directory per test for the tests that go through real files.
#pragma once

#include "uLeesSRTVTTs.h"
#include "uTekst.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

namespace testHulp {

inline lumaro::TCue maakCue(
    int64_t st, int64_t et, std::u16string T, std::u16string sp = {}, int32_t id = 0)
{
    lumaro::TCue c;
    c.id = id;
    c.st = st;
    c.et = et;
    c.T = std::move(T);
    c.sp = std::move(sp);
    return c;
}

// Keeps the count in step with the list, as the readers leave it.
inline void vul(lumaro::TleesSRTs &lijst, std::vector<lumaro::TCue> cues)
{
    lijst.aantalCues = static_cast<int32_t>(cues.size());
    lijst.Cues = std::move(cues);
}

using Tijden = std::vector<std::pair<int64_t, int64_t>>;

// Only the valid cues count; what lies beyond aantalCues is left-over room.
inline Tijden tijdenVan(const lumaro::TleesSRTs &lijst)
{
    Tijden uit;
    for (int32_t i = 0; i < lijst.aantalCues; ++i)
        uit.emplace_back(lijst.Cues[size_t(i)].st, lijst.Cues[size_t(i)].et);
    return uit;
}

// A fresh directory per test, removed with everything in it afterwards. The prefix tells
// whose directory a left-over one was.
class TijdelijkeMap : public ::testing::Test {
protected:
    explicit TijdelijkeMap(std::string naamBegin)
        : voorvoegsel(std::move(naamBegin))
    { }

    void SetUp() override
    {
        std::random_device rd;
        map = std::filesystem::temp_directory_path()
            / (voorvoegsel + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(map);
    }

    void TearDown() override
    {
        std::error_code fout;
        std::filesystem::remove_all(map, fout);
    }

    std::filesystem::path schrijf(const std::string &naam, const std::string &bytes) const
    {
        const std::filesystem::path pad = map / naam;
        std::ofstream(pad, std::ios::binary) << bytes;
        return pad;
    }

    static std::string inhoud(const std::filesystem::path &pad)
    {
        std::ifstream in(pad, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The code under test takes file names as UTF-16.
    static std::u16string alsNaam(const std::filesystem::path &pad)
    {
        return lumaro::vanUtf8(pad.string());
    }

    std::filesystem::path map;

private:
    std::string voorvoegsel;
};

} // namespace testHulp
