// Text rules shared by the whole subtitle core: strings are UTF-16 code units, a "space"
// is U+0020 alone, trimming strips every code unit up to U+0020, rounding is half-to-even.
#pragma once

#include "uScan.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lumaro {

/// True for the code units that trimming removes: everything up to and including U+0020.
inline bool isWit(char16_t c)
{
    return c <= u' ';
}

/// The same for a byte of UTF-8: the bytes of a multi-byte sequence are never white.
inline bool isWit(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

/// A blank between the words of a timing line or a cue setting: a space or a tab.
template <class C> constexpr bool isBlank(C c)
{
    return c == C(' ') || c == C('\t');
}

/// UTF-16 surrogates: the two halves of the pair that stands for a character beyond U+FFFF.
constexpr bool isHogeSurrogaat(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

constexpr bool isLageSurrogaat(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

constexpr bool isSurrogaat(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

/// The character that a high and a low surrogate stand for together.
constexpr char32_t uitPaar(char16_t hoog, char16_t laag)
{
    return 0x10000 + ((char32_t(hoog) - 0xD800) << 10) + (char32_t(laag) - 0xDC00);
}

/// Writes a character (not a surrogate) as one or two UTF-16 code units; returns the end.
constexpr char16_t *schrijfUtf16(char16_t *doel, char32_t c)
{
    if (c < 0x10000) {
        *doel++ = static_cast<char16_t>(c);
    } else {
        *doel++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        *doel++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    return doel;
}

/// Removes leading and trailing code units up to U+0020; U+00A0 and other spaces stay.
std::u16string trim(std::u16string_view s);
/// The trimmed part of a text, without copying it.
template <class C> std::basic_string_view<C> trimView(std::basic_string_view<C> s)
{
    size_t begin = 0;
    size_t eind = s.size();
    while (begin < eind && isWit(s[begin]))
        ++begin;
    while (eind > begin && isWit(s[eind - 1]))
        --eind;
    return s.substr(begin, eind - begin);
}
inline std::u16string_view trimView(std::u16string_view s)
{
    return trimView<char16_t>(s);
}
inline std::string_view trimView(std::string_view s)
{
    return trimView<char>(s);
}

/// Replaces every non-overlapping occurrence of `van`, left to right, without rescanning
/// what was inserted, in place; returns whether anything was replaced. An empty pattern
/// leaves the text as it is.
bool replaceAllIn(std::u16string &s, std::u16string_view van, std::u16string_view naar);
bool replaceAllIn(std::string &s, std::string_view van, std::string_view naar);

/// Lower-cases A to Z only.
std::u16string kleineLetters(std::u16string_view s);

/// UTF-8 form of a UTF-16 string; a lone surrogate becomes U+FFFD so that no ill-formed
/// byte sequence is ever produced.
std::string naarUtf8(std::u16string_view s);
void voegUtf8Toe(std::string &uit, std::u16string_view s);
/// Writes the UTF-8 form to doel, which has room for three bytes per code unit; returns the
/// end of what was written.
char *schrijfUtf8(char *doel, std::u16string_view s);
/// Writes the UTF-8 form of s from position i up to the first `stop` code unit (or the end)
/// to doel, moving doel past what was written; returns the position of the stop.
size_t schrijfUtf8Tot(char *&doel, std::u16string_view s, size_t i, char16_t stop);

/// Replaces `uit` by the UTF-16 form of bytes that are well-formed UTF-8.
void naarUtf16(std::string_view bytes, std::u16string &uit);

/// The length of the well-formed UTF-8 sequence at p (1 to 4), its code point in cp; 0 when
/// the byte at p begins none: a stray continuation byte, an overlong form, a surrogate, a
/// value above U+10FFFF or a sequence cut short by eind.
size_t utf8Teken(const unsigned char *p, const unsigned char *eind, char32_t &cp);

/// Walks bytes that may hold ill-formed UTF-8, as names on disk do: `teken(cp, p, n)` for
/// every well-formed character of n bytes at p, `los(b)` for every byte that begins none.
template <class Teken, class Los> void perUtf8Teken(std::string_view bytes, Teken teken, Los los)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const eind = p + bytes.size();
    while (p < eind) {
        char32_t cp = 0;
        const size_t n = utf8Teken(p, eind, cp);
        if (n == 0) {
            los(*p++);
        } else {
            teken(cp, p, n);
            p += n;
        }
    }
}

/// UTF-16 form of a string that the caller knows to be well-formed UTF-8 (paths, messages).
/// Ill-formed bytes become U+FFFD.
std::u16string vanUtf8(std::string_view s);

/// Double to 64-bit integer, an exact half going to the even neighbour. Values outside
/// the 64-bit range saturate and NaN gives 0, so no conversion is ever undefined.
int64_t afgerond(double v);

/// Double to 64-bit integer toward zero, saturating like afgerond.
int64_t afgekapt(double v);

} // namespace lumaro
