/*
 * Converts text between UTF-16 and UTF-8 and does the trimming, replacing and rounding that go
 * with it. The UTF-8 writers rest on one another: naarUtf8 calls voegUtf8Toe, which makes room for
 * schrijfUtf8, which runs schrijfUtf8Tot from one U+0000 to the next. In the other direction
 * naarUtf16 decodes without checks, vanUtf8 repairs its input first, and utf8Teken validates one
 * sequence at a time. Nothing is kept between calls.
 */
#include "uTekst.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <utf8.h>

namespace lumaro {

namespace {

template <class C>
bool vervangAllesIn(
    std::basic_string<C> &s, std::basic_string_view<C> van, std::basic_string_view<C> naar)
{
    // An empty pattern is found at every position without moving `vanaf`, so the loop below would
    // not end.
    if (van.empty())
        return false;
    size_t gevonden = std::basic_string_view<C>(s).find(van);
    if (gevonden == std::basic_string_view<C>::npos)
        return false;
    // The result grows in a second string while s stays intact until the swap, so `van` and `naar`
    // may be views into s itself.
    std::basic_string<C> uit;
    uit.reserve(s.size());
    size_t vanaf = 0;
    while (gevonden != std::basic_string_view<C>::npos) {
        uit.append(s, vanaf, gevonden - vanaf);
        uit.append(naar);
        // The search goes on behind the match: "aa" replaced by "b" in "aaa" matches at 0,
        // continues at 2 and gives "ba".
        vanaf = gevonden + van.size();
        gevonden = std::basic_string_view<C>(s).find(van, vanaf);
    }
    uit.append(s, vanaf, std::basic_string<C>::npos);
    s.swap(uit);
    return true;
}

} // namespace

std::u16string trim(std::u16string_view s)
{
    return std::u16string(trimView(s));
}

bool replaceAllIn(std::u16string &s, std::u16string_view van, std::u16string_view naar)
{
    return vervangAllesIn(s, van, naar);
}

bool replaceAllIn(std::string &s, std::string_view van, std::string_view naar)
{
    return vervangAllesIn(s, van, naar);
}

std::u16string kleineLetters(std::u16string_view s)
{
    std::u16string uit(s);
    for (char16_t &c : uit)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return uit;
}

size_t schrijfUtf8Tot(char *&doel, std::u16string_view s, size_t i, char16_t stop)
{
    // Subtitle text is mostly ASCII: runs of eight such code units, none of them the stop,
    // go without a test per unit.
    char *uit = doel;
    while (i < s.size()) {
        if (i + 8 <= s.size()) {
            if (achtAsciiZonder(s.data() + i, stop)) {
                for (size_t k = 0; k < 8; ++k)
                    uit[k] = static_cast<char>(s[i + k]);
                uit += 8;
                i += 8;
                continue;
            }
        }
        const char16_t c = s[i];
        if (c == stop)
            break;
        ++i;
        if (c < 0x80) {
            *uit++ = static_cast<char>(c);
            continue;
        }
        uint32_t cp = c;
        // i is already past c here, so s[i] is the unit after it. D83D followed by DE00 gives
        // 0x10000 + 0xF400 + 0x200 = U+1F600; a high surrogate that ends the text counts as a lone
        // one.
        if (isHogeSurrogaat(c) && i < s.size() && isLageSurrogaat(s[i])) {
            cp = uitPaar(c, s[i]);
            ++i;
        } else if (isSurrogaat(c)) {
            cp = 0xFFFD;
        }
        uit = utf8::unchecked::append(cp, uit);
    }
    doel = uit;
    return i;
}

char *schrijfUtf8(char *doel, std::u16string_view s)
{
    // U+0000 as the stop: a NUL is written like any other character when no stop is found.
    size_t i = 0;
    while ((i = schrijfUtf8Tot(doel, s, i, u'\0')) < s.size()) {
        *doel++ = '\0';
        ++i;
    }
    return doel;
}

void voegUtf8Toe(std::string &uit, std::u16string_view s)
{
    const size_t begin = uit.size();
    // Three bytes per unit is the worst case: a single unit needs at most three, a surrogate pair
    // four for its two. The second resize cuts off what was not used.
    uit.resize(begin + 3 * s.size());
    char *eind = schrijfUtf8(uit.data() + begin, s);
    uit.resize(static_cast<size_t>(eind - uit.data()));
}

void naarUtf16(std::string_view bytes, std::u16string &uit)
{
    // Never more code units than bytes.
    uit.resize(bytes.size());
    char16_t *doel = uit.data();
    const char *p = bytes.data();
    const char *const eind = p + bytes.size();
    while (p < eind) {
        if (eind - p >= 8) {
            if (achtAscii(p)) {
                for (size_t k = 0; k < 8; ++k)
                    doel[k] = static_cast<unsigned char>(p[k]);
                doel += 8;
                p += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(*p) < 0x80) {
            *doel++ = static_cast<char16_t>(*p++);
            continue;
        }
        // next() moves p by the length that the lead byte announces and does not look at `eind`,
        // so a sequence cut short would be read past the end.
        doel = schrijfUtf16(doel, utf8::unchecked::next(p));
    }
    uit.resize(static_cast<size_t>(doel - uit.data()));
}

std::string naarUtf8(std::u16string_view s)
{
    std::string uit;
    voegUtf8Toe(uit, s);
    return uit;
}

size_t utf8Teken(const unsigned char *p, const unsigned char *eind, char32_t &cp)
{
    const unsigned char b = p[0];
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    size_t n;
    char32_t min;
    // C0 and C1 could only start overlong forms, and F5 and up only values above U+10FFFF, so they
    // fall through to 0 like a stray continuation byte.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        min = 0x80;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        min = 0x800;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        min = 0x10000;
        cp = b & 0x07;
    } else {
        return 0;
    }
    if (static_cast<size_t>(eind - p) < n)
        return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    // `min` catches the longer overlong forms: E0 80 AF decodes to 0x2F, below 0x800. After a 0,
    // cp may hold a partial value.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))
        return 0;
    return n;
}

std::u16string vanUtf8(std::string_view s)
{
    // The unchecked conversion below needs well-formed input, so the repair has to come first.
    std::string geldig;
    utf8::replace_invalid(s.begin(), s.end(), std::back_inserter(geldig));
    std::u16string uit;
    utf8::unchecked::utf8to16(geldig.begin(), geldig.end(), std::back_inserter(uit));
    return uit;
}

namespace {

int64_t verzadigd(double v)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v))
        return 0;
    // 2^63 is exactly representable; everything at or above it does not fit.
    constexpr double grens = 9223372036854775808.0;
    if (v >= grens)
        return std::numeric_limits<int64_t>::max();
    // Strict, unlike the upper test: -2^63 is itself the smallest int64_t.
    if (v < -grens)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

} // namespace

int64_t afgerond(double v)
{
    // nearbyint follows the current rounding mode, which this program never changes from
    // round-to-nearest-even.
    return verzadigd(std::nearbyint(v));
}

int64_t afgekapt(double v)
{
    return verzadigd(std::trunc(v));
}

} // namespace lumaro
