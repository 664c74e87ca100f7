// Conversions between a cue time in milliseconds and its text in a subtitle file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumaro {

/// The twelve-character text "hh:mm:ss,ttt" of a time. The sign and whole days are dropped,
/// so the hours field is the hour of the day.
std::u16string maakTijd(int64_t ms);

/// Writes the twelve characters that maakTijd gives into doel.
void schrijfTijd(char16_t *doel, int64_t ms);
void schrijfTijd(char *doel, int64_t ms);

/// Reads a time stamp by its fixed character positions, in either "hh:mm:ss,ttt" or
/// WebVTT's "mm:ss.ttt" form. Throws EConvertError for a field that is no integer.
int64_t leesTijd(std::u16string_view tekst);

/// leesTijd for the usual case, a time whose fields are all plain digits, on UTF-8 bytes.
/// Returns false, leaving ms alone, for anything else: that goes to leesTijd.
bool leesGewoneTijd(std::string_view tekst, int64_t &ms);

/// The runtime's text-to-integer rule: leading spaces, an optional sign, decimal digits or
/// a "$", "x", "X", "0x" or "0X" hexadecimal prefix, nothing after. Throws EConvertError.
int32_t strToInt(std::u16string_view tekst);

} // namespace lumaro
