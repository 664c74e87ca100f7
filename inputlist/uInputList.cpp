#include "uInputList.h"

#include "uPaden.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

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

struct TZoeker {
    std::string extensie;
    QStringList gevonden;
    QList<TZoekFout> fouten;

    void fout(std::string pad, const QString &melding)
    {
        if (pad.size() > 1 && pad.back() == '/')
            pad.pop_back();
        fouten.append({ alsQString(pad), melding });
    }

    // `map` ends in "/".
    void zoekIn(const std::string &map)
    {
        DIR *dir = ::opendir(map.c_str());
        if (!dir) {
            fout(map,
                QStringLiteral("cannot read the folder: ")
                    + QString::fromUtf8(std::strerror(errno)));
            return;
        }
        std::vector<std::string> mappen;
        for (;;) {
            errno = 0;
            const dirent *e = ::readdir(dir);
            if (!e) {
                if (errno != 0)
                    fout(map,
                        QStringLiteral("cannot read the folder: ")
                            + QString::fromUtf8(std::strerror(errno)));
                break;
            }
            const std::string_view naam = e->d_name;
            if (naam == "." || naam == "..")
                continue;
            const std::string pad = map + std::string(naam);
            unsigned char soort = e->d_type;
            if (soort == DT_UNKNOWN) {
                struct stat info { };
                if (::lstat(pad.c_str(), &info) != 0)
                    continue; // gone meanwhile
                soort = S_ISDIR(info.st_mode) ? DT_DIR
                    : S_ISLNK(info.st_mode)   ? DT_LNK
                    : S_ISREG(info.st_mode)   ? DT_REG
                                              : DT_FIFO;
            }
            if (soort == DT_DIR) {
                // Hidden folders stay out, as a file manager hides them.
                if (naam.front() != '.')
                    mappen.push_back(pad + "/");
                continue;
            }
            const bool past = eindigtOp(naam, extensie);
            if (soort == DT_REG) {
                if (past)
                    gevonden.append(alsQString(pad));
                continue;
            }
            if (soort == DT_LNK) {
                struct stat info { };
                if (::stat(pad.c_str(), &info) != 0) {
                    if (past)
                        fout(pad,
                            QStringLiteral("cannot follow the link: ")
                                + QString::fromUtf8(std::strerror(errno)));
                    continue;
                }
                // A linked folder is passed over: it may lead anywhere, even to itself.
                if (S_ISDIR(info.st_mode) || !past)
                    continue;
                if (S_ISREG(info.st_mode))
                    gevonden.append(alsQString(pad));
                else
                    fout(pad, QStringLiteral("not a regular file"));
                continue;
            }
            if (past)
                fout(pad, QStringLiteral("not a regular file"));
        }
        ::closedir(dir);
        for (const std::string &sub : mappen)
            zoekIn(sub);
    }
};

} // namespace

QList<TZoekFout> zoekBestanden(const QString &map, const QString &extensie, TInputList &lijst)
{
    TZoeker zoeker;
    zoeker.extensie = lumaro::padBytes(extensie.toStdU16String());
    std::string begin = lumaro::padBytes(map.toStdU16String());
    if (begin.empty() || begin.back() != '/')
        begin.push_back('/');
    zoeker.zoekIn(begin);
    lijst.add(zoeker.gevonden);
    std::sort(zoeker.fouten.begin(), zoeker.fouten.end(),
        [](const TZoekFout &a, const TZoekFout &b) { return a.pad < b.pad; });
    return zoeker.fouten;
}
