// A text file held as a list of trimmed lines: read from UTF-8, written back as UTF-8 with
// a byte-order mark (unless asked not to) and CR LF after every line. Every file the program
// writes goes through here.
#pragma once

#include "uBestandssysteem.h"
#include "uRegels.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumaro {

/// Where a file of a conversion lies: a folder opened as named (links followed, see
/// openGenoemd), the folders below it entered without following any link, and the file's
/// name there. The folder is opened at the file's turn and kept open for its read or write.
struct TPlek {
    /// The path opened as named ("a/b" or "/a/b"), as bytes.
    std::string genoemd;
    /// The folders below it, "x/y"; empty for none.
    std::string onder;
    std::string naam;
    /// The place whose open folder this one shares (an output beside its input).
    const TPlek *zelfdeMapAls = nullptr;

    /// The place of a path: its folder as named.
    static TPlek van(std::u16string_view pad);

    /// The open folder, opened when it is not yet (with `maak`, creating what is missing).
    /// Throws EPadFout for what the user is told after "PATH: " (not found, a link on the
    /// way, a link not followed), else EFOpenError (an input's) or EFCreateError (an
    /// output's) naming `bestand`.
    const TMap &open(bool alsUitvoer, bool maak, std::u16string_view bestand) const;

private:
    mutable TMap map;
};

class TLeesFile {
public:
    TLeesFile();
    virtual ~TLeesFile();

    TLeesFile(const TLeesFile &) = delete;
    TLeesFile &operator=(const TLeesFile &) = delete;

    /// Full path of the file to read or write; set before each leesBestand and schrijfBestand.
    std::u16string fileNaam;
    /// Name of the file last read, without directory and extension.
    std::u16string deNaam;
    /// The lines of the file.
    TRegels deRegels;
    /// The lines of deRegels, as read, that held blanks and nothing else, in order.
    std::vector<size_t> witRegels;
    /// Number of lines as of the end of the last leesBestand.
    int32_t aantalRegels = 0;
    /// The permission bits of the file last read, which schrijfBestand gives a new file; 0
    /// before any read, and a new file then gets the system's default.
    uint32_t deRechten = 0;
    /// Whether the file that schrijfBestand writes begins with a UTF-8 byte-order mark.
    bool metBom = true;
    /// Whether schrijfBestand replaces what stands at fileNaam. When false it only ever
    /// writes a new name, and throws EFBestaatAl, writing nothing, when anything stands
    /// there (a file, a link), also when it appears while the new file is being written.
    bool vervangBestaand = true;
    /// Whether schrijfBestand first creates the folders of fileNaam that do not exist.
    bool maakMappen = false;
    /// Whether schrijfBestand waits until the new file's bytes are on the disk before it
    /// gives it the output's name.
    bool synchroon = false;
    /// Where leesBestand reads or schrijfBestand writes fileNaam, set by a caller that
    /// reaches the file through open folders; unset, the folder of fileNaam is opened as
    /// named.
    const TPlek *plek = nullptr;
    /// The owner of the real file (after links) last read; an old output keeps its owner
    /// only when it is this one.
    std::optional<uint32_t> deEigenaar;
    /// The permission bits that an output of the file last read may have: its read bits
    /// for group and others only where the file and every folder on its way grant them.
    uint32_t rechtenMasker = 0777;

    /// How leesBestand reads the file's bytes (see coderingKeuze in uCodering.h): empty
    /// detects the encoding of a file that is not UTF-8.
    std::string codering;
    /// The encoding the file last read was read in, by its WHATWG name, when it was not
    /// UTF-8; empty for UTF-8.
    std::string gelezenAls;

    /// Reads fileNaam into deRegels. A missing file (or a directory) is not an error:
    /// everything stays as it was, unless `plek` is set: then it throws EPadFout ("not
    /// found", "not a regular file", a link on the way). Throws EFOpenError (with "File too
    /// large" for a file of maxTekstBytes or more, refused before any of it is read),
    /// EPadFout("the file changed while it was read") when its size at the end is not the
    /// size it had when it was opened, or EEncodingError.
    /// The encoding is as `codering` says; see decodeerInvoer for the rest.
    void leesBestand();

    /// Writes deRegels to fileNaam. The bytes go to a new temporary file in the same folder
    /// that is renamed over fileNaam only when complete, so that fileNaam is at every moment
    /// either its old contents or the new ones whole. A link at fileNaam is replaced, never
    /// its target; a file there keeps its permission bits (and, where the system allows, its
    /// owner when that is deEigenaar), and a new file gets deRechten; both within
    /// rechtenMasker. Throws EFCreateError (with "Cannot create folder" when one of the
    /// folders to create cannot be), EPadFout (a link on the way) or EFBestaatAl; the old
    /// file is then as it was and the temporary file gone.
    void schrijfBestand() const;
};

/// Splits file contents into trimmed lines by the program's line-end rules (CR, LF and
/// CR LF; a final line end opens no further line) and appends them. The bytes must not
/// include a byte-order mark. Throws EEncodingError when they are not well-formed UTF-8;
/// the list is then left as it was; ETeGroot for more than maxTekstBytes. `witRegels`, when
/// given, gets the index of each line that held blanks and nothing else.
void decodeerRegels(
    const char *begin, const char *eind, TRegels &regels, std::vector<size_t> *witRegels = nullptr);

/// The exact bytes that schrijfBestand writes for these lines, with or without the
/// byte-order mark.
std::string codeerRegels(const TRegels &regels, bool metBom = true);

} // namespace lumaro
