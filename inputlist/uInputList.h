// The sorted list of input files that the window and the converter share, and the search of
// a directory tree for them.
#pragma once

#include <QCollator>
#include <QString>
#include <QStringList>

/// Input paths in ascending order by the user's locale, letter case ignored. Paths that the
/// locale orders alike keep a fixed order among themselves by their code units. A path that
/// names the same file as one already listed is not added: on Windows that is the same text
/// in any letter case, elsewhere only the same text, since a.srt and A.srt are two files there.
class TInputList {
public:
    TInputList();

    void clear();
    /// Adds a path in its place; returns false when it is already listed.
    bool add(const QString &pad);
    /// Adds many paths at once, faster than one by one for large numbers; returns how many
    /// were new. The list ends up as if each had been added with add() in turn.
    int add(const QStringList &paden);
    int count() const { return static_cast<int>(lijst.size()); }
    bool isEmpty() const { return lijst.isEmpty(); }
    const QString &operator[](int i) const { return lijst[i]; }
    const QStringList &paden() const { return lijst; }

private:
    int vergelijk(const QString &a, const QString &b) const;
    static bool zelfdeBestand(const QString &a, const QString &b);

    QCollator collator;
    QStringList lijst;
};

/// Adds to `lijst` every file in `map` and all its sub-directories whose name ends in
/// `extensie` (".srt", say), letter case ignored. Hidden files are included; hidden
/// directories, directories reached through a symbolic link and unreadable ones are passed
/// over without a message. A directory whose name ends in the extension is no file, and
/// neither are devices, pipes, sockets or dangling links. The paths added are `map` with a
/// trailing "/" followed by the names below it.
void zoekBestanden(const QString &map, const QString &extensie, TInputList &lijst);
