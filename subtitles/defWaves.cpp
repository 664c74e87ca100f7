#include "defWaves.h"

#include "uFouten.h"
#include "uTekst.h"

#include <charconv>

namespace lumaro {

size_t schrijfTijd(char *doel, int64_t ms)
{
    if (ms < 0)
        ms = 0;
    const uint64_t uren = static_cast<uint64_t>(ms) / 3600000;
    // Less than an hour fits 32 bits, where dividing by a constant is cheaper.
    const uint32_t u = static_cast<uint32_t>(static_cast<uint64_t>(ms) % 3600000);
    auto twee = [&](size_t plaats, uint32_t waarde) {
        doel[plaats] = static_cast<char>('0' + waarde / 10);
        doel[plaats + 1] = static_cast<char>('0' + waarde % 10);
    };
    size_t p = 2;
    if (uren < 100) {
        twee(0, static_cast<uint32_t>(uren));
    } else {
        p = static_cast<size_t>(std::to_chars(doel, doel + maxTijdLengte, uren).ptr - doel);
    }
    doel[p] = ':';
    twee(p + 1, u / 60000);
    doel[p + 3] = ':';
    twee(p + 4, u / 1000 % 60);
    doel[p + 6] = ',';
    const uint32_t milli = u % 1000;
    doel[p + 7] = static_cast<char>('0' + milli / 100);
    twee(p + 8, milli % 100);
    return p + 10;
}

std::u16string maakTijd(int64_t ms)
{
    char tekens[maxTijdLengte];
    const size_t lengte = schrijfTijd(tekens, ms);
    return std::u16string(tekens, tekens + lengte);
}

namespace {

[[noreturn]] void geenGetal(std::u16string_view tekst)
{
    // A NUL would end the message wherever it is shown as a C string; its visible symbol
    // keeps the rest of the message.
    std::u16string zichtbaar(tekst);
    for (char16_t &c : zichtbaar)
        if (c == u'\0')
            c = u'\u2400';
    throw EConvertError("'" + naarUtf8(zichtbaar) + "' is not a valid integer value");
}

int hexWaarde(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

int32_t strToInt(std::u16string_view tekst)
{
    size_t i = 0;
    while (i < tekst.size() && tekst[i] == u' ')
        ++i;
    bool negatief = false;
    if (i < tekst.size() && (tekst[i] == u'+' || tekst[i] == u'-')) {
        negatief = tekst[i] == u'-';
        ++i;
    }
    int grondtal = 10;
    if (i < tekst.size() && (tekst[i] == u'$' || tekst[i] == u'x' || tekst[i] == u'X')) {
        grondtal = 16;
        ++i;
    } else if (i + 1 < tekst.size() && tekst[i] == u'0'
        && (tekst[i + 1] == u'x' || tekst[i + 1] == u'X')) {
        grondtal = 16;
        i += 2;
    }
    if (i == tekst.size())
        geenGetal(tekst);
    int64_t waarde = 0;
    for (; i < tekst.size(); ++i) {
        const int cijfer = hexWaarde(tekst[i]);
        if (cijfer < 0 || cijfer >= grondtal)
            geenGetal(tekst);
        waarde = waarde * grondtal + cijfer;
        if (waarde > int64_t(INT32_MAX) + 1)
            geenGetal(tekst);
    }
    if (negatief)
        waarde = -waarde;
    if (waarde > INT32_MAX)
        geenGetal(tekst);
    return static_cast<int32_t>(waarde);
}

namespace {

// A field cut by 1-based position and length, clipped to the text.
std::u16string_view veld(std::u16string_view tekst, size_t positie, size_t lengte)
{
    if (positie > tekst.size())
        return {};
    return tekst.substr(positie - 1, lengte);
}

int64_t milliseconden(std::u16string_view veldTekst)
{
    std::u16string ms(veldTekst);
    while (ms.size() < 3)
        ms.push_back(u'0');
    return strToInt(ms);
}

} // namespace

namespace {

// A field of plain decimal digits is its own value under the integer rule.
template <class C> bool cijfers(const C *p, int aantal, int64_t &waarde)
{
    int64_t w = 0;
    for (int i = 0; i < aantal; ++i) {
        const unsigned d = static_cast<unsigned>(p[i]) - '0';
        if (d > 9)
            return false;
        w = w * 10 + d;
    }
    waarde = w;
    return true;
}

template <class C> bool gewoneTijd(std::basic_string_view<C> t, int64_t &ms)
{
    int64_t u, m, s, d;
    if (t.size() >= 6 && (t[5] == C('.') || t[5] == C(','))) {
        if (t.size() < 9 || !cijfers(t.data(), 2, m) || !cijfers(t.data() + 3, 2, s)
            || !cijfers(t.data() + 6, 3, d))
            return false;
        ms = (m * 60 + s) * 1000 + d;
        return true;
    }
    // Hours of three to nine digits, which fit the integer rule, are all that stands before
    // the first ":"; the other fields follow them at the usual distances.
    if (t.size() >= 13 && t[2] != C(':')) {
        size_t h = 0;
        while (h < t.size() && h < 10 && static_cast<unsigned>(t[h]) - '0' <= 9)
            ++h;
        if (h < 3 || h > 9 || t.size() < h + 10 || t[h] != C(':'))
            return false;
        if (!cijfers(t.data(), static_cast<int>(h), u) || !cijfers(t.data() + h + 1, 2, m)
            || !cijfers(t.data() + h + 4, 2, s) || !cijfers(t.data() + h + 7, 3, d))
            return false;
        ms = ((u * 3600 + m * 60 + s) * 1000) + d;
        return true;
    }
    if (t.size() < 12 || t[2] != C(':') || !cijfers(t.data(), 2, u) || !cijfers(t.data() + 3, 2, m)
        || !cijfers(t.data() + 6, 2, s) || !cijfers(t.data() + 9, 3, d))
        return false;
    ms = ((u * 3600 + m * 60 + s) * 1000) + d;
    return true;
}

} // namespace

bool leesGewoneTijd(std::string_view tekst, int64_t &ms)
{
    return gewoneTijd(tekst, ms);
}

int64_t leesTijd(std::u16string_view tekst)
{
    int64_t snel;
    if (gewoneTijd(tekst, snel))
        return snel;
    return leesTijdVeldVoorVeld(tekst);
}

int64_t leesTijdVeldVoorVeld(std::u16string_view tekst)
{
    // WebVTT may leave out the hours; its "mm:ss.ttt" has the millisecond separator where
    // the full form has the second ":", and is read by its own positions.
    if (tekst.size() >= 6 && (tekst[5] == u'.' || tekst[5] == u',')) {
        const int64_t minuten = strToInt(veld(tekst, 1, 2));
        const int64_t seconden = strToInt(veld(tekst, 4, 2));
        const int64_t ms = milliseconden(veld(tekst, 7, 3));
        return (minuten * 60 + seconden) * 1000 + ms;
    }
    // Hours of three or more characters, as a time of a hundred hours or more is written,
    // are everything before the first ":"; the later fields move right by the extra ones.
    const size_t dubbelepunt = tekst.find(u':');
    size_t extra = 0;
    int64_t uren;
    if (dubbelepunt != std::u16string_view::npos && dubbelepunt >= 3) {
        uren = strToInt(tekst.substr(0, dubbelepunt));
        extra = dubbelepunt - 2;
    } else if (dubbelepunt == 1 && tekst[0] >= u'0' && tekst[0] <= u'9' && tekst.size() > 4
        && tekst[4] == u':') {
        // Hours of one digit, as players read "0:00:03,120": the later fields move left.
        uren = strToInt(tekst.substr(0, 1));
        const int64_t minuten = strToInt(veld(tekst, 3, 2));
        const int64_t seconden = strToInt(veld(tekst, 6, 2));
        const int64_t ms = milliseconden(veld(tekst, 9, 3));
        return ((uren * 3600 + minuten * 60 + seconden) * 1000) + ms;
    } else {
        uren = strToInt(veld(tekst, 1, 2));
    }
    const int64_t minuten = strToInt(veld(tekst, 4 + extra, 2));
    const int64_t seconden = strToInt(veld(tekst, 7 + extra, 2));
    const int64_t ms = milliseconden(veld(tekst, 10 + extra, 3));
    return ((uren * 3600 + minuten * 60 + seconden) * 1000) + ms;
}

} // namespace lumaro
