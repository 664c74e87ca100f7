// Scans of many bytes or UTF-16 code units at a time: eight bytes (or four units) in one
// 64-bit word, sixteen units in an SSE2 register. They are the fast paths of the line
// cutting and the text checks; each has a plain unit-by-unit twin in the tests, compared on
// random input.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumaro {

// Only little-endian machines are built for: the first byte in memory is the lowest one.
static_assert(std::endian::native == std::endian::little, "the word scans assume little-endian");

/// Eight bytes at a time: the high bit of every byte of w that equals b, and nothing else.
constexpr uint64_t gelijkeBytes(uint64_t w, unsigned char b)
{
    const uint64_t x = w ^ (0x0101010101010101ull * b);
    return ~(((x & 0x7F7F7F7F7F7F7F7F) + 0x7F7F7F7F7F7F7F7F) | x) & 0x8080808080808080;
}

/// Four UTF-16 code units at a time: the high bit of every unit of w that equals c.
constexpr uint64_t gelijkeEenheden(uint64_t w, char16_t c)
{
    const uint64_t x = w ^ (0x0001000100010001ull * c);
    return ~(((x & 0x7FFF7FFF7FFF7FFF) + 0x7FFF7FFF7FFF7FFF) | x) & 0x8000800080008000;
}

/// The high bit of every byte of w that is not ASCII.
constexpr uint64_t hogeBytes(uint64_t w)
{
    return w & 0x8080808080808080;
}

/// How many bytes come before the first one marked in a result of gelijkeBytes (not 0).
constexpr int bytesVoor(uint64_t gemarkeerd)
{
    return std::countr_zero(gemarkeerd) / 8;
}

/// Whether some byte of w is below `grens` (at most 0x80). Which byte it is, is not told:
/// a borrow may mark the bytes above it as well.
constexpr bool heeftByteOnder(uint64_t w, unsigned char grens)
{
    return ((w - 0x0101010101010101ull * grens) & ~w & 0x8080808080808080ull) != 0;
}

/// Whether an end text holds a byte that no time holds (a time is digits, ":", "." and ","): a
/// blank, or settings right after the end time. Eight bytes at a time: nearly every end text
/// is a bare time.
inline bool heeftNietTijdByte(std::string_view s)
{
    // A byte below "," (0x2C) or from ";" (0x3B) up gets its high bit, and so does one that
    // is not ASCII; a carry or borrow out of a marked byte spoils only what is marked anyway.
    auto buiten = [](uint64_t w) {
        return (((w + 0x4545454545454545ull) | w) | ((w - 0x2C2C2C2C2C2C2C2Cull) & ~w))
            & 0x8080808080808080ull;
    };
    if (s.size() >= 8) {
        uint64_t w;
        uint64_t gevonden = 0;
        for (size_t i = 0; i + 8 <= s.size(); i += 8) {
            std::memcpy(&w, s.data() + i, 8);
            gevonden |= buiten(w);
        }
        std::memcpy(&w, s.data() + s.size() - 8, 8);
        return (gevonden | buiten(w)) != 0;
    }
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x2C || static_cast<unsigned char>(c) >= 0x3B)
            return true;
    return false;
}

// Nearly every cue text is scanned for markup characters that it does not hold, three times
// on its way through a conversion. With SSE2 sixteen code units at a time, packed into bytes
// (a unit above U+00FF becomes 0x00 or 0xFF, never a character looked for); elsewhere four
// at a time in a 64-bit word.
#if defined(__SSE2__)
inline __m128i laadPakket(const char16_t *p)
{
    return _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)),
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 8)));
}

// One bit for each of the sixteen units that is one of `tekens`.
template <char16_t... tekens> int masker(__m128i pakket)
{
    __m128i gelijk = _mm_setzero_si128();
    ((gelijk
         = _mm_or_si128(gelijk, _mm_cmpeq_epi8(pakket, _mm_set1_epi8(static_cast<char>(tekens))))),
        ...);
    return _mm_movemask_epi8(gelijk);
}
#endif

template <char16_t... tekens> uint64_t woordMasker(std::u16string_view s, size_t i)
{
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    return (gelijkeEenheden(w, tekens) | ...);
}

template <char16_t... tekens> bool isEenVan(char16_t c)
{
    return ((c == tekens) || ...);
}

/// Whether s holds one of the code units `tekens`.
template <char16_t... tekens> bool bevatEen(std::u16string_view s)
{
    const size_t n = s.size();
#if defined(__SSE2__)
    if (n >= 16) {
        for (size_t i = 0; i + 16 <= n; i += 16)
            if (masker<tekens...>(laadPakket(s.data() + i)) != 0)
                return true;
        // The last units as one more pack, overlapping the one before.
        return masker<tekens...>(laadPakket(s.data() + n - 16)) != 0;
    }
#endif
    size_t i = 0;
    for (; i + 4 <= n; i += 4)
        if (woordMasker<tekens...>(s, i) != 0)
            return true;
    for (; i < n; ++i)
        if (isEenVan<tekens...>(s[i]))
            return true;
    return false;
}

/// Whether s holds one of the code units `tekens`, or two spaces in a row.
template <char16_t... tekens> bool bevatEenOfTweeSpaties(std::u16string_view s)
{
    const size_t n = s.size();
#if defined(__SSE2__)
    if (n >= 16) {
        auto pakket = [&](size_t i, int &spaties) {
            const __m128i p = laadPakket(s.data() + i);
            spaties = masker<u' '>(p);
            return masker<tekens...>(p) != 0 || (spaties & (spaties >> 1)) != 0;
        };
        int spaties = 0;
        int vorigeSpatie = 0; // the last unit of the previous pack
        size_t i = 0;
        for (; i + 16 <= n; i += 16) {
            if (pakket(i, spaties) || (spaties & vorigeSpatie) != 0)
                return true;
            vorigeSpatie = spaties >> 15;
        }
        // Every pair within the first i units has been seen; the last sixteen hold the rest.
        return i < n && pakket(n - 16, spaties);
    }
#endif
    size_t i = 0;
    for (; i + 5 <= n; i += 4)
        if ((woordMasker<tekens...>(s, i) | (woordMasker<u' '>(s, i) & woordMasker<u' '>(s, i + 1)))
            != 0)
            return true;
    for (; i < n; ++i)
        if (isEenVan<tekens...>(s[i]) || (s[i] == u' ' && i + 1 < n && s[i + 1] == u' '))
            return true;
    return false;
}

} // namespace lumaro
