#include "uBatch.h"

#include "uFouten.h"
#include "uPaden.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace lumaro {

namespace {

using TBestandSleutel = std::pair<dev_t, ino_t>;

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
            struct stat info { };
            if (::lstat(pad.c_str(), &info) != 0)
                break;
            if (!S_ISLNK(info.st_mode)) {
                s.bestand = TBestandSleutel { info.st_dev, info.st_ino };
                break;
            }
            std::string doel(size_t(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
            const ssize_t n = ::readlink(pad.c_str(), doel.data(), doel.size());
            if (n <= 0 || size_t(n) >= doel.size())
                break;
            doel.resize(size_t(n));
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
        const size_t scheiding = pad.rfind('/');
        const std::string map = scheiding == std::string::npos ? std::string(".")
            : scheiding == 0                                   ? std::string("/")
                                                               : pad.substr(0, scheiding);
        const std::string naam = scheiding == std::string::npos ? pad : pad.substr(scheiding + 1);
        auto [plaats, nieuw] = mappen.try_emplace(map);
        if (nieuw) {
            struct stat info { };
            plaats->second = ::stat(map.c_str(), &info) == 0
                ? std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino)
                : "?" + map;
        }
        return plaats->second + "/" + naam;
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
    struct stat info { };
    return ::lstat(padBytes(pad).c_str(), &info) == 0;
}

} // namespace

std::u16string uitvoerVan(
    std::u16string_view invoer, std::u16string_view basis, const TBatchKeuzes &keuzes)
{
    if (keuzes.uitvoerMap.empty())
        return uitvoerPad(invoer, keuzes.doel);
    std::u16string onder = naamDeel(invoer);
    if (!basis.empty()) {
        const std::u16string boven = metScheiding(basis);
        if (invoer.size() > boven.size() && invoer.substr(0, boven.size()) == boven)
            onder = invoer.substr(boven.size());
    }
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
        TBatchStap stap { invoer[i], uitvoerVan(invoer[i], zoekMap, keuzes), {} };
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

TResultaat voerStapUit(TleesSRTs &deSRTs, const TBatchStap &stap, const TBatchKeuzes &keuzes)
{
    if (!stap.overslaan.empty())
        return { TUitkomst::overgeslagen, "skipped: " + stap.overslaan };
    struct stat info { };
    if (::stat(padBytes(stap.invoer).c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return { TUitkomst::nietGevonden, "not found" };
        return { TUitkomst::mislukt,
            "Cannot open file \"" + volledigPad(stap.invoer) + "\". " + std::strerror(errno) };
    }
    // Reading a pipe or a device would wait or never end.
    if (!S_ISREG(info.st_mode))
        return { TUitkomst::mislukt, "not a regular file" };
    deSRTs.metBom = keuzes.metBom;
    deSRTs.vervangBestaand = !keuzes.nietVervangen;
    deSRTs.maakMappen = !keuzes.uitvoerMap.empty();
    deSRTs.slaFouteCuesOver = keuzes.slaFouteCuesOver;
    try {
        TResultaat resultaat;
        if (converteerBestand(deSRTs, stap.invoer, stap.uitvoer, keuzes.doel) == 0)
            resultaat = { TUitkomst::geenCues, geenCuesMelding };
        resultaat.opmerkingen = std::move(deSRTs.opmerkingen);
        deSRTs.opmerkingen.clear();
        return resultaat;
    } catch (const EFBestaatAl &e) {
        return { TUitkomst::overgeslagen, std::string("skipped: ") + e.what() };
    } catch (const EConvertError &e) {
        return { TUitkomst::mislukt, e.what(), e.regel };
    } catch (const std::bad_alloc &) {
        // What the file left behind goes, so that the next one has the memory.
        deSRTs.deRegels.clear();
        return { TUitkomst::mislukt, "out of memory" };
    } catch (const std::exception &e) {
        return { TUitkomst::mislukt, e.what() };
    }
}

} // namespace lumaro
