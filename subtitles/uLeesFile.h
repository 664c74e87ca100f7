// A text file held as a list of trimmed lines: read from UTF-8, written back as UTF-8 with
// a byte-order mark and CR LF after every line. Every file the program writes goes through here.
#pragma once

#include "uRegels.h"

#include <cstdint>
#include <string>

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
    /// Number of lines as of the end of the last leesBestand.
    int32_t aantalRegels = 0;
    /// The permission bits of the file last read, which schrijfBestand gives a new file; 0
    /// before any read, and a new file then gets the system's default.
    uint32_t deRechten = 0;

    /// Reads fileNaam into deRegels. A missing file (or a directory) is not an error:
    /// everything stays as it was. Throws EFOpenError or EEncodingError.
    void leesBestand();

    /// Writes deRegels to fileNaam. The bytes go to a new temporary file in the same folder
    /// that is renamed over fileNaam only when complete, so that fileNaam is at every moment
    /// either its old contents or the new ones whole. A link at fileNaam is replaced, never
    /// its target; a file there keeps its permission bits (and, where the system allows, its
    /// owner), and a new file gets deRechten. Throws EFCreateError; the old file is then as
    /// it was and the temporary file gone.
    void schrijfBestand() const;
};

/// Splits file contents into trimmed lines by the program's line-end rules (CR, LF and
/// CR LF; a final line end opens no further line) and appends them. The bytes must not
/// include a byte-order mark. Throws EEncodingError when they are not well-formed UTF-8;
/// the list is then left as it was.
void decodeerRegels(const char *begin, const char *eind, TRegels &regels);

/// The exact bytes that schrijfBestand writes for these lines.
std::string codeerRegels(const TRegels &regels);

} // namespace lumaro
