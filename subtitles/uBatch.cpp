#include "uBatch.h"

#include "uBestandssysteem.h"
#include "uFouten.h"
#include "uPaden.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

namespace lumaro {

namespace {

using TBestandSleutel = std::pair<uint64_t, uint64_t>;

// Where writing or reading a path lands: the name in its folder, for the path itself and
// for every symbolic link it passes through, and the file at the end when there is one. A
// folder is known by its device and inode, so that two spellings of one folder (through a
// link, with "..") give one name.
struct TSpoor {
    std::vector<std::string> namen;
    std::optional<TBestandSleutel> bestand;
};

class TSporen {
public:
    TSpoor spoor(std::string pad)
    {
        TSpoor s;
        // As many links as the system itself follows.
        for (int stap = 0; stap < 40; ++stap) {
            s.namen.push_back(naamSleutel(pad));
            TPadInfo info;
            if (!bekijkPad(pad, false, info))
                break;
            if (!info.isLink) {
                s.bestand = TBestandSleutel { info.apparaat, info.inode };
                break;
            }
            std::string doel;
            if (!leesLinkPad(pad, doel))
                break;
            if (doel.front() == '/')
                pad = std::move(doel);
            else
                pad = pad.substr(0, pad.rfind('/') + 1) + doel;
        }
        return s;
    }

private:
    std::string naamSleutel(const std::string &pad)
    {
#ifdef _WIN32
        // Either separator, as the system takes both; a drive's root keeps its own ("C:\\").
        const size_t scheiding = pad.find_last_of("/\\");
        const bool wortel = scheiding == 0 || (scheiding == 2 && pad[1] == ':');
#else
        const size_t scheiding = pad.rfind('/');
        const bool wortel = scheiding == 0;
#endif
        const std::string map = scheiding == std::string::npos ? std::string(".")
            : wortel                                           ? pad.substr(0, scheiding + 1)
                                                               : pad.substr(0, scheiding);
        const std::string naam = scheiding == std::string::npos ? pad : pad.substr(scheiding + 1);
        auto [plaats, nieuw] = mappen.try_emplace(map);
        if (nieuw) {
            TPadInfo info;
            plaats->second = bekijkPad(map, true, info)
                ? std::to_string(info.apparaat) + ":" + std::to_string(info.inode)
                : "?" + map;
        }
#ifdef _WIN32
        // Names that differ only in letter case are one file on Windows.
        std::u16string breed = vanPad(naam);
        if (!breed.empty())
            ::CharLowerBuffW(reinterpret_cast<wchar_t *>(breed.data()), DWORD(breed.size()));
        return plaats->second + "/" + padBytes(breed);
#else
        return plaats->second + "/" + naam;
#endif
    }

    std::map<std::string, std::string> mappen;
};

// The inputs or outputs met so far, by every name and file their paths lead to.
class TBezet {
public:
    void voegToe(const TSpoor &spoor, size_t wie)
    {
        for (const std::string &naam : spoor.namen)
            namen.emplace(naam, wie);
        if (spoor.bestand)
            bestanden.emplace(*spoor.bestand, wie);
        eigenNaam.emplace(wie, spoor.namen.front());
    }

    struct TTreffer {
        size_t wie;
        bool viaLink; // not the very name, but a name or file that a link leads to
    };

    /// Whom `spoor` meets: `voorkeur` when it is among them, else the earliest.
    std::optional<TTreffer> zoek(const TSpoor &spoor, std::optional<size_t> voorkeur) const
    {
        std::optional<size_t> wie;
        auto neem = [&](size_t kandidaat) {
            if (!wie || kandidaat == voorkeur || (*wie != voorkeur && kandidaat < *wie))
                wie = kandidaat;
        };
        for (const std::string &naam : spoor.namen) {
            const auto [begin, eind] = namen.equal_range(naam);
            for (auto p = begin; p != eind; ++p)
                neem(p->second);
        }
        if (spoor.bestand) {
            const auto [begin, eind] = bestanden.equal_range(*spoor.bestand);
            for (auto p = begin; p != eind; ++p)
                neem(p->second);
        }
        if (!wie)
            return std::nullopt;
        return TTreffer { *wie, eigenNaam.at(*wie) != spoor.namen.front() };
    }

private:
    std::multimap<std::string, size_t> namen;
    std::multimap<TBestandSleutel, size_t> bestanden;
    std::map<size_t, std::string> eigenNaam;
};

// Whether anything stands at the name: a file, a folder, a link that leads nowhere.
bool staatIetsOp(const std::u16string &pad)
{
    TPadInfo info;
    return bekijkPad(padBytes(pad), false, info);
}

// The part of `pad` below the folder `boven`, when it lies there. Any delimiter may follow
// the folder: on Windows both "\\" and "/".
std::optional<std::u16string> onderMap(std::u16string_view pad, std::u16string_view boven)
{
    if (boven.empty())
        return std::nullopt;
    const size_t eind = isPadScheiding(boven.back()) ? boven.size() : boven.size() + 1;
    if (pad.size() <= eind || pad.substr(0, boven.size()) != boven
        || !isPadScheiding(pad[eind - 1]))
        return std::nullopt;
    return std::u16string(pad.substr(eind));
}

} // namespace

std::u16string uitvoerVan(
    std::u16string_view invoer, std::u16string_view basis, const TBatchKeuzes &keuzes)
{
    if (keuzes.uitvoerMap.empty())
        return uitvoerPad(invoer, keuzes.doel);
    std::u16string onder = naamDeel(invoer);
    if (const auto deel = onderMap(invoer, basis))
        onder = *deel;
    return uitvoerPad(metScheiding(keuzes.uitvoerMap) + onder, keuzes.doel);
}

std::vector<TBatchStap> maakPlan(const std::vector<std::u16string> &invoer,
    const TBatchKeuzes &keuzes, const std::vector<std::u16string> &basis)
{
    TSporen sporen;
    TBezet invoerBezet;
    for (size_t i = 0; i < invoer.size(); ++i) {
        const TSpoor spoor = sporen.spoor(padBytes(invoer[i]));
        invoerBezet.voegToe(spoor, i);
    }

    TBezet uitvoerBezet;
    std::vector<TBatchStap> plan;
    plan.reserve(invoer.size());
    for (size_t i = 0; i < invoer.size(); ++i) {
        const std::u16string_view zoekMap
            = i < basis.size() ? std::u16string_view(basis[i]) : std::u16string_view();
        TBatchStap stap { invoer[i], uitvoerVan(invoer[i], zoekMap, keuzes), {},
            std::u16string(zoekMap) };
        const TSpoor spoor = sporen.spoor(padBytes(stap.uitvoer));
        const auto viaLink = [](const auto &treffer) {
            return treffer.viaLink ? std::string(", through a link") : std::string();
        };
        if (const auto treffer = invoerBezet.zoek(spoor, i)) {
            if (treffer->wie == i)
                stap.overslaan = "the output would replace the input";
            else
                stap.overslaan = "the output would replace the listed input "
                    + padBytes(invoer[treffer->wie]) + viaLink(*treffer);
        } else if (const auto eerder = uitvoerBezet.zoek(spoor, std::nullopt)) {
            stap.overslaan = "the output would replace the output of "
                + padBytes(invoer[eerder->wie]) + viaLink(*eerder);
        } else if (keuzes.nietVervangen && staatIetsOp(stap.uitvoer)) {
            stap.overslaan = "the output exists";
        } else {
            uitvoerBezet.voegToe(spoor, i);
        }
        plan.push_back(std::move(stap));
    }
    return plan;
}

namespace {

// The place of a file `onder` (a path relative to the named folder `boven`).
TPlek plekOnder(std::u16string_view boven, std::u16string_view onder)
{
    TPlek plek;
    plek.genoemd = padBytes(boven);
    const std::string rest = padBytes(onder);
#ifdef _WIN32
    const size_t scheiding = rest.find_last_of("/\\");
#else
    const size_t scheiding = rest.rfind('/');
#endif
    if (scheiding != std::string::npos)
        plek.onder = rest.substr(0, scheiding);
    plek.naam = scheiding == std::string::npos ? rest : rest.substr(scheiding + 1);
    return plek;
}

} // namespace

TResultaat voerStapUit(TleesSRTs &deSRTs, const TBatchStap &stap, const TBatchKeuzes &keuzes)
{
    if (!stap.overslaan.empty())
        return { TUitkomst::overgeslagen, "skipped: " + stap.overslaan };
    const std::optional<std::u16string> invoerOnder = onderMap(stap.invoer, stap.basis);
    const TPlek invoerPlek
        = invoerOnder ? plekOnder(stap.basis, *invoerOnder) : TPlek::van(stap.invoer);
    TPlek uitvoerPlek;
    if (const auto uitvoerOnder = onderMap(stap.uitvoer, keuzes.uitvoerMap))
        uitvoerPlek = plekOnder(keuzes.uitvoerMap, *uitvoerOnder);
    else if (keuzes.uitvoerMap.empty())
        uitvoerPlek.zelfdeMapAls = &invoerPlek;
    else
        uitvoerPlek = TPlek::van(stap.uitvoer);
    if (uitvoerPlek.zelfdeMapAls)
        uitvoerPlek.naam = padBytes(naamDeel(stap.uitvoer));
    deSRTs.metBom = keuzes.metBom;
    deSRTs.vervangBestaand = !keuzes.nietVervangen;
    deSRTs.maakMappen = !keuzes.uitvoerMap.empty();
    deSRTs.codering = keuzes.codering;
    deSRTs.mooi = keuzes.mooi;
    deSRTs.synchroon = keuzes.synchroon;
    deSRTs.slaFouteCuesOver = keuzes.slaFouteCuesOver;
    try {
        TResultaat resultaat;
        if (converteerBestand(
                deSRTs, stap.invoer, stap.uitvoer, keuzes.doel, &invoerPlek, &uitvoerPlek)
            == 0)
            resultaat = { TUitkomst::geenCues, geenCuesMelding };
        resultaat.gelezenAls = deSRTs.gelezenAls;
        resultaat.opmerkingen = std::move(deSRTs.opmerkingen);
        deSRTs.opmerkingen.clear();
        return resultaat;
    } catch (const EPadFout &e) {
        return { e.nietGevonden ? TUitkomst::nietGevonden : TUitkomst::mislukt, e.what() };
    } catch (const EFBestaatAl &e) {
        return { TUitkomst::overgeslagen, std::string("skipped: ") + e.what() };
    } catch (const EConvertError &e) {
        return { TUitkomst::mislukt, e.what(), e.regel };
    } catch (const EEncodingError &e) {
        TResultaat resultaat { TUitkomst::mislukt, e.what() };
        resultaat.coderingOnbekend = e.nietHerkend;
        return resultaat;
    } catch (const std::bad_alloc &) {
        // What the file left behind goes, room and all, so that the next one has the memory.
        deSRTs.Cues = TCues();
        deSRTs.aantalCues = 0;
        deSRTs.regelHerkomst = TRegelHerkomst();
        deSRTs.deRegels.clear();
        try {
            deSRTs.deRegels = TRegels();
        } catch (const std::bad_alloc &) {
            // The emptied list does as well; only its room stays.
        }
        return { TUitkomst::mislukt, "out of memory" };
    } catch (const std::exception &e) {
        return { TUitkomst::mislukt, e.what() };
    }
}

namespace {

// Appends the decimal digits of n: printf is not async-signal-safe.
char *schrijfGetal(char *p, int n)
{
    char cijfers[16];
    int k = 0;
    unsigned waarde = n < 0 ? 0u : static_cast<unsigned>(n);
    do
        cijfers[k++] = static_cast<char>('0' + waarde % 10);
    while ((waarde /= 10) != 0);
    while (k > 0)
        *p++ = cijfers[--k];
    return p;
}

static_assert(std::atomic<int>::is_always_lock_free, "the counts are read by a signal handler");

} // namespace

void TTelling::tel(TUitkomst uitkomst)
{
    switch (uitkomst) {
    case TUitkomst::geconverteerd:
        ++aantalGeconverteerd;
        break;
    case TUitkomst::geenCues:
        ++aantalZonderCues;
        break;
    case TUitkomst::overgeslagen:
        ++aantalOvergeslagen;
        break;
    case TUitkomst::nietGevonden:
    case TUitkomst::mislukt:
        ++aantalMislukt;
        break;
    }
}

size_t TTelling::samenvatting(char *buffer) const
{
    // Four numbers of at most ten digits and the words: well within samenvattingRuimte.
    char *p = buffer;
    auto tekst = [&p](std::string_view t) {
        std::memcpy(p, t.data(), t.size());
        p += t.size();
    };
    p = schrijfGetal(p, geconverteerd());
    tekst(" converted, ");
    p = schrijfGetal(p, mislukt());
    tekst(" failed, ");
    p = schrijfGetal(p, overgeslagen());
    tekst(" skipped, ");
    p = schrijfGetal(p, zonderCues());
    tekst(" without cues\n");
    return static_cast<size_t>(p - buffer);
}

int standaardTaken()
{
    const unsigned kernen = std::thread::hardware_concurrency();
    return kernen > 0 ? static_cast<int>(kernen) : 1;
}

} // namespace lumaro
