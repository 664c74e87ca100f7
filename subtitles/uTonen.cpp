/*
 * Makes text fit to show in a terminal and measures the columns it takes. Escaping and measuring
 * both walk the bytes with perUtf8Teken, which separates well-formed characters from bytes that
 * begin none; the width of a character comes from a binary search in two sorted tables.
 * staartBinnen uses the same widths but walks from the end. Text is to be escaped before it is
 * measured, since a control character counts as one column here whatever a terminal does with it.
 */
#include "uTonen.h"

#include "uPaden.h"
#include "uTekst.h"

#include <algorithm>
#include <iterator>

namespace lumaro {

namespace {

void voegHexToe(std::string &uit, unsigned char b)
{
    static constexpr char cijfers[] = "0123456789ABCDEF";
    uit += "\\x";
    uit.push_back(cijfers[b >> 4]);
    uit.push_back(cijfers[b & 0xF]);
}

// Both ends belong to the range. A table of these must be in ascending order without overlap,
// because binnen searches it by halving.
struct TBereik {
    char32_t van;
    char32_t tot;
};

// clang-format off
// Combining marks and zero-width characters: the blocks that names and subtitles meet.
constexpr TBereik nulBreed[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0900, 0x0902},
    {0x093A, 0x093A}, {0x093C, 0x093C}, {0x0941, 0x0948}, {0x094D, 0x094D}, {0x0951, 0x0957},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0x302A, 0x302D},
    {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

// East Asian Wide and Fullwidth characters, and the emoji that terminals draw two columns wide.
constexpr TBereik dubbelBreed[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x3029},
    {0x302E, 0x303E},   {0x3041, 0x3096},   {0x309B, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A},
    {0x1F200, 0x1F251}, {0x1F300, 0x1F320}, {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C},
    {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0},
    {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC},
    {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A},
    {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5},
    {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6D7}, {0x1F6EB, 0x1F6EC},
    {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945},
    {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};
// clang-format on

template <size_t N> bool binnen(const TBereik (&tabel)[N], char32_t c)
{
    // upper_bound gives the first range that starts after c, so only the one before it can hold c.
    // In nulBreed both 0x0301 and 0x0400 lead to {0x0300, 0x036F}: the first lies within it, the
    // second is beyond its end. When no range starts at or before c there is no candidate.
    const auto *p = std::upper_bound(std::begin(tabel), std::end(tabel), c,
        [](char32_t w, const TBereik &b) { return w < b.van; });
    return p != std::begin(tabel) && c <= (p - 1)->tot;
}

// The characters that turn the direction of the text after them: a name holding one could
// show itself, and the rest of its line, in another order than its bytes have.
bool isRichtingTeken(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

// The result is for showing, not for reading back: a backslash already in the text is copied as it
// is, so it looks the same as one that starts an escape.
std::string toonbaar(std::string_view bytes)
{
    std::string uit;
    uit.reserve(bytes.size());
    perUtf8Teken(
        bytes,
        [&](char32_t c, const unsigned char *p, size_t n) {
            // The four characters with a short escape come before the general control test, which
            // would write a line feed as \x0A. That test escapes the bytes of the character, not
            // its number: U+0085 becomes \xC2\x85, while a stray byte 85 goes to the second lambda
            // and becomes \x85.
            if (c == '\n')
                uit += "\\n";
            else if (c == '\t')
                uit += "\\t";
            else if (c == '\r')
                uit += "\\r";
            else if (c == 0x1B)
                uit += "\\e";
            else if (c < 0x20 || (c >= 0x7F && c < 0xA0) || isRichtingTeken(c))
                for (size_t k = 0; k < n; ++k)
                    voegHexToe(uit, p[k]);
            else
                uit.append(reinterpret_cast<const char *>(p), n);
        },
        [&](unsigned char b) { voegHexToe(uit, b); });
    return uit;
}

std::u16string toonbaar(std::u16string_view tekst)
{
    // The escaped text is well-formed UTF-8, so it comes back without loss.
    return vanUtf8(toonbaar(std::string_view(padBytes(tekst))));
}

int kolommen(char32_t c)
{
    // Neither table starts below U+0300, so Latin text is answered without a search.
    if (c < 0x300)
        return 1;
    // The two tables have no character in common; were a new range to overlap, the zero width
    // would win.
    if (binnen(nulBreed, c))
        return 0;
    return binnen(dubbelBreed, c) ? 2 : 1;
}

size_t kolommen(std::string_view utf8)
{
    size_t som = 0;
    // Widths are added per character, without regard to joined sequences: U+1F469, U+200D, U+1F4BB
    // counts 2 + 0 + 2 = 4. A byte that begins no character counts as one column.
    perUtf8Teken(
        utf8, [&](char32_t c, const unsigned char *, size_t) { som += size_t(kolommen(c)); },
        [&](unsigned char) { ++som; });
    return som;
}

std::string_view staartBinnen(std::string_view utf8, size_t ruimte)
{
    // `begin` stands at the start of the part accepted so far and `breedte` is its width; both
    // change only once a character is known to fit.
    size_t begin = utf8.size();
    size_t breedte = 0;
    while (begin > 0) {
        // The start of the character before `begin`.
        size_t vorige = begin - 1;
        // Steps back over continuation bytes to the lead byte, at most four bytes in all, the
        // longest UTF-8 sequence.
        while (vorige > 0 && (static_cast<unsigned char>(utf8[vorige]) & 0xC0) == 0x80
            && begin - vorige < 4)
            --vorige;
        const auto *p = reinterpret_cast<const unsigned char *>(utf8.data()) + vorige;
        char32_t c = 0;
        const size_t n = utf8Teken(p, p + (begin - vorige), c);
        const size_t w = n == 0 ? 1 : static_cast<size_t>(kolommen(c));
        // When the bytes form no character, only the last one is taken, as one column, so that the
        // walk still moves on.
        if (n == 0)
            vorige = begin - 1;
        // A character is taken whole or not at all, so the result can be narrower than `ruimte`:
        // two wide characters with room for 3 leave only the last, 2 columns. Zero-width
        // characters at the end fit even when `ruimte` is 0.
        if (breedte + w > ruimte)
            break;
        breedte += w;
        begin = vorige;
    }
    // A view into the caller's bytes, so it lasts no longer than they do; empty when nothing
    // fitted.
    return utf8.substr(begin);
}

} // namespace lumaro
