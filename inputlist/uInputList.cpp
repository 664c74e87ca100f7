#include "uInputList.h"

#include <QDir>

#include <algorithm>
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
        alle.push_back({pad, static_cast<qsizetype>(alle.size())});
    for (const QString &pad : paden)
        alle.push_back({pad, static_cast<qsizetype>(alle.size())});
    std::stable_sort(alle.begin(), alle.end(), [this](const Regel &a, const Regel &b) {
        return vergelijk(a.pad, b.pad) < 0;
    });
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

void zoekIn(const QString &map, const QStringList &masker, QStringList &gevonden)
{
    const QString d = map.endsWith(QLatin1Char('/')) ? map : map + QLatin1Char('/');
    const QDir dir(d);
    // Files only (a folder named x.srt is none), hidden ones too; a link to a file counts.
    // Without QDir::System devices, pipes, sockets and dangling links stay out.
    const QStringList namen = dir.entryList(masker, QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QString &naam : namen)
        gevonden.append(d + naam);
    // Sub-directories: neither hidden ones nor those reached through a link. An unreadable
    // one lists nothing and so is passed over.
    const QStringList mappen =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
    for (const QString &naam : mappen)
        zoekIn(d + naam + QLatin1Char('/'), masker, gevonden);
}

} // namespace

void zoekBestanden(const QString &map, const QString &extensie, TInputList &lijst)
{
    QStringList gevonden;
    zoekIn(map, QStringList{QLatin1Char('*') + extensie}, gevonden);
    lijst.add(gevonden);
}
