// The encodings of the inputs. A file is read as UTF-8 when it is well-formed UTF-8; what is
// not (a file with a UTF-16 or UTF-32 byte-order mark, one that fails as UTF-8, or every file
// when the user names an encoding) is decoded here, over the bytes as they were read.
#pragma once

#include <string>
#include <string_view>

namespace lumaro {

/// The user's choice of how inputs are read: empty to read UTF-8 and detect the encoding of
/// a file that is not; coderingUtf8 to read UTF-8 only; any other name, of an encoding that
/// iconv knows, to read every input in it. A UTF-16 or UTF-32 byte-order mark decides over
/// every choice.
inline constexpr std::string_view coderingUtf8 = "utf-8";

/// The choice for a name as the user gives it: "auto" (any letter case) is empty, "utf-8" and
/// "utf8" are coderingUtf8, any other name stays as given.
std::string coderingKeuze(std::string_view naam);

/// Whether iconv can read the choice (empty and coderingUtf8 always can).
bool bekendeCodering(std::string_view keuze);

/// Whether bytes in this choice go through the program's own UTF-8 reading: with the choice
/// empty or UTF-8, or beginning with the UTF-8 byte-order mark, and without a UTF-16 or
/// UTF-32 one.
bool leesAlsUtf8(std::string_view bytes, std::string_view keuze);

/// Whether a file that fails as UTF-8 is given to the detector under this choice.
inline bool detecteert(std::string_view keuze)
{
    return keuze.empty();
}

/// Decodes a whole file's bytes into UTF-8 without a byte-order mark. A UTF-16 or UTF-32 mark
/// decides the encoding; otherwise a named choice does, or (choice empty) the detector. A
/// name is read as its superset, as the WHATWG Encoding Standard maps labels (ISO-8859-1 as
/// windows-1252, GB2312 as gb18030, Shift_JIS as CP932, ...), and `gebruikt` gets the
/// encoding used by its WHATWG name in lower case ("windows-1250", "utf-16le"). Throws
/// EEncodingError: with nietHerkend set when the detector tells nothing or its guess does not
/// decode, with "the file could not be read as NAME" when a named encoding fails.
std::string decodeerInvoer(std::string_view bytes, std::string_view keuze, std::string &gebruikt);

} // namespace lumaro
