// Scans of many bytes or UTF-16 code units at a time: eight bytes (or four units) in one
// 64-bit word, sixteen units in an SSE2 register. They are the fast paths of the line
// cutting and the text checks. Every scan X has its paths as functions of their own:
// XEenheid, one unit at a time; XWoord, 64-bit words, which machines without SSE2 run;
// XSse2 where the compiler has SSE2. X is the one that the build runs. The tests compare all
// of them on every build, so the word path is exercised on x86 too.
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
/// blank, or settings right after the end time.
inline bool heeftNietTijdByteEenheid(std::string_view s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x2C || static_cast<unsigned char>(c) >= 0x3B)
            return true;
    return false;
}

/// Eight bytes at a time: nearly every end text is a bare time.
inline bool heeftNietTijdByteWoord(std::string_view s)
{
    // A byte below "," (0x2C) or from ";" (0x3B) up gets its high bit, and so does one that
    // is not ASCII; a carry or borrow out of a marked byte spoils only what is marked anyway.
    auto buiten = [](uint64_t w) {
        return (((w + 0x4545454545454545ull) | w) | ((w - 0x2C2C2C2C2C2C2C2Cull) & ~w))
            & 0x8080808080808080ull;
    };
    if (s.size() < 8)
        return heeftNietTijdByteEenheid(s);
    uint64_t w;
    uint64_t gevonden = 0;
    for (size_t i = 0; i + 8 <= s.size(); i += 8) {
        std::memcpy(&w, s.data() + i, 8);
        gevonden |= buiten(w);
    }
    std::memcpy(&w, s.data() + s.size() - 8, 8);
    return (gevonden | buiten(w)) != 0;
}

inline bool heeftNietTijdByte(std::string_view s)
{
    return heeftNietTijdByteWoord(s);
}

/// Where the line that starts at p ends: the first CR or LF, or eind. `hoog` gets the high
/// bit of every byte before it that is not ASCII (and maybe other bits).
inline const char *regelEindeEenheid(const char *p, const char *eind, uint64_t &hoog)
{
    while (p < eind && *p != '\n' && *p != '\r')
        hoog |= static_cast<unsigned char>(*p++);
    return p;
}

inline const char *regelEindeWoord(const char *p, const char *eind, uint64_t &hoog)
{
    while (eind - p >= 8) {
        uint64_t acht;
        std::memcpy(&acht, p, 8);
        const uint64_t einde = gelijkeBytes(acht, '\n') | gelijkeBytes(acht, '\r');
        if (einde == 0) {
            hoog |= acht;
            p += 8;
            continue;
        }
        const int voor = bytesVoor(einde);
        if (voor > 0)
            hoog |= acht & (~uint64_t(0) >> (64 - 8 * voor));
        return p + voor;
    }
    return regelEindeEenheid(p, eind, hoog);
}

inline const char *regelEinde(const char *p, const char *eind, uint64_t &hoog)
{
    return regelEindeWoord(p, eind, hoog);
}

/// Whether a line has work for the spacing fixes: a "<", or a space before one of
/// ", . ? !" or another space.
inline bool heeftSpatieringWerkEenheid(std::string_view regel, size_t i = 0)
{
    for (; i < regel.size(); ++i) {
        const char c = regel[i];
        if (c == '<')
            return true;
        if (c == ' ' && i + 1 < regel.size()) {
            const char n = regel[i + 1];
            if (n == ',' || n == '.' || n == '?' || n == '!' || n == ' ')
                return true;
        }
    }
    return false;
}

inline bool heeftSpatieringWerkWoord(std::string_view regel)
{
    // Eight bytes at a time, each against the byte after it, without a branch per byte.
    // A rough filter (a space before any of U+0020 to U+003F) passes text lines through
    // cheaply; only the spaces it lets through are looked at one by one, which for a
    // timing line are the two before "-->" and the end time.
    auto werkIn = [&](size_t k) {
        uint64_t w, volgende;
        std::memcpy(&w, regel.data() + k, 8);
        std::memcpy(&volgende, regel.data() + k + 1, 8);
        if (gelijkeBytes(w, '<') != 0)
            return true;
        uint64_t kandidaten
            = gelijkeBytes(w, ' ') & gelijkeBytes(volgende & 0xE0E0E0E0E0E0E0E0, 0x20);
        for (; kandidaten != 0; kandidaten &= kandidaten - 1) {
            const size_t i = k + static_cast<size_t>(bytesVoor(kandidaten));
            const char n = regel[i + 1];
            if (n == ',' || n == '.' || n == '?' || n == '!' || n == ' ')
                return true;
        }
        return false;
    };
    if (regel.size() < 9)
        return heeftSpatieringWerkEenheid(regel);
    for (size_t i = 0; i + 9 <= regel.size(); i += 8)
        if (werkIn(i))
            return true;
    // The last bytes as one more window, overlapping the ones before; only the very last
    // byte is outside every window.
    return werkIn(regel.size() - 9) || regel.back() == '<';
}

inline bool heeftSpatieringWerk(std::string_view regel)
{
    return heeftSpatieringWerkWoord(regel);
}

/// Whether the eight bytes at p are all ASCII.
inline bool achtAsciiEenheid(const char *p)
{
    for (int k = 0; k < 8; ++k)
        if (static_cast<unsigned char>(p[k]) >= 0x80)
            return false;
    return true;
}

inline bool achtAsciiWoord(const char *p)
{
    uint64_t acht;
    std::memcpy(&acht, p, 8);
    return hogeBytes(acht) == 0;
}

inline bool achtAscii(const char *p)
{
    return achtAsciiWoord(p);
}

/// Whether the eight code units at p are all ASCII and none of them is `stop`.
inline bool achtAsciiZonderEenheid(const char16_t *p, char16_t stop)
{
    for (int k = 0; k < 8; ++k)
        if (p[k] >= 0x80 || p[k] == stop)
            return false;
    return true;
}

inline bool achtAsciiZonderWoord(const char16_t *p, char16_t stop)
{
    uint64_t laag, hoog;
    std::memcpy(&laag, p, 8);
    std::memcpy(&hoog, p + 4, 8);
    return ((laag | hoog) & 0xFF80FF80FF80FF80) == 0
        && (gelijkeEenheden(laag, stop) | gelijkeEenheden(hoog, stop)) == 0;
}

inline bool achtAsciiZonder(const char16_t *p, char16_t stop)
{
    return achtAsciiZonderWoord(p, stop);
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
template <char16_t... tekens> bool bevatEenEenheid(std::u16string_view s, size_t i = 0)
{
    for (; i < s.size(); ++i)
        if (isEenVan<tekens...>(s[i]))
            return true;
    return false;
}

template <char16_t... tekens> bool bevatEenWoord(std::u16string_view s)
{
    size_t i = 0;
    for (; i + 4 <= s.size(); i += 4)
        if (woordMasker<tekens...>(s, i) != 0)
            return true;
    return bevatEenEenheid<tekens...>(s, i);
}

#if defined(__SSE2__)
template <char16_t... tekens> bool bevatEenSse2(std::u16string_view s)
{
    const size_t n = s.size();
    if (n < 16)
        return bevatEenWoord<tekens...>(s);
    for (size_t i = 0; i + 16 <= n; i += 16)
        if (masker<tekens...>(laadPakket(s.data() + i)) != 0)
            return true;
    // The last units as one more pack, overlapping the one before.
    return masker<tekens...>(laadPakket(s.data() + n - 16)) != 0;
}
#endif

template <char16_t... tekens> bool bevatEen(std::u16string_view s)
{
#if defined(__SSE2__)
    return bevatEenSse2<tekens...>(s);
#else
    return bevatEenWoord<tekens...>(s);
#endif
}

/// Whether s holds one of the code units `tekens`, or two spaces in a row.
template <char16_t... tekens> bool bevatEenOfTweeSpatiesEenheid(std::u16string_view s, size_t i = 0)
{
    const size_t n = s.size();
    for (; i < n; ++i)
        if (isEenVan<tekens...>(s[i]) || (s[i] == u' ' && i + 1 < n && s[i + 1] == u' '))
            return true;
    return false;
}

template <char16_t... tekens> bool bevatEenOfTweeSpatiesWoord(std::u16string_view s)
{
    // Four code units at a time, each against the one after it, without a branch per unit.
    size_t i = 0;
    for (; i + 5 <= s.size(); i += 4)
        if ((woordMasker<tekens...>(s, i) | (woordMasker<u' '>(s, i) & woordMasker<u' '>(s, i + 1)))
            != 0)
            return true;
    return bevatEenOfTweeSpatiesEenheid<tekens...>(s, i);
}

#if defined(__SSE2__)
template <char16_t... tekens> bool bevatEenOfTweeSpatiesSse2(std::u16string_view s)
{
    const size_t n = s.size();
    if (n < 16)
        return bevatEenOfTweeSpatiesWoord<tekens...>(s);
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

template <char16_t... tekens> bool bevatEenOfTweeSpaties(std::u16string_view s)
{
#if defined(__SSE2__)
    return bevatEenOfTweeSpatiesSse2<tekens...>(s);
#else
    return bevatEenOfTweeSpatiesWoord<tekens...>(s);
#endif
}

} // namespace lumaro
