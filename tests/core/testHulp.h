// Helpers that several core test files share: cue lists and line lists built by hand, and
// file names in the form the code under test takes them.
#pragma once

#include "uLeesSRTVTTs.h"
#include "uRegels.h"
#include "uTekst.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumaro {

// Found by argument lookup, so that EXPECT_EQ compares a line list with the lines written out.
inline bool operator==(const TRegels &regels, const std::vector<std::u16string> &verwacht)
{
    if (regels.size() != verwacht.size())
        return false;
    for (size_t i = 0; i < regels.size(); ++i)
        if (regels[i] != verwacht[i])
            return false;
    return true;
}

} // namespace lumaro

namespace testHulp {

inline lumaro::TRegels alsRegels(const std::vector<std::u16string> &regels)
{
    lumaro::TRegels uit;
    for (const auto &regel : regels)
        uit.push_back(regel);
    return uit;
}

// A copy with every non-overlapping `van` replaced, as the product does in place.
inline std::u16string replaceAll(
    std::u16string_view s, std::u16string_view van, std::u16string_view naar)
{
    std::u16string uit(s);
    lumaro::replaceAllIn(uit, van, naar);
    return uit;
}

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

// The code under test takes file names as UTF-16.
inline std::u16string alsNaam(const std::filesystem::path &pad)
{
#ifdef _WIN32
    // In the system's own form: UTF-16, with its own delimiter throughout.
    return std::filesystem::path(pad).make_preferred().u16string();
#else
    return lumaro::vanUtf8(pad.string());
#endif
}

} // namespace testHulp
