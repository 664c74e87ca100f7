// The sorted list of input files that the window and the converter share, and the search of
// a directory tree for them. Standard C++ only: the converter starts without a GUI framework.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Input paths in ascending order by the user's collation (LC_ALL, LC_COLLATE or LANG),
/// letter case ignored. In the C and POSIX locales and C.UTF-8 that is the order of the
/// UTF-16 code units after Unicode's simple case folding; in any other locale the C library
/// compares the paths in lower case. Paths that the order puts alike keep a fixed order among
/// themselves by their code units. A path that names the same file as one already listed is
/// not added: on Windows that is the same text in any letter case, elsewhere only the same
/// text, since a.srt and A.srt are two files there.
class TInputList {
public:
    void clear();
    /// Adds a path in its place; returns false when it is already listed.
    bool add(const std::u16string &pad);
    /// Adds many paths at once, faster than one by one for large numbers; returns how many
    /// were new. The list ends up as if each had been added with add() in turn.
    int add(const std::vector<std::u16string> &paden);
    int count() const { return static_cast<int>(lijst.size()); }
    bool isEmpty() const { return lijst.empty(); }
    const std::u16string &operator[](int i) const { return lijst[static_cast<size_t>(i)]; }
    const std::vector<std::u16string> &paden() const { return lijst; }

private:
    std::vector<std::u16string> lijst;
    // The collation key of each path in lijst, at the same place.
    std::vector<std::u32string> sleutels;
};

/// The collation key of a path as TInputList orders it: two paths compare as their keys do,
/// and paths with equal keys are ordered alike. `cOrde` chooses the order of the C locale
/// whatever the user's locale is.
std::u32string sorteerSleutel(std::u16string_view pad, bool cOrde = false);

/// Something a directory search met and could not take.
struct TZoekFout {
    /// The path, in the form of the paths that the search adds.
    std::u16string pad;
    /// What was wrong, in UTF-8: "cannot read the folder: <reason>", "not a regular file",
    /// "cannot follow the link: <reason>", or "not followed: a symbolic link owned by
    /// another user".
    std::string melding;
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
/// Returns, in the order of their paths' code units, what the search met and could not take:
/// a folder that cannot be read (`map` itself included), and every entry whose name ends in
/// the extension that is no regular file: a pipe, a device, a socket, or a link that leads
/// nowhere; and, run as root, every such entry that is a link another user owns ("not
/// followed: a symbolic link owned by another user"), which is never followed.
std::vector<TZoekFout> zoekBestanden(
    const std::u16string &map, std::u16string_view extensie, TInputList &lijst);
