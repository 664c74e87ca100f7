// lumaro_gen: writes realistic subtitle files for the speed comparisons of bench/compare.sh.
//
//   lumaro_gen [--seed S] [--vtt] [--files N] [--cues N] [--dirs N] DIR
//       N files (default 1000) of N cues each (default 1500), spread over a few sub-folders
//       of DIR.
//   lumaro_gen [--seed S] [--vtt] --one N FILE
//       one file of N cues, such as a day-long caption log.
//
// The files look like what users convert: about 90 bytes a cue, one to three text lines,
// some non-ASCII letters, bracketed annotations, cues too long for one screen, overlapping
// and empty cues, CR LF and LF line ends, some with a byte-order mark. The same seed gives
// the same bytes on every machine: the generator has its own random numbers, because the
// distributions of the standard library differ between implementations.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// splitmix64: small, fast and identical everywhere.
class TZaad {
public:
    explicit TZaad(uint64_t begin)
        : toestand(begin)
    { }

    uint64_t volgende()
    {
        uint64_t z = (toestand += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // A whole number from van to tot, both included.
    int64_t tussen(int64_t van, int64_t tot)
    {
        return van + static_cast<int64_t>(volgende() % static_cast<uint64_t>(tot - van + 1));
    }

    // True with the given chance in thousandths.
    bool kans(int promille) { return static_cast<int>(volgende() % 1000) < promille; }

    template <typename T, size_t N> const T &kies(const T (&lijst)[N])
    {
        return lijst[volgende() % N];
    }

private:
    uint64_t toestand;
};

const char *const woorden[] = { "the", "a", "I", "you", "we", "they", "it", "is", "was", "not",
    "and", "but", "so", "if", "to", "of", "in", "on", "at", "for", "with", "from", "what", "where",
    "when", "why", "how", "this", "that", "there", "here", "now", "then", "know", "think", "want",
    "need", "go", "come", "back", "home", "tonight", "tomorrow", "never", "always", "just",
    "really", "maybe", "sorry", "please", "thanks", "look", "listen", "wait", "stop", "run", "door",
    "car", "river", "town", "money", "time", "father", "mother", "brother", "sister", "friend",
    "everyone", "nobody", "something", "nothing", "right", "wrong", "good", "bad", "little", "long",
    "old", "new", "again", "said", "told", "heard", "saw", "found", "lost", "called", "left",
    "took", "gave", "could", "would", "should", "have", "been", "do", "did", "does", "me", "him",
    "her", "us", "them", "my", "your", "our", "their", "about", "before", "after", "together" };

// Words with letters outside ASCII: accented Latin, German, Nordic, Greek and Cyrillic.
const char *const vreemdeWoorden[]
    = { "café", "déjà vu", "naïve", "señor", "mañana", "über", "Straße", "Zürich", "Malmö",
          "smørbrød", "Ærø", "façade", "jalapeño", "crème brûlée", "São Paulo", "Kraków", "Ελλάδα",
          "καλημέρα", "Привет", "спасибо", "résumé", "Ångström", "piñata", "fiancée" };

const char *const aantekeningen[] = { "[MUSIC]", "[door slams]", "[laughs]", "[sighs]",
    "[phone ringing]", "[applause]", "[thunder]", "[indistinct chatter]", "[gunshot]",
    "[footsteps approaching]", "[dog barking]", "[music playing]" };

const char *const sprekers[]
    = { "[JOHN]", "[MARY]", "[NARRATOR]", "[MAN]", "[WOMAN]", "[OFFICER]" };

const char *const leestekens[] = { ".", ".", ".", "?", "!", ",", "..." };

const char *const cueInstellingen[] = { " align:start", " position:10%", " line:0",
    " align:end size:50%", " line:85% align:center" };

struct TOpties {
    uint64_t zaad = 1;
    bool vtt = false;
    int64_t bestanden = 1000;
    int64_t cues = 1500;
    int64_t mappen = 4;
    int64_t eenBestand = 0; // cues of the single huge file; 0 for a batch
    std::string doel;
};

struct TBestandsSoort {
    bool crlf = true;
    bool bom = false;
    bool vttNummers = false; // WebVTT cue identifiers; SubRip always has its numbers
};

// A line of about `lengte` characters from the word list.
std::string maakRegel(TZaad &z, int64_t lengte, bool vreemd)
{
    std::string regel;
    const int64_t vreemdePlaats = vreemd ? z.tussen(0, 5) : -1;
    int64_t woord = 0;
    while (static_cast<int64_t>(regel.size()) < lengte) {
        if (!regel.empty())
            regel += ' ';
        if (woord++ == vreemdePlaats)
            regel += z.kies(vreemdeWoorden);
        else
            regel += z.kies(woorden);
    }
    if (vreemd && vreemdePlaats >= woord)
        regel += std::string(" ") + z.kies(vreemdeWoorden);
    // Sentences begin with a capital; the words are all ASCII at their first letter.
    if (regel[0] >= 'a' && regel[0] <= 'z')
        regel[0] = static_cast<char>(regel[0] - 'a' + 'A');
    regel += z.kies(leestekens);
    return regel;
}

// The text lines of one cue; none when the cue is empty.
std::vector<std::string> maakTekst(TZaad &z)
{
    std::vector<std::string> regels;
    if (z.kans(10))
        return regels;

    // Lines with non-ASCII letters are drawn per line, not per cue.
    const int vreemdPromille = 80;
    if (z.kans(60)) {
        // Longer than 95 characters: it has to be split.
        const int64_t aantal = z.tussen(2, 3);
        const int64_t totaal = z.tussen(100, 170);
        for (int64_t i = 0; i < aantal; ++i)
            regels.push_back(maakRegel(z, totaal / aantal, z.kans(vreemdPromille)));
    } else {
        const int64_t worp = z.tussen(0, 99);
        const int64_t aantal = worp < 45 ? 1 : worp < 92 ? 2 : 3;
        const bool dialoog = aantal == 2 && z.kans(150);
        for (int64_t i = 0; i < aantal; ++i) {
            std::string regel = maakRegel(z, z.tussen(12, 33), z.kans(vreemdPromille));
            if (dialoog)
                regel = "- " + regel;
            regels.push_back(std::move(regel));
        }
        if (z.kans(30))
            regels[0] = "<i>" + regels[0] + "</i>";
    }

    if (z.kans(80)) {
        const int64_t soort = z.tussen(0, 2);
        if (soort == 0)
            regels.insert(regels.begin(), z.kies(aantekeningen)); // a line of its own
        else if (soort == 1)
            regels[0] = std::string(z.kies(sprekers)) + ": " + regels[0];
        else
            regels.back() += std::string(" ") + z.kies(aantekeningen);
    }
    return regels;
}

void voegTijdToe(std::string &uit, int64_t ms, char scheiding)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld%c%03lld",
        static_cast<long long>(ms / 3600000), static_cast<long long>(ms / 60000 % 60),
        static_cast<long long>(ms / 1000 % 60), scheiding, static_cast<long long>(ms % 1000));
    uit += buffer;
}

// The whole text of one file of n cues.
std::string maakBestand(TZaad &z, int64_t n, bool vtt, const TBestandsSoort &soort)
{
    const std::string_view eol = soort.crlf ? "\r\n" : "\n";
    std::string uit;
    uit.reserve(static_cast<size_t>(n) * 100 + 64);
    if (soort.bom)
        uit += "\xEF\xBB\xBF";
    if (vtt) {
        uit += "WEBVTT";
        uit += eol;
        uit += eol;
    }

    // A film's cues come every three and a half seconds or so. A long log would overflow
    // the two digits of the hours, so its cues are packed into one day.
    const int64_t gewoneStap = 3500;
    const int64_t stap = std::min<int64_t>(gewoneStap, 86'000'000 / std::max<int64_t>(n, 1));
    const int64_t minDuur = std::max<int64_t>(stap * 3 / 10, 1);
    const int64_t maxDuur = std::max<int64_t>(stap * 13 / 10, minDuur);

    int64_t vorigEinde = z.tussen(0, 20000);
    for (int64_t i = 1; i <= n; ++i) {
        int64_t begin;
        if (i > 1 && z.kans(30))
            begin = vorigEinde - z.tussen(1, std::max<int64_t>(stap / 6, 1)); // overlap
        else
            begin = vorigEinde + z.tussen(stap / 50, stap / 4);
        begin = std::max<int64_t>(begin, 0);
        const int64_t einde = begin + z.tussen(minDuur, maxDuur);
        vorigEinde = einde;

        if (!vtt || soort.vttNummers) {
            uit += std::to_string(i);
            uit += eol;
        }
        voegTijdToe(uit, begin, vtt ? '.' : ',');
        uit += " --> ";
        voegTijdToe(uit, einde, vtt ? '.' : ',');
        if (vtt && z.kans(50))
            uit += z.kies(cueInstellingen);
        uit += eol;
        for (const std::string &regel : maakTekst(z)) {
            uit += regel;
            uit += eol;
        }
        uit += eol;
    }
    return uit;
}

TBestandsSoort kiesSoort(TZaad &z)
{
    TBestandsSoort soort;
    soort.crlf = z.kans(500);
    soort.bom = z.kans(300);
    soort.vttNummers = z.kans(500);
    return soort;
}

void schrijf(const fs::path &pad, const std::string &tekst)
{
    std::ofstream uit(pad, std::ios::binary | std::ios::trunc);
    uit.write(tekst.data(), static_cast<std::streamsize>(tekst.size()));
    uit.close();
    if (!uit) {
        std::cerr << "lumaro_gen: cannot write " << pad.string() << '\n';
        std::exit(1);
    }
}

// Each file has its own stream of numbers, so file k is the same whatever N is.
uint64_t zaadVoor(uint64_t zaad, uint64_t k)
{
    TZaad z(zaad * 0x100000001B3ull + k);
    return z.volgende();
}

const char *const gebruik
    = "Usage: lumaro_gen [--seed S] [--vtt] [--files N] [--cues N] [--dirs N] DIR\n"
      "       lumaro_gen [--seed S] [--vtt] --one CUES FILE\n"
      "Writes generated SubRip files (WebVTT with --vtt): a batch of N files (default 1000)\n"
      "of N cues each (default 1500) spread over sub-folders of DIR (default 4), or one\n"
      "file of CUES cues. The same seed (default 1) gives the same bytes.\n";

[[noreturn]] void gebruiksFout(const std::string &melding)
{
    std::cerr << "lumaro_gen: " << melding << '\n' << gebruik;
    std::exit(2);
}

int64_t getal(const std::string &optie, const char *waarde, int64_t minimum)
{
    char *eind = nullptr;
    const long long n = std::strtoll(waarde, &eind, 10);
    if (eind == waarde || *eind != '\0' || n < minimum)
        gebruiksFout("invalid value '" + std::string(waarde) + "' for " + optie);
    return n;
}

TOpties leesOpties(int argc, char **argv)
{
    TOpties opties;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto waarde = [&]() -> const char * {
            if (i + 1 >= argc)
                gebruiksFout("option " + arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help") {
            std::cout << gebruik;
            std::exit(0);
        } else if (arg == "--vtt") {
            opties.vtt = true;
        } else if (arg == "--seed") {
            opties.zaad = static_cast<uint64_t>(getal(arg, waarde(), 0));
        } else if (arg == "--files") {
            opties.bestanden = getal(arg, waarde(), 1);
        } else if (arg == "--cues") {
            opties.cues = getal(arg, waarde(), 0);
        } else if (arg == "--dirs") {
            opties.mappen = getal(arg, waarde(), 1);
        } else if (arg == "--one") {
            opties.eenBestand = getal(arg, waarde(), 1);
        } else if (!arg.empty() && arg[0] == '-') {
            gebruiksFout("unknown option " + arg);
        } else if (opties.doel.empty()) {
            opties.doel = arg;
        } else {
            gebruiksFout("more than one DIR or FILE given");
        }
    }
    if (opties.doel.empty())
        gebruiksFout("no DIR or FILE given");
    return opties;
}

// Folder names such as users have: seasons beside loose films, one level deeper now and then.
std::string mapNaam(int64_t k)
{
    static const char *const namen[] = { "films", "series/season-1", "series/season-2",
        "documentaries", "series/season-3", "shorts", "archive/old", "archive/new" };
    const int64_t aantal = static_cast<int64_t>(std::size(namen));
    std::string naam = namen[k % aantal];
    if (k >= aantal) {
        naam += '-';
        naam += std::to_string(k / aantal + 1);
    }
    return naam;
}

} // namespace

int main(int argc, char **argv)
{
    const TOpties opties = leesOpties(argc, argv);
    const char *const extensie = opties.vtt ? ".vtt" : ".srt";
    uint64_t bytes = 0;

    if (opties.eenBestand > 0) {
        TZaad z(zaadVoor(opties.zaad, 0));
        const TBestandsSoort soort = kiesSoort(z);
        const std::string tekst = maakBestand(z, opties.eenBestand, opties.vtt, soort);
        const fs::path pad(opties.doel);
        if (pad.has_parent_path())
            fs::create_directories(pad.parent_path());
        schrijf(pad, tekst);
        bytes = tekst.size();
        std::cout << "1 file, " << opties.eenBestand << " cues, " << bytes << " bytes\n";
        return 0;
    }

    const int64_t breedte = static_cast<int64_t>(std::to_string(opties.bestanden).size());
    for (int64_t k = 0; k < opties.bestanden; ++k) {
        TZaad z(zaadVoor(opties.zaad, static_cast<uint64_t>(k) + 1));
        const TBestandsSoort soort = kiesSoort(z);
        const std::string tekst = maakBestand(z, opties.cues, opties.vtt, soort);
        const fs::path map = fs::path(opties.doel) / mapNaam(k % opties.mappen);
        fs::create_directories(map);
        std::string nummer = std::to_string(k + 1);
        nummer.insert(0, static_cast<size_t>(breedte) - nummer.size(), '0');
        schrijf(map / ("title-" + nummer + extensie), tekst);
        bytes += tekst.size();
    }
    std::cout << opties.bestanden << " files, " << opties.cues << " cues each, " << bytes
              << " bytes\n";
    return 0;
}
