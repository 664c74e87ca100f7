// Path rules of the platform the program runs on. On Windows "\", "/" and ":" end the directory
// part of a path; elsewhere "/" is the only delimiter and ":" is an ordinary character.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lumaro {

#ifdef _WIN32
inline constexpr char16_t padScheiding = u'\\';
#else
inline constexpr char16_t padScheiding = u'/';
#endif

/// True for the characters that end the directory part of a path.
bool isPadScheiding(char16_t c);

/// Everything up to and including the last delimiter; empty when there is none.
std::u16string mapDeel(std::u16string_view pad);

/// Everything after the last delimiter; the whole text when there is none.
std::u16string naamDeel(std::u16string_view pad);

/// The file-name part without its extension (everything from its last "." on).
std::u16string naamZonderExtensie(std::u16string_view pad);

/// Replaces the extension when the last of ".", and the delimiters is a "."; appends
/// `extensie` (with its dot) otherwise: a.b.srt gives a.b.vtt, notes gives notes.vtt.
std::u16string veranderExtensie(std::u16string_view pad, std::u16string_view extensie);

/// Appends a delimiter unless the text already ends with one.
std::u16string metScheiding(std::u16string_view pad);

/// The bytes of a path held as UTF-16. A name need not be valid UTF-8: each byte that does
/// not decode is held as the lone surrogate U+DC80 + (byte - 0x80) (see vanPad), and comes
/// back here as that byte, so every path the system gives survives the round trip.
std::string padBytes(std::u16string_view pad);

/// The filesystem form of a path held as UTF-16 (the bytes of padBytes).
std::filesystem::path naarPad(std::u16string_view pad);

/// The UTF-16 form of a path's bytes: valid UTF-8 decoded, every other byte kept as a lone
/// surrogate U+DC80 + (byte - 0x80). Lossless: padBytes(vanPad(b)) == b for all bytes.
std::u16string vanPad(std::string_view bytes);

/// True when a regular file (not a directory, FIFO or device) exists at the path; a link counts
/// when its target is one.
bool bestandBestaat(std::u16string_view pad);

/// The absolute form of a path with "." and ".." resolved, as the error messages show it: the
/// path's own bytes (see toonbaar for showing them).
std::string volledigPad(std::u16string_view pad);

} // namespace lumaro
