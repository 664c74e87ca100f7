#include "uInputList.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

TInputList::TInputList()
{
    collator.setCaseSensitivity(Qt::CaseInsensitive);
}

void TInputList::clear()
{
    lijst.clear();
}

bool TInputList::add(const QString &pad)
{
    auto plaats = std::lower_bound(lijst.begin(), lijst.end(), pad,
                                   [this](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    if (plaats != lijst.end() && collator.compare(*plaats, pad) == 0)
        return false;
    lijst.insert(plaats, pad);
    return true;
}

void zoekBestanden(const QString &map, const QString &extensie, TInputList &lijst)
{
    const QString d = map.endsWith(QLatin1Char('/')) ? map : map + QLatin1Char('/');
    QDir dir(d);
    // Files only (a folder named x.srt is none), hidden ones too; a link to a file counts.
    const QStringList namen = dir.entryList(QStringList{QLatin1Char('*') + extensie},
                                            QDir::Files | QDir::Hidden);
    for (const QString &naam : namen)
        lijst.add(d + naam);
    // Sub-directories: neither hidden ones nor those reached through a link.
    const QStringList mappen = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &naam : mappen)
        zoekBestanden(d + naam + QLatin1Char('/'), extensie, lijst);
}
