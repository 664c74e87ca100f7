// Reading and converting generated subtitle files of different sizes. The time per cue of
// the large files must stay close to that of the small ones: every step is meant to be
// linear in the size of the file.
#include "uLeesSRTVTTs.h"

#include "defWaves.h"
#include "uTekst.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include <unistd.h>

namespace fs = std::filesystem;
using lumaro::TleesSRTs;

namespace {

enum class Soort { gewoon, leeg, lang };

const char *const woorden[]
    = { "the", "river", "was", "quiet", "when", "they", "came", "back", "from", "town,", "and",
          "nobody", "said", "a", "word.", "Where", "is", "it?", "Look!", "over", "there" };

// A text of at least `lengte` characters from the word list, the same for the same seed.
std::string tekstVan(uint32_t &zaad, size_t lengte)
{
    std::string tekst;
    while (tekst.size() < lengte) {
        zaad = zaad * 1664525u + 1013904223u;
        if (!tekst.empty())
            tekst += ' ';
        tekst += woorden[(zaad >> 16) % std::size(woorden)];
    }
    return tekst;
}

std::string utf8(const std::u16string &s)
{
    return lumaro::naarUtf8(s);
}

// A SubRip file of n cues. Ordinary cues hold one or two lines of some 30 characters; in the
// long kind every fifth cue is over 95 characters, so that it is split; the empty kind has
// no text at all under its timing lines.
std::string maakBestand(int64_t n, Soort soort)
{
    std::string uit = "\xEF\xBB\xBF";
    uint32_t zaad = 12345;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t st = i * 3000;
        uit += std::to_string(i + 1) + "\r\n";
        uit += utf8(lumaro::maakTijd(st)) + " --> " + utf8(lumaro::maakTijd(st + 2500)) + "\r\n";
        if (soort == Soort::lang && i % 5 == 0) {
            uit += tekstVan(zaad, 70) + "\r\n" + tekstVan(zaad, 60) + "\r\n";
        } else if (soort != Soort::leeg) {
            uit += tekstVan(zaad, 28) + "\r\n";
            if (i % 2)
                uit += tekstVan(zaad, 20) + "\r\n";
        }
        uit += "\r\n";
    }
    return uit;
}

// The generated files, made once per run and removed at its end.
class Bestanden {
public:
    Bestanden()
        : map(fs::temp_directory_path() / ("lumaro-bench-" + std::to_string(::getpid())))
    {
        fs::create_directories(map);
    }

    ~Bestanden()
    {
        std::error_code fout;
        fs::remove_all(map, fout);
    }

    Bestanden(const Bestanden &) = delete;
    Bestanden &operator=(const Bestanden &) = delete;

    // Path and size in bytes of the file of n cues of this kind.
    std::pair<fs::path, int64_t> bestand(int64_t n, Soort soort)
    {
        const auto sleutel = std::make_pair(n, soort);
        auto gevonden = gemaakt.find(sleutel);
        if (gevonden == gemaakt.end()) {
            const fs::path pad = map
                / ("cues-" + std::to_string(n) + "-" + std::to_string(static_cast<int>(soort))
                    + ".srt");
            const std::string bytes = maakBestand(n, soort);
            std::ofstream(pad, std::ios::binary) << bytes;
            gevonden = gemaakt.emplace(sleutel, std::make_pair(pad, int64_t(bytes.size()))).first;
        }
        return gevonden->second;
    }

    fs::path uitvoer() const { return map / "uit.vtt"; }

private:
    fs::path map;
    std::map<std::pair<int64_t, Soort>, std::pair<fs::path, int64_t>> gemaakt;
};

Bestanden &bestanden()
{
    static Bestanden b;
    return b;
}

void meldSnelheid(benchmark::State &state, int64_t bytes, int64_t cues)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["cues"] = double(cues);
    state.counters["per_cue"] = benchmark::Counter(
        double(cues), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void lezen(benchmark::State &state, Soort soort)
{
    const int64_t n = state.range(0);
    const auto [pad, bytes] = bestanden().bestand(n, soort);
    TleesSRTs srts;
    // One read before the timing: in a batch the cue list is reused, its memory already there.
    srts.fileNaam = lumaro::vanUtf8(pad.string());
    srts.leesBestand();
    for (auto _ : state) {
        srts.fileNaam = lumaro::vanUtf8(pad.string());
        srts.leesBestand();
        benchmark::DoNotOptimize(srts.aantalCues);
    }
    if (srts.aantalCues != n)
        state.SkipWithError("wrong number of cues read");
    meldSnelheid(state, bytes, n);
}

void BM_Lezen(benchmark::State &state)
{
    lezen(state, Soort::gewoon);
}

void BM_LezenLegeCues(benchmark::State &state)
{
    lezen(state, Soort::leeg);
}

// Read, reduce the markup, tidy, write WebVTT text and save: what the window does for one
// file.
void BM_Conversie(benchmark::State &state)
{
    const int64_t n = state.range(0);
    const auto [pad, bytes] = bestanden().bestand(n, Soort::lang);
    const std::u16string uit = lumaro::vanUtf8(bestanden().uitvoer().string());
    TleesSRTs srts;
    auto converteer = [&] {
        srts.fileNaam = lumaro::vanUtf8(pad.string());
        srts.leesBestand();
        srts.reduceerOpmaak(lumaro::TDoel::vtt);
        srts.maakMooi();
        srts.schrijfVTTResultaat();
        srts.fileNaam = uit;
        srts.schrijfBestand();
    };
    converteer();
    for (auto _ : state) {
        converteer();
        benchmark::DoNotOptimize(srts.aantalCues);
    }
    // A fifth of the cues split in two.
    if (srts.aantalCues != n + n / 5)
        state.SkipWithError("the long cues were not split");
    meldSnelheid(state, bytes, n);
}

} // namespace

// Processor time, not wall time: the figures should not depend on what else the machine runs.
BENCHMARK(BM_Lezen)->Arg(200000)->Arg(800000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LezenLegeCues)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Conversie)->Arg(200000)->Arg(800000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
