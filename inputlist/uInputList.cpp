#include "uInputList.h"

#include "uBestandssysteem.h"
#include "uPaden.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <clocale>
#include <cwctype>
#include <locale.h>
#include <wchar.h>
#include <wctype.h>
#endif

namespace {

struct TVouwRun {
    char32_t eerste;
    char32_t laatste;
    char32_t stap;
    int verschil;
};

constexpr TVouwRun vouwRuns[] = {
#include "uVouwen.inc"
};

// Unicode's simple case folding: one code point for one, as Qt folds when it compares text
// without letter case.
char32_t vouw(char32_t c)
{
    const auto *run = std::upper_bound(std::begin(vouwRuns), std::end(vouwRuns), c,
        [](char32_t waarde, const TVouwRun &r) { return waarde < r.eerste; });
    if (run == std::begin(vouwRuns))
        return c;
    --run;
    if (c > run->laatste || (c - run->eerste) % run->stap != 0)
        return c;
    return static_cast<char32_t>(static_cast<int>(c) + run->verschil);
}

bool isHoog(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLaag(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The order of the C locale, as the window and the converter have always had it there: the
// UTF-16 code units folded one by one, the second unit of a pair standing for the whole
// folded code point, so that the first unit decides where two pairs differ in it.
std::u32string cSleutel(std::u16string_view pad)
{
    std::u32string sleutel(pad.size(), U'\0');
    char32_t vorige = 0;
    for (size_t i = 0; i < pad.size(); ++i) {
        char32_t c = pad[i];
        if (isLaag(c) && isHoog(vorige))
            c = 0x10000 + ((vorige - 0xD800) << 10) + (c - 0xDC00);
        vorige = pad[i];
        sleutel[i] = vouw(c);
    }
    return sleutel;
}

#ifndef _WIN32
// The user's collation when it is another than the C locale's, otherwise null. The
// variables are read as for LC_COLLATE; a locale that the system lacks gives the C order.
locale_t leesOrde()
{
    const char *naam = nullptr;
    for (const char *variabele : { "LC_ALL", "LC_COLLATE", "LANG" }) {
        naam = std::getenv(variabele);
        if (naam && *naam)
            break;
    }
    if (!naam || !*naam)
        return nullptr;
    const std::string_view n(naam);
    if (n == "C" || n == "POSIX" || n.substr(0, 2) == "C.")
        return nullptr;
    return newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, naam, nullptr);
}

locale_t orde()
{
    static const locale_t gelezen = leesOrde();
    return gelezen;
}

std::u32string localeSleutel(std::u16string_view pad, locale_t locale)
{
    std::wstring tekst;
    tekst.reserve(pad.size());
    for (size_t i = 0; i < pad.size(); ++i) {
        char32_t c = pad[i];
        if (isHoog(c) && i + 1 < pad.size() && isLaag(pad[i + 1]))
            c = 0x10000 + ((c - 0xD800) << 10) + (pad[++i] - 0xDC00);
        tekst.push_back(static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), locale)));
    }
    const size_t lengte = wcsxfrm_l(nullptr, tekst.c_str(), 0, locale);
    std::wstring sleutel(lengte, L'\0');
    wcsxfrm_l(sleutel.data(), tekst.c_str(), lengte + 1, locale);
    return std::u32string(sleutel.begin(), sleutel.end());
}
#endif

bool zelfdeBestand(const std::u16string &a, const std::u16string &b)
{
#ifdef _WIN32
    return cSleutel(a) == cSleutel(b);
#else
    return a == b;
#endif
}

// The key decides; equal keys, which the user's collation cannot tell apart, fall back on
// the code units, so that a.srt and A.srt have one order whichever came first.
bool voor(const std::u32string &sleutelA, const std::u16string &a, const std::u32string &sleutelB,
    const std::u16string &b)
{
    const int c = sleutelA.compare(sleutelB);
    return c != 0 ? c < 0 : a < b;
}

} // namespace

std::u32string sorteerSleutel(std::u16string_view pad, bool cOrde)
{
#ifndef _WIN32
    if (const locale_t locale = orde(); locale && !cOrde)
        return localeSleutel(pad, locale);
#else
    (void)cOrde;
#endif
    return cSleutel(pad);
}

void TInputList::clear()
{
    lijst.clear();
    sleutels.clear();
}

bool TInputList::add(const std::u16string &pad)
{
    std::u32string sleutel = sorteerSleutel(pad);
    size_t laag = 0;
    size_t hoog = lijst.size();
    while (laag < hoog) {
        const size_t midden = laag + (hoog - laag) / 2;
        if (voor(sleutels[midden], lijst[midden], sleutel, pad))
            laag = midden + 1;
        else
            hoog = midden;
    }
    // On Windows the same path in other letter case may sort on either side of its place.
    for (size_t p = laag; p < lijst.size() && sleutels[p] == sleutel; ++p)
        if (zelfdeBestand(lijst[p], pad))
            return false;
    for (size_t p = laag; p > 0 && sleutels[p - 1] == sleutel; --p)
        if (zelfdeBestand(lijst[p - 1], pad))
            return false;
    lijst.insert(lijst.begin() + static_cast<std::ptrdiff_t>(laag), pad);
    sleutels.insert(sleutels.begin() + static_cast<std::ptrdiff_t>(laag), std::move(sleutel));
    return true;
}

int TInputList::add(const std::vector<std::u16string> &paden)
{
    const int voorAf = count();
    if (paden.size() < 16) {
        for (const std::u16string &pad : paden)
            add(pad);
        return count() - voorAf;
    }
    // One sort instead of an insertion per path, which moves half the list each time. Each
    // path carries its turn, so that of two that name the same file the earlier one stays.
    struct Regel {
        std::u16string pad;
        std::u32string sleutel;
        size_t beurt;
    };
    std::vector<Regel> alle;
    alle.reserve(lijst.size() + paden.size());
    for (size_t i = 0; i < lijst.size(); ++i)
        alle.push_back({ std::move(lijst[i]), std::move(sleutels[i]), alle.size() });
    for (const std::u16string &pad : paden)
        alle.push_back({ pad, sorteerSleutel(pad), alle.size() });
    std::stable_sort(alle.begin(), alle.end(),
        [](const Regel &a, const Regel &b) { return voor(a.sleutel, a.pad, b.sleutel, b.pad); });
    std::vector<Regel> uit;
    uit.reserve(alle.size());
    for (Regel &regel : alle) {
        bool dubbel = false;
        for (size_t j = uit.size(); j > 0 && uit[j - 1].sleutel == regel.sleutel; --j)
            if (zelfdeBestand(uit[j - 1].pad, regel.pad)) {
                if (regel.beurt < uit[j - 1].beurt)
                    uit[j - 1] = std::move(regel);
                dubbel = true;
                break;
            }
        if (!dubbel)
            uit.push_back(std::move(regel));
    }
    lijst.clear();
    sleutels.clear();
    lijst.reserve(uit.size());
    sleutels.reserve(uit.size());
    for (Regel &regel : uit) {
        lijst.push_back(std::move(regel.pad));
        sleutels.push_back(std::move(regel.sleutel));
    }
    return count() - voorAf;
}

namespace {

bool eindigtOp(std::string_view naam, std::string_view extensie)
{
    if (naam.size() < extensie.size())
        return false;
    const std::string_view eind = naam.substr(naam.size() - extensie.size());
    for (size_t i = 0; i < eind.size(); ++i) {
        // ASCII letters only: the bytes of a longer UTF-8 character are left as they are.
        auto klein = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (klein(eind[i]) != klein(extensie[i]))
            return false;
    }
    return true;
}

std::string melding(const char *begin, int fout)
{
    return begin + std::string(std::strerror(fout));
}

// The paths found are the folder named and the names below it joined by the system's own
// separator, as the paths of the inputs named are: one file has one spelling in the list.
constexpr char scheiding = static_cast<char>(lumaro::padScheiding);

// The search walks down from the folder named, entering every folder below it by name
// without following a link, and keeps only the folder it reads open: a folder swapped for a
// link while it runs is passed over as any linked folder is.
struct TZoeker {
    std::string extensie;
    std::string basis; // the folder named, ending in a separator
    lumaro::TMap wortel;
    std::vector<std::u16string> gevonden;
    std::vector<TZoekFout> fouten;

    void fout(std::string pad, std::string tekst)
    {
        if (pad.size() > 1 && pad.back() == scheiding)
            pad.pop_back();
        fouten.push_back({ lumaro::vanPad(pad), std::move(tekst) });
    }

    static bool teLang(const std::string &pad)
    {
#ifdef _WIN32
        // With the \\?\ prefix the system takes up to 32,767 UTF-16 units; PATH_MAX there
        // is the 260 of paths without it.
        return lumaro::vanPad(pad).size() >= 32767;
#else
        return pad.size() >= PATH_MAX;
#endif
    }

    // `onder` is empty or ends in a separator.
    void zoekIn(const std::string &onder)
    {
        const std::string map = basis + onder;
        // A path the system would refuse is refused here too, with its reason.
        if (teLang(map)) {
            fout(map, melding("cannot read the folder: ", ENAMETOOLONG));
            return;
        }
        lumaro::TPadFout padFout;
        lumaro::TMap open = onder.empty()
            ? lumaro::openGenoemd(basis, false, true, padFout)
            : lumaro::openOnder(wortel, basis, onder, false, true, padFout);
        if (!open.isOpen()) {
            if (padFout.soort == lumaro::TPadFout::TSoort::link)
                return;
            if (padFout.soort == lumaro::TPadFout::TSoort::vreemdeLink)
                fout(map, lumaro::vreemdeLinkMelding);
            else
                fout(map, melding("cannot read the folder: ", padFout.fout ? padFout.fout : EIO));
            return;
        }
        if (onder.empty())
            wortel = open.kopie();
        std::vector<lumaro::TMapItem> items;
        if (const int reden = lumaro::leesMap(open, items); reden != 0)
            fout(map, melding("cannot read the folder: ", reden));
        std::vector<std::string> mappen;
        for (const lumaro::TMapItem &item : items) {
            const std::string &naam = item.naam;
            const std::string pad = map + naam;
            if (item.soort == lumaro::TSoort::map) {
                // Hidden folders stay out, as a file manager hides them.
                if (naam.front() != '.')
                    mappen.push_back(onder + naam + scheiding);
                continue;
            }
            const bool past = eindigtOp(naam, extensie);
            if (item.soort == lumaro::TSoort::bestand) {
                if (past)
                    gevonden.push_back(lumaro::vanPad(pad));
                continue;
            }
            if (item.soort == lumaro::TSoort::link) {
                int reden = 0;
                const lumaro::TSoort doel = lumaro::soortAchterLink(open, naam, reden);
                // A linked folder is passed over: it may lead anywhere, even to itself.
                if (doel == lumaro::TSoort::map || !past)
                    continue;
                if (doel == lumaro::TSoort::niets)
                    fout(pad, melding("cannot follow the link: ", reden));
                else if (doel == lumaro::TSoort::vreemdeLink)
                    fout(pad, lumaro::vreemdeLinkMelding);
                else if (doel == lumaro::TSoort::bestand)
                    gevonden.push_back(lumaro::vanPad(pad));
                else
                    fout(pad, "not a regular file");
                continue;
            }
            if (past)
                fout(pad, "not a regular file");
        }
        open = lumaro::TMap();
        for (const std::string &sub : mappen)
            zoekIn(sub);
    }
};

} // namespace

std::vector<TZoekFout> zoekBestanden(
    const std::u16string &map, std::u16string_view extensie, TInputList &lijst)
{
    TZoeker zoeker;
    zoeker.extensie = lumaro::padBytes(extensie);
    zoeker.basis = lumaro::padBytes(map);
    if (zoeker.basis.empty() || !lumaro::isPadScheiding(char16_t(zoeker.basis.back())))
        zoeker.basis.push_back(scheiding);
    zoeker.zoekIn({});
    lijst.add(zoeker.gevonden);
    std::sort(zoeker.fouten.begin(), zoeker.fouten.end(),
        [](const TZoekFout &a, const TZoekFout &b) { return a.pad < b.pad; });
    return zoeker.fouten;
}
