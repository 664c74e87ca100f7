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

/// Something a directory search met and could not take.
struct TZoekFout {
    /// The path, in the form of the paths that the search adds.
    QString pad;
    /// What was wrong: "cannot read the folder: <reason>", "not a regular file",
    /// "cannot follow the link: <reason>", or "not followed: a symbolic link owned by
    /// another user".
    QString melding;
};

/// Adds to `lijst` every file in `map` and all its sub-directories whose name ends in
/// `extensie` (".srt", say), letter case ignored. Hidden files are included; hidden
/// directories and directories reached through a symbolic link are passed over, and a link
/// to a file counts as that file. A directory whose name ends in the extension is searched
/// like any other. The names are read as bytes, so that a name that is not valid UTF-8 is
/// kept without loss (see lumaro::vanPad). The paths added are `map` with a trailing "/"
/// followed by the names below it. `map` is opened as named; every folder below it is
/// entered by name without following a link.
///
/// Returns, in the order of their paths, what the search met and could not take: a folder
/// that cannot be read (`map` itself included), and every entry whose name ends in the
/// extension that is no regular file: a pipe, a device, a socket, or a link that leads
/// nowhere; and, run as root, every such entry that is a link another user owns ("not
/// followed: a symbolic link owned by another user"), which is never followed.
QList<TZoekFout> zoekBestanden(const QString &map, const QString &extensie, TInputList &lijst);
