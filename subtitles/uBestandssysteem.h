// Every call of the system's file system that the core, the input search and both programs
// make, in one place: folders opened one name at a time, never through a link where none
// may be followed, and every file read and written relative to an open folder, so that a
// folder swapped for a link after the plan was made cannot move a read or a write. A port
// to another system replaces this file.
#pragma once

#include "uTijdelijk.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumaro {

/// A file or folder that cannot be reached as the batch needs it; what() is the message
/// the user sees after "PATH: ".
class EPadFout : public std::runtime_error {
public:
    explicit EPadFout(const std::string &melding, bool ontbreekt = false)
        : std::runtime_error(melding)
        , nietGevonden(ontbreekt)
    { }
    /// The file or a folder on its way does not exist (or is a plain file): "not found".
    bool nietGevonden;
};

/// Run as root, a symbolic link that another user owns is never followed: the kernel's own
/// guard still follows one whose owner owns the folder it stands in.
inline constexpr const char *vreemdeLinkMelding
    = "not followed: a symbolic link owned by another user";

/// An open folder, closed with the object.
class TMap {
public:
    TMap() = default;
    explicit TMap(int fd)
        : descriptor(fd)
    { }
    ~TMap();
    TMap(TMap &&ander) noexcept;
    TMap &operator=(TMap &&ander) noexcept;
    TMap(const TMap &) = delete;
    TMap &operator=(const TMap &) = delete;

    int fd() const { return descriptor; }
    bool isOpen() const { return descriptor >= 0; }
    /// A second descriptor of the same folder.
    TMap kopie() const;

private:
    int descriptor = -1;
};

/// Why a folder could not be opened.
struct TPadFout {
    enum class TSoort {
        geen,
        systeem, // `fout` says why; ENOENT and ENOTDIR: something on the way is missing
        link, // a name below the named part is a symbolic link
        vreemdeLink, // run as root, a link that another user owns
        maken, // a missing folder could not be created (`fout`)
    } soort
        = TSoort::geen;
    int fout = 0;
    /// The path of the folder at fault (for link and maken).
    std::string waar;
};

/// Opens the folder `pad` as named: every symbolic link on the way is followed as the system
/// would, except, run as root, one that another user owns. With `maak` the folders that do
/// not exist are created, none of them through a link. With `leesbaar` the folder can be
/// read (leesMap); otherwise it is only a place to open names in.
TMap openGenoemd(const std::string &pad, bool maak, bool leesbaar, TPadFout &fout);

/// Opens the folder `onder` ("a/b", names separated by "/"; empty for `boven` itself) below
/// the open folder `boven`, whose path `bovenPad` the messages start from. No symbolic link
/// is followed: a name on the way that is one fails with TSoort::link.
TMap openOnder(const TMap &boven, const std::string &bovenPad, std::string_view onder, bool maak,
    bool leesbaar, TPadFout &fout);

/// What stands at a name.
enum class TSoort { niets, bestand, map, link, anders, vreemdeLink };

/// What the path names, links followed as openGenoemd follows them; `niets` with the
/// system's reason in `fout` when it cannot be looked at (ENOENT: it does not exist).
TSoort soortGenoemd(const std::string &pad, int &fout);

/// What a path names as the system finds it by its path, for the plan that looks at the
/// paths once before anything is read.
struct TPadInfo {
    bool isLink = false;
    uint64_t apparaat = 0;
    uint64_t inode = 0;
};

/// Looks at `pad`, following a link at its end only with `volgLink`; false when nothing
/// can be found there.
bool bekijkPad(const std::string &pad, bool volgLink, TPadInfo &info);

/// The target of the link `pad`; false when it is none or cannot be read.
bool leesLinkPad(const std::string &pad, std::string &doel);

/// One entry of a folder.
struct TMapItem {
    std::string naam;
    TSoort soort; // bestand, map, link or anders
};

/// The entries of a folder opened with `leesbaar`, without "." and "..". Returns 0 or the
/// system's reason.
int leesMap(const TMap &map, std::vector<TMapItem> &items);

/// What the link `naam` in `map` leads to: bestand, map or anders; `niets` with the reason
/// in `fout` when it leads nowhere; `vreemdeLink` when run as root and another user owns it.
TSoort soortAchterLink(const TMap &map, const std::string &naam, int &fout);

/// An input opened for reading.
struct TInvoerBestand {
    std::FILE *stroom = nullptr;
    /// Its size when it was opened.
    uint64_t grootte = 0;
    uint32_t rechten = 0;
    /// The owner of the file itself (after links).
    uint32_t eigenaar = 0;
    /// The permission bits that an output of it may keep: no read bit for group or others
    /// unless the input's own bits and the search bits of every folder on its real path
    /// grant that class.
    uint32_t rechtenMasker = 0777;
};

/// Opens the file `naam` in `map` for reading, links at its name followed as openGenoemd
/// follows them. Throws EPadFout ("not found", "not a regular file", a link not followed)
/// or returns the system's reason in `fout` (0 when opened).
TInvoerBestand openInvoer(const TMap &map, const std::string &naam, int &fout);

/// The size of an open file now.
uint64_t grootteNu(std::FILE *stroom);

/// What stands at the name of an output.
struct TBestaand {
    TSoort soort = TSoort::niets; // niets, bestand, map, link or anders
    uint32_t rechten = 0;
    uint32_t eigenaar = 0;
    uint32_t groep = 0;
};

/// Looks at `naam` in `map` without following a link; returns 0 (also when nothing stands
/// there) or the system's reason.
int bekijk(const TMap &map, const std::string &naam, TBestaand &bestaand);

/// 0 when the user running the program may write the file `naam` in `map`, else the reason.
int magSchrijven(const TMap &map, const std::string &naam);

/// The permission bits that the system gives a new file of the program by default (0666
/// without the bits of the umask it started with).
uint32_t nieuweRechten();

/// How a complete temporary file becomes the output.
struct TAfronding {
    /// The output's permission bits.
    uint32_t rechten = 0;
    /// Given to this owner and group (an old output's, kept); otherwise it belongs to the
    /// user running the program.
    std::optional<std::pair<uint32_t, uint32_t>> eigenaar;
    /// Its bytes reach the disk before the rename.
    bool synchroon = false;
    /// It replaces whatever stands at the name; otherwise it is renamed only onto a free
    /// name (EEXIST when one appeared).
    bool vervang = true;
};

/// The temporary file of an output in its folder, `.NAME.XXXXXXXX.lumaro-tmp`: created only
/// for the user running the program (0600), held with an exclusive lock for as long as it
/// is written, so that a later run that finds it unlocked knows its writer is gone and
/// removes it. Removed with the object unless it became the output.
class TTijdelijkBestand {
public:
    TTijdelijkBestand(const TMap &folder, std::string doelNaam)
        : map(folder.fd())
        , doel(std::move(doelNaam))
    { }
    ~TTijdelijkBestand()
    {
        if (!klaar)
            weg();
    }
    TTijdelijkBestand(const TTijdelijkBestand &) = delete;
    TTijdelijkBestand &operator=(const TTijdelijkBestand &) = delete;

    /// Creates the file, after removing the left-overs of runs that are gone from the folder
    /// (once per folder and process). Returns 0 or the system's reason.
    int maak();
    /// Appends bytes; returns 0 or the system's reason.
    int schrijf(std::string_view stuk);
    /// Gives the file its bits and owner, closes it and renames it to the output's name.
    /// Returns 0 or the system's reason (EEXIST: something appeared at the name that is to
    /// be kept); the temporary file is then gone.
    int rondAf(const TAfronding &afronding);

private:
    int map;
    std::string doel;
    std::string naam;
    int fd = -1;
    bool klaar = false;
    std::optional<TTijdelijkeNaam> gemeld;

    void weg();
};

/// Removes the left-over temporary files of runs that are gone from the open folder: hidden
/// regular files whose name ends in the temporary suffix and whose lock can be taken.
/// Returns how many it removed.
int ruimOp(const TMap &map);

/// For the registry of temporary files: creates `naam` in the folder `map` exclusively,
/// without following a link, only for the user running the program. Returns the
/// descriptor or -1 with errno.
int maakInMap(int map, const char *naam);

/// Removes `naam` from the folder `map`. Async-signal-safe.
void verwijderUitMap(int map, const char *naam) noexcept;

} // namespace lumaro
