// Conversions between a cue time in milliseconds and its text in a subtitle file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumaro {

/// Most characters that maakTijd gives: the hours of the largest time take 13 digits.
inline constexpr size_t maxTijdLengte = 23;

/// The text "hh:mm:ss,ttt" of a time, the hours being all of its whole hours in at least two
/// digits, so that a time of a day or more is written as it is. A negative time is written as
/// "00:00:00,000".
std::u16string maakTijd(int64_t ms);

/// Writes the characters that maakTijd gives into doel, which has room for maxTijdLengte;
/// returns how many were written. The "," before the milliseconds is always the fourth from
/// the end.
size_t schrijfTijd(char *doel, int64_t ms);

/// Reads a time stamp by its fixed character positions, in either "hh:mm:ss,ttt" or
/// WebVTT's "mm:ss.ttt" form; hours of three or more characters before the first ":" move
/// the later fields to the right, and hours of one digit ("0:00:03,120") to the left. Throws
/// EConvertError for a field that is no integer.
int64_t leesTijd(std::u16string_view tekst);

/// leesTijd without its shortcuts, field by field as the rules read: what the shortcuts are
/// checked against.
int64_t leesTijdVeldVoorVeld(std::u16string_view tekst);

/// leesTijd for the usual case, a time whose fields are all plain digits, on UTF-8 bytes.
/// Returns false, leaving ms alone, for anything else: that goes to leesTijd.
bool leesGewoneTijd(std::string_view tekst, int64_t &ms);

/// The runtime's text-to-integer rule: leading spaces, an optional sign, decimal digits or
/// a "$", "x", "X", "0x" or "0X" hexadecimal prefix, nothing after. Throws EConvertError.
int32_t strToInt(std::u16string_view tekst);

} // namespace lumaro
