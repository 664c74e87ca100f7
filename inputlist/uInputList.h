// The sorted list of input files that the window and the converter share, and the search of
// a directory tree for them.
#pragma once

#include <QCollator>
#include <QString>
#include <QStringList>

/// Input paths in ascending order by the user's locale, letter case ignored. A path that
/// compares equal to one already present (the same path in other letter case, say) is not added.
class TInputList {
public:
    TInputList();

    void clear();
    /// Adds a path in its place; returns false when an equal one is already listed.
    bool add(const QString &pad);
    int count() const { return static_cast<int>(lijst.size()); }
    bool isEmpty() const { return lijst.isEmpty(); }
    const QString &operator[](int i) const { return lijst[i]; }
    const QStringList &paden() const { return lijst; }

private:
    QCollator collator;
    QStringList lijst;
};

/// Adds to `lijst` every file in `map` and all its sub-directories whose name ends in
/// `extensie` (".srt", say), letter case ignored. Hidden files are included; hidden
/// directories, directories reached through a symbolic link and unreadable ones are passed
/// over without a message. A directory whose name ends in the extension is no file. The
/// paths added are `map` with a trailing "/" followed by the names below it.
void zoekBestanden(const QString &map, const QString &extensie, TInputList &lijst);
