// A text file held as a list of trimmed lines: read from UTF-8, written back as UTF-8 with
// a byte-order mark (unless asked not to) and CR LF after every line. Every file the program
// writes goes through here.
#pragma once

#include "uRegels.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumaro {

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

    /// Reads fileNaam into deRegels. A missing file (or a directory) is not an error:
    /// everything stays as it was. Throws EFOpenError (with "File too large" for a file of
    /// maxTekstBytes or more, refused before any of it is read) or EEncodingError.
    void leesBestand();

    /// Writes deRegels to fileNaam. The bytes go to a new temporary file in the same folder
    /// that is renamed over fileNaam only when complete, so that fileNaam is at every moment
    /// either its old contents or the new ones whole. A link at fileNaam is replaced, never
    /// its target; a file there keeps its permission bits (and, where the system allows, its
    /// owner), and a new file gets deRechten. Throws EFCreateError (with "Cannot create
    /// folder" when one of the folders to create cannot be) or EFBestaatAl; the old file is
    /// then as it was and the temporary file gone.
    void schrijfBestand() const;
};

/// Splits file contents into trimmed lines by the program's line-end rules (CR, LF and
/// CR LF; a final line end opens no further line) and appends them. The bytes must not
/// include a byte-order mark. Throws EEncodingError when they are not well-formed UTF-8;
/// the list is then left as it was; ETeGroot for more than maxTekstBytes.
void decodeerRegels(const char *begin, const char *eind, TRegels &regels);

/// The exact bytes that schrijfBestand writes for these lines, with or without the
/// byte-order mark.
std::string codeerRegels(const TRegels &regels, bool metBom = true);

} // namespace lumaro
