// Names and messages as a terminal or a message box may show them: no control character
// reaches the screen raw, bytes that are no UTF-8 show as \xHH, and the width of a text is
// counted in the columns that a terminal gives it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumaro {

/// The text with every control character escaped: "\n", "\t", "\r", "\e" for those, "\xHH"
/// for the other C0 controls, DEL, the C1 controls and the Bidi_Control characters (U+061C,
/// U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069; each byte of its UTF-8 form), and
/// "\xHH" for every byte that is not part of well-formed UTF-8. Everything else stays, so
/// the result is well-formed UTF-8 without control characters. A path's bytes (volledigPad,
/// padBytes) and the core's messages go through here before they are shown.
std::string toonbaar(std::string_view bytes);

/// The same for a path or message held as UTF-16, with the bytes of a name that were no
/// UTF-8 (the lone surrogates of vanPad) shown as "\xHH".
std::u16string toonbaar(std::u16string_view tekst);

/// The number of terminal columns a character takes: 2 for the wide East Asian characters
/// and emoji, 0 for combining marks and zero-width characters, 1 otherwise.
int kolommen(char32_t c);

/// The columns of a well-formed UTF-8 text without control characters.
size_t kolommen(std::string_view utf8);

/// The longest end of a well-formed UTF-8 text that takes at most `ruimte` columns.
std::string_view staartBinnen(std::string_view utf8, size_t ruimte);

} // namespace lumaro
