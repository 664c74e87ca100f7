#include "uInputList.h"

#include "uBestandssysteem.h"
#include "uPaden.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

TInputList::TInputList()
{
    collator.setCaseSensitivity(Qt::CaseInsensitive);
}

void TInputList::clear()
{
    lijst.clear();
}

// The collator alone would make a.srt and A.srt equal and let the order between them depend
// on which came first; the code units settle such ties.
int TInputList::vergelijk(const QString &a, const QString &b) const
{
    const int c = collator.compare(a, b);
    return c != 0 ? c : a.compare(b);
}

bool TInputList::zelfdeBestand(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

bool TInputList::add(const QString &pad)
{
    const auto kleiner = [this](const QString &a, const QString &b) { return vergelijk(a, b) < 0; };
    auto plaats = std::lower_bound(lijst.begin(), lijst.end(), pad, kleiner);
    // On Windows the same path in other letter case may sort on either side of its place.
    for (auto p = plaats; p != lijst.end() && collator.compare(*p, pad) == 0; ++p)
        if (zelfdeBestand(*p, pad))
            return false;
    for (auto p = plaats; p != lijst.begin() && collator.compare(*(p - 1), pad) == 0; --p)
        if (zelfdeBestand(*(p - 1), pad))
            return false;
    lijst.insert(plaats, pad);
    return true;
}

int TInputList::add(const QStringList &paden)
{
    const int voor = count();
    if (paden.size() < 16) {
        for (const QString &pad : paden)
            add(pad);
        return count() - voor;
    }
    // One sort instead of an insertion per path, which moves half the list each time. Each
    // path carries its turn, so that of two that name the same file the earlier one stays.
    struct Regel {
        QString pad;
        qsizetype beurt;
    };
    std::vector<Regel> alle;
    alle.reserve(static_cast<size_t>(lijst.size() + paden.size()));
    for (const QString &pad : lijst)
        alle.push_back({ pad, static_cast<qsizetype>(alle.size()) });
    for (const QString &pad : paden)
        alle.push_back({ pad, static_cast<qsizetype>(alle.size()) });
    std::stable_sort(alle.begin(), alle.end(),
        [this](const Regel &a, const Regel &b) { return vergelijk(a.pad, b.pad) < 0; });
    std::vector<Regel> uit;
    uit.reserve(alle.size());
    for (Regel &regel : alle) {
        bool dubbel = false;
        for (size_t j = uit.size(); j > 0 && collator.compare(uit[j - 1].pad, regel.pad) == 0; --j)
            if (zelfdeBestand(uit[j - 1].pad, regel.pad)) {
                if (regel.beurt < uit[j - 1].beurt)
                    uit[j - 1] = std::move(regel);
                dubbel = true;
                break;
            }
        if (!dubbel)
            uit.push_back(std::move(regel));
    }
    QStringList nieuw;
    nieuw.reserve(static_cast<qsizetype>(uit.size()));
    for (Regel &regel : uit)
        nieuw.append(std::move(regel.pad));
    lijst = std::move(nieuw);
    return count() - voor;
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

QString alsQString(const std::string &bytes)
{
    return QString::fromStdU16String(lumaro::vanPad(bytes));
}

QString melding(const char *begin, int fout)
{
    return QString::fromUtf8(begin) + QString::fromUtf8(std::strerror(fout));
}

// The search walks down from the folder named, entering every folder below it by name
// without following a link, and keeps only the folder it reads open: a folder swapped for a
// link while it runs is passed over as any linked folder is.
struct TZoeker {
    std::string extensie;
    std::string basis; // the folder named, ending in "/"
    lumaro::TMap wortel;
    QStringList gevonden;
    QList<TZoekFout> fouten;

    void fout(std::string pad, const QString &tekst)
    {
        if (pad.size() > 1 && pad.back() == '/')
            pad.pop_back();
        fouten.append({ alsQString(pad), tekst });
    }

    // `onder` is empty or ends in "/".
    void zoekIn(const std::string &onder)
    {
        const std::string map = basis + onder;
        // A path the system would refuse is refused here too, with its reason.
        if (map.size() >= PATH_MAX) {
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
                fout(map, QString::fromUtf8(lumaro::vreemdeLinkMelding));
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
                    mappen.push_back(onder + naam + "/");
                continue;
            }
            const bool past = eindigtOp(naam, extensie);
            if (item.soort == lumaro::TSoort::bestand) {
                if (past)
                    gevonden.append(alsQString(pad));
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
                    fout(pad, QString::fromUtf8(lumaro::vreemdeLinkMelding));
                else if (doel == lumaro::TSoort::bestand)
                    gevonden.append(alsQString(pad));
                else
                    fout(pad, QStringLiteral("not a regular file"));
                continue;
            }
            if (past)
                fout(pad, QStringLiteral("not a regular file"));
        }
        open = lumaro::TMap();
        for (const std::string &sub : mappen)
            zoekIn(sub);
    }
};

} // namespace

QList<TZoekFout> zoekBestanden(const QString &map, const QString &extensie, TInputList &lijst)
{
    TZoeker zoeker;
    zoeker.extensie = lumaro::padBytes(extensie.toStdU16String());
    zoeker.basis = lumaro::padBytes(map.toStdU16String());
    if (zoeker.basis.empty() || zoeker.basis.back() != '/')
        zoeker.basis.push_back('/');
    zoeker.zoekIn({});
    lijst.add(zoeker.gevonden);
    std::sort(zoeker.fouten.begin(), zoeker.fouten.end(),
        [](const TZoekFout &a, const TZoekFout &b) { return a.pad < b.pad; });
    return zoeker.fouten;
}
