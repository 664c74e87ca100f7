#include "uOpmaak.h"

#include "uScan.h"
#include "uTekst.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lumaro {

namespace {

constexpr size_t geen = std::u16string_view::npos;

// The first position from i on that holds one of `tekens`, or the end: for copying the
// text between markup characters in one go.
template <char16_t... tekens> size_t volgendeVan(std::u16string_view s, size_t i)
{
    while (i < s.size() && !isEenVan<tekens...>(s[i]))
        ++i;
    return i;
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

char16_t kleineLetter(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

bool isBlanco(char16_t c)
{
    return c == u' ' || c == u'\t';
}

bool isCijfer(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isHouder(char16_t c)
{
    return c == u'i' || c == u'b' || c == u'u';
}

// Whether s holds `woord` (lower case) at position i, in any letter case.
bool staatOp(std::u16string_view s, size_t i, std::u16string_view woord)
{
    if (i > s.size() || s.size() - i < woord.size())
        return false;
    for (size_t k = 0; k < woord.size(); ++k)
        if (kleineLetter(s[i + k]) != woord[k])
            return false;
    return true;
}

// The kept tag that starts at s[i], exactly in lower case: its length (3 or 4), or 0.
size_t houdTagOp(std::u16string_view s, size_t i, char16_t &soort, bool &eind)
{
    if (i + 2 >= s.size() || s[i] != u'<')
        return 0;
    if (s[i + 1] == u'/') {
        if (i + 3 < s.size() && isHouder(s[i + 2]) && s[i + 3] == u'>') {
            soort = s[i + 2];
            eind = true;
            return 4;
        }
        return 0;
    }
    if (isHouder(s[i + 1]) && s[i + 2] == u'>') {
        soort = s[i + 1];
        eind = false;
        return 3;
    }
    return 0;
}

void voegTagToe(std::u16string &uit, char16_t soort, bool eind)
{
    uit.push_back(u'<');
    if (eind)
        uit.push_back(u'/');
    uit.push_back(soort);
    uit.push_back(u'>');
}

// The first "</rt>" in any letter case at or after i.
size_t zoekRubyEind(std::u16string_view s, size_t i)
{
    for (size_t p = s.find(u'<', i); p != geen; p = s.find(u'<', p + 1))
        if (staatOp(s, p, u"</rt>"))
            return p;
    return geen;
}

size_t zoekGroter(std::u16string_view s, size_t i)
{
    return s.find(u'>', i);
}

size_t zoekAccolade(std::u16string_view s, size_t i)
{
    return s.find(u'}', i);
}

// The first occurrence of a closer at or after a place that only moves forward: a search
// is made again only once the place has passed what the last one found, so a text full of
// openers without a closer costs one scan, not one per opener.
class TVolgende {
public:
    using TZoek = size_t (*)(std::u16string_view, size_t);

    TVolgende(std::u16string_view tekst, TZoek zoeker)
        : s(tekst)
        , zoek(zoeker)
    { }

    size_t vanaf(size_t i)
    {
        if (!gezocht || (plek != geen && plek < i)) {
            plek = zoek(s, i);
            gezocht = true;
        }
        return plek;
    }

private:
    std::u16string_view s;
    TZoek zoek;
    size_t plek = geen;
    bool gezocht = false;
};

// "mm:ss.ttt>" from position p: the position after the ">", or 0.
size_t naMinutenSeconden(std::u16string_view s, size_t p)
{
    static constexpr char16_t vorm[] = u"99:99.999>";
    constexpr size_t lengte = std::size(vorm) - 1;
    if (p > s.size() || s.size() - p < lengte)
        return 0;
    for (size_t k = 0; k < lengte; ++k) {
        const bool goed = vorm[k] == u'9' ? isCijfer(s[p + k]) : s[p + k] == vorm[k];
        if (!goed)
            return 0;
    }
    return p + lengte;
}

// A timestamp tag at s[i], "<", hours of two or more digits and ":" optional, "mm:ss.ttt",
// ">": the position after it, or 0. Only its shape counts.
size_t naTijdTag(std::u16string_view s, size_t i)
{
    size_t d = i + 1;
    while (d < s.size() && isCijfer(s[d]))
        ++d;
    if (d - (i + 1) >= 2 && d < s.size() && s[d] == u':')
        if (const size_t na = naMinutenSeconden(s, d + 1))
            return na;
    return naMinutenSeconden(s, i + 1);
}

enum class TTagSoort { begin, eind, regelbreuk, ruby, anders };

// What the tag "<" + binnen + ">" is; for a kept tag also which.
TTagSoort soortTag(std::u16string_view binnen, char16_t &soort)
{
    if (binnen.front() == u'/') {
        if (binnen.size() == 2 && isHouder(kleineLetter(binnen[1]))) {
            soort = kleineLetter(binnen[1]);
            return TTagSoort::eind;
        }
        return TTagSoort::anders;
    }
    const char16_t eerste = kleineLetter(binnen[0]);
    // Classes and annotations on a kept tag are dropped with it: <i.loud> is <i>.
    if (isHouder(eerste) && (binnen.size() == 1 || binnen[1] == u'.' || isBlanco(binnen[1]))) {
        soort = eerste;
        return TTagSoort::begin;
    }
    if (staatOp(binnen, 0, u"br")) {
        size_t k = 2;
        while (k < binnen.size() && isBlanco(binnen[k]))
            ++k;
        if (k == binnen.size() || (k + 1 == binnen.size() && binnen[k] == u'/'))
            return TTagSoort::regelbreuk;
        return TTagSoort::anders;
    }
    if (binnen.size() == 2 && staatOp(binnen, 0, u"rt"))
        return TTagSoort::ruby;
    return TTagSoort::anders;
}

void voegTekenToe(std::u16string &uit, char32_t c)
{
    char16_t eenheden[2];
    uit.append(eenheden, schrijfUtf16(eenheden, c));
}

// A character reference at s[i] ("&"): appends its character and returns the position
// after it, or returns 0 for an "&" that stays as it is.
size_t leesVerwijzing(std::u16string_view s, size_t i, std::u16string &uit)
{
    struct TNaam {
        std::u16string_view naam;
        char16_t teken;
    };
    static constexpr TNaam namen[] = { { u"&amp;", u'&' }, { u"&lt;", u'<' }, { u"&gt;", u'>' },
        { u"&quot;", u'"' }, { u"&apos;", u'\'' }, { u"&nbsp;", u'\u00A0' },
        { u"&lrm;", u'\u200E' }, { u"&rlm;", u'\u200F' } };
    const std::u16string_view rest = s.substr(i);
    if (rest.size() < 2 || rest[1] != u'#') {
        for (const TNaam &n : namen)
            if (rest.starts_with(n.naam)) {
                uit.push_back(n.teken);
                return i + n.naam.size();
            }
        return 0;
    }
    size_t j = 2;
    const bool hex = j < rest.size() && (rest[j] == u'x' || rest[j] == u'X');
    if (hex)
        ++j;
    const size_t cijfersBegin = j;
    constexpr char32_t teGroot = 0x110000;
    char32_t waarde = 0;
    for (; j < rest.size(); ++j) {
        const char16_t c = rest[j];
        char32_t cijfer;
        if (isCijfer(c))
            cijfer = c - u'0';
        else if (hex && kleineLetter(c) >= u'a' && kleineLetter(c) <= u'f')
            cijfer = kleineLetter(c) - u'a' + 10;
        else
            break;
        waarde = std::min<char32_t>(waarde * (hex ? 16 : 10) + cijfer, teGroot);
    }
    if (j == cijfersBegin || j == rest.size() || rest[j] != u';')
        return 0;
    // Control characters, surrogates and what lies beyond Unicode stay written out.
    if (waarde <= 0x1F || (waarde >= 0x7F && waarde <= 0x9F) || isSurrogaat(waarde)
        || waarde >= teGroot)
        return 0;
    voegTekenToe(uit, waarde);
    return i + j + 1;
}

// The one pass of the reduction over a text, and over the ruby text inside it.
class TReductie {
public:
    explicit TReductie(TDoel d, bool brRegel)
        : doel(d)
        , brAlsRegel(brRegel)
    { }

    void reduceer(std::u16string_view s, std::u16string &uit)
    {
        TVolgende groter(s, zoekGroter);
        TVolgende accolade(s, zoekAccolade);
        TVolgende rubyEind(s, zoekRubyEind);
        size_t i = 0;
        while (i < s.size()) {
            const size_t tekst = doel == TDoel::srt ? volgendeVan<u'<', u'{', u'&'>(s, i)
                                                    : volgendeVan<u'<', u'{'>(s, i);
            uit.append(s.substr(i, tekst - i));
            i = tekst;
            if (i == s.size())
                break;
            const char16_t c = s[i];
            if (c == u'<') {
                i = naKleinerDan(s, i, uit, groter, rubyEind);
                continue;
            }
            if (c == u'{' && i + 1 < s.size() && s[i + 1] == u'\\') {
                const size_t k = accolade.vanaf(i + 2);
                if (k != geen) {
                    leesCode(s.substr(i, k + 1 - i));
                    i = k + 1;
                    continue;
                }
            } else if (c == u'&' && doel == TDoel::srt) {
                if (const size_t na = leesVerwijzing(s, i, uit)) {
                    i = na;
                    continue;
                }
            }
            uit.push_back(c);
            ++i;
        }
    }

    int8_t positie = 0;

private:
    // What follows a "<" at s[i]: a tag, a timestamp tag or text. Returns where to go on.
    size_t naKleinerDan(std::u16string_view s, size_t i, std::u16string &uit, TVolgende &groter,
        TVolgende &rubyEind)
    {
        size_t j = i + 1;
        if (j < s.size() && isCijfer(s[j])) {
            if (const size_t na = naTijdTag(s, i))
                return na;
            uit.push_back(u'<'); // «I <3 you»
            return i + 1;
        }
        if (j < s.size() && s[j] == u'/')
            ++j;
        const size_t k = j < s.size() && isAsciiLetter(s[j]) ? groter.vanaf(j) : geen;
        if (k == geen) {
            uit.push_back(u'<');
            return i + 1;
        }
        char16_t soort = 0;
        switch (soortTag(s.substr(i + 1, k - i - 1), soort)) {
        case TTagSoort::begin:
        case TTagSoort::eind:
            voegTagToe(uit, soort, s[i + 1] == u'/');
            break;
        case TTagSoort::regelbreuk:
            uit.push_back(brAlsRegel ? u'|' : u' ');
            break;
        case TTagSoort::ruby: {
            const size_t e = rubyEind.vanaf(k + 1);
            if (e == geen)
                break; // no </rt> later: a tag like any other
            uit.push_back(u'(');
            reduceer(s.substr(k + 1, e - k - 1), uit);
            uit.push_back(u')');
            return e + 5;
        }
        case TTagSoort::anders:
            break;
        }
        return k + 1;
    }

    void leesCode(std::u16string_view code)
    {
        if (codeGezien)
            return;
        for (size_t p = code.find(u"\\an"); p != geen; p = code.find(u"\\an", p + 1))
            if (p + 3 < code.size() && code[p + 3] >= u'1' && code[p + 3] <= u'9') {
                codeGezien = true;
                positie = static_cast<int8_t>(code[p + 3] - u'0');
                return;
            }
    }

    TDoel doel;
    bool brAlsRegel;
    bool codeGezien = false;
};

// An end tag that does not close the innermost open tag is dropped; what is still open at
// the end is closed there.
void balanceer(std::u16string &s)
{
    // Most texts are balanced already, or only left open at the end.
    std::vector<char16_t> open;
    bool netjes = true;
    for (size_t i = s.find(u'<'); i != geen && netjes; i = s.find(u'<', i + 1)) {
        char16_t soort;
        bool eind;
        if (!houdTagOp(s, i, soort, eind))
            continue;
        if (!eind)
            open.push_back(soort);
        else if (!open.empty() && open.back() == soort)
            open.pop_back();
        else
            netjes = false;
    }
    if (netjes) {
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            voegTagToe(s, *it, true);
        return;
    }
    std::u16string uit;
    uit.reserve(s.size() + 8);
    open.clear();
    for (size_t i = 0; i < s.size();) {
        const size_t tekst = volgendeVan<u'<'>(s, i);
        uit.append(s, i, tekst - i);
        i = tekst;
        if (i == s.size())
            break;
        char16_t soort;
        bool eind;
        const size_t n = houdTagOp(s, i, soort, eind);
        if (n == 0) {
            uit.push_back(s[i++]);
            continue;
        }
        if (!eind) {
            open.push_back(soort);
            uit.append(s, i, n);
        } else if (!open.empty() && open.back() == soort) {
            open.pop_back();
            uit.append(s, i, n);
        }
        i += n;
    }
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        voegTagToe(uit, *it, true);
    s = std::move(uit);
}

// Whether a text holds a markup character, or would change in the trim and collapse that end
// the reduction. A text without them is reduced to itself.
bool heeftReductieWerk(std::u16string_view s, TDoel doel)
{
    if (s.empty())
        return false;
    if (isWit(s.front()) || isWit(s.back()))
        return true;
    // "&" is text in SubRip, so it is markup only on the way to SubRip.
    if (doel == TDoel::srt)
        return bevatEenOfTweeSpaties<u'<', u'{', u'&'>(s);
    return bevatEenOfTweeSpaties<u'<', u'{'>(s);
}

} // namespace

void ruimOp(std::u16string &s)
{
    size_t w = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (!(s[i] == u' ' && w > 0 && s[w - 1] == u' '))
            s[w++] = s[i];
    s.resize(w);
    const std::u16string_view getrimd = trimView(s);
    if (getrimd.size() != s.size())
        s = std::u16string(getrimd);
}

namespace {

// Kept out of line: the few texts with markup pay for its frame, not every text.
[[gnu::noinline]] int8_t reduceerVolledig(std::u16string &tekst, TDoel doel, bool brAlsRegel)
{
    TReductie reductie(doel, brAlsRegel);
    std::u16string uit;
    uit.reserve(tekst.size());
    reductie.reduceer(tekst, uit);
    balanceer(uit);
    ruimOp(uit);
    tekst = std::move(uit);
    return reductie.positie == 2 ? 0 : reductie.positie;
}

} // namespace

int8_t reduceerTekst(std::u16string &tekst, TDoel doel)
{
    return heeftReductieWerk(tekst, doel) ? reduceerVolledig(tekst, doel, false) : 0;
}

int8_t reduceerTekst(std::u16string &tekst, TDoel doel, bool &zonderTekens, bool brAlsRegel)
{
    // Nearly every text holds no markup character of either format and nothing to trim or
    // collapse: one scan tells that, and such a text is reduced to itself.
    zonderTekens = !tekst.empty() && !isWit(tekst.front()) && !isWit(tekst.back())
        && !bevatEenOfTweeSpaties<u'<', u'{', u'&', u'>'>(tekst);
    if (zonderTekens || !heeftReductieWerk(tekst, doel))
        return 0;
    return reduceerVolledig(tekst, doel, brAlsRegel);
}

namespace {

bool isCijfers(std::string_view s)
{
    return !s.empty()
        && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

enum class TRij { onder, midden, boven };

// The row of a "line:" value: an integer line number counts from the top; a percentage
// below 40 is the top row, from 40 to 60 the middle; anything else stays at the bottom.
TRij rijVan(std::string_view waarde)
{
    waarde = waarde.substr(0, waarde.find(','));
    if (isCijfers(waarde))
        return TRij::boven;
    if (waarde.size() < 2 || waarde.back() != '%')
        return TRij::onder;
    waarde.remove_suffix(1);
    const size_t punt = waarde.find('.');
    std::string_view geheel = waarde.substr(0, punt);
    const std::string_view breuk
        = punt == std::string_view::npos ? std::string_view() : waarde.substr(punt + 1);
    if (!isCijfers(geheel) || (punt != std::string_view::npos && !isCijfers(breuk)))
        return TRij::onder;
    // Compared as decimals, digit by digit: 39.99% is below 40% however many nines follow.
    while (geheel.size() > 1 && geheel.front() == '0')
        geheel.remove_prefix(1);
    if (geheel.size() > 2)
        return TRij::onder;
    const int procent
        = geheel.size() == 2 ? (geheel[0] - '0') * 10 + (geheel[1] - '0') : geheel[0] - '0';
    const bool breukNul = std::all_of(breuk.begin(), breuk.end(), [](char c) { return c == '0'; });
    if (procent < 40)
        return TRij::boven;
    if (procent < 60 || (procent == 60 && breukNul))
        return TRij::midden;
    return TRij::onder;
}

} // namespace

int8_t leesInstellingen(std::string_view eindTekst)
{
    auto isBlancoByte = [](char c) { return c == ' ' || c == '\t'; };
    size_t i = 0;
    while (i < eindTekst.size() && !isBlancoByte(eindTekst[i]))
        ++i; // the end time
    std::string_view line, align;
    bool heeftLine = false;
    while (i < eindTekst.size()) {
        while (i < eindTekst.size() && isBlancoByte(eindTekst[i]))
            ++i;
        const size_t begin = i;
        while (i < eindTekst.size() && !isBlancoByte(eindTekst[i]))
            ++i;
        const std::string_view woord = eindTekst.substr(begin, i - begin);
        const size_t dubbelePunt = woord.find(':');
        if (dubbelePunt == std::string_view::npos)
            continue;
        const std::string_view naam = woord.substr(0, dubbelePunt);
        const std::string_view waarde = woord.substr(dubbelePunt + 1);
        if (naam == "line") {
            line = waarde;
            heeftLine = true;
        } else if (naam == "align") {
            align = waarde;
        }
    }
    const TRij rij = heeftLine ? rijVan(line) : TRij::onder;
    const int kolom = align == "start" || align == "left" ? 0
        : align == "end" || align == "right"              ? 2
                                                          : 1;
    const int pos = (rij == TRij::boven ? 7 : rij == TRij::midden ? 4 : 1) + kolom;
    return static_cast<int8_t>(pos == 2 ? 0 : pos);
}

std::string_view instellingenVoor(int8_t pos)
{
    static constexpr std::array<std::string_view, 10> instellingen
        = { "", " align:left", "", " align:right", " line:50% align:left", " line:50%",
              " line:50% align:right", " line:0 align:left", " line:0", " line:0 align:right" };
    return pos >= 0 && pos <= 9 ? instellingen[size_t(pos)] : std::string_view();
}

std::string_view codeVoor(int8_t pos)
{
    static constexpr std::array<std::string_view, 10> codes = { "", "{\\an1}", "", "{\\an3}",
        "{\\an4}", "{\\an5}", "{\\an6}", "{\\an7}", "{\\an8}", "{\\an9}" };
    return pos >= 0 && pos <= 9 ? codes[size_t(pos)] : std::string_view();
}

bool heeftVttTekens(std::u16string_view tekst)
{
    return bevatEen<u'&', u'<', u'>'>(tekst);
}

std::u16string ontsnapVoorVtt(std::u16string_view tekst)
{
    std::u16string uit;
    uit.reserve(tekst.size() + 16);
    for (size_t i = 0; i < tekst.size();) {
        const size_t gewoon = volgendeVan<u'&', u'<', u'>'>(tekst, i);
        uit.append(tekst.substr(i, gewoon - i));
        i = gewoon;
        if (i == tekst.size())
            break;
        const char16_t c = tekst[i];
        char16_t soort;
        bool eind;
        if (const size_t n = houdTagOp(tekst, i, soort, eind)) {
            uit.append(tekst.substr(i, n));
            i += n;
            continue;
        }
        if (c == u'&')
            uit += u"&amp;";
        else if (c == u'<')
            uit += u"&lt;";
        else if (c == u'>')
            uit += u"&gt;";
        else
            uit.push_back(c);
        ++i;
    }
    return uit;
}

bool heeftTags(std::u16string_view tekst)
{
    if (!bevatEen<u'<'>(tekst))
        return false;
    char16_t soort;
    bool eind;
    for (size_t i = tekst.find(u'<'); i != geen; i = tekst.find(u'<', i + 1))
        if (houdTagOp(tekst, i, soort, eind))
            return true;
    return false;
}

size_t zichtbareLengte(std::u16string_view tekst)
{
    if (!bevatEen<u'<'>(tekst))
        return tekst.size();
    size_t lengte = tekst.size();
    char16_t soort;
    bool eind;
    for (size_t i = tekst.find(u'<'); i != geen; i = tekst.find(u'<', i + 1))
        lengte -= houdTagOp(tekst, i, soort, eind);
    return lengte;
}

bool alleenTagsEnSpaties(std::u16string_view tekst)
{
    char16_t soort;
    bool eind;
    for (size_t i = 0; i < tekst.size();) {
        if (tekst[i] == u' ') {
            ++i;
            continue;
        }
        const size_t n = houdTagOp(tekst, i, soort, eind);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

TOpgemaakteTekst::TOpgemaakteTekst(std::u16string_view tekst)
{
    V.reserve(tekst.size());
    for (size_t i = 0; i < tekst.size();) {
        const size_t gewoon = volgendeVan<u'<'>(tekst, i);
        V.append(tekst.substr(i, gewoon - i));
        i = gewoon;
        if (i == tekst.size())
            break;
        char16_t soort;
        bool eind;
        if (const size_t n = houdTagOp(tekst, i, soort, eind)) {
            tags.push_back({ V.size(), soort, eind });
            i += n;
        } else {
            V.push_back(tekst[i++]);
        }
    }
}

std::u16string TOpgemaakteTekst::metRegelbreuk(TSnede breuk) const
{
    const size_t laatsteRaak = breuk.plaats + (breuk.valtWeg ? 1 : 0);
    std::u16string uit;
    uit.reserve(V.size() + 4 * tags.size() + 1);
    size_t x = 0;
    size_t t = 0;
    auto tagEnTekstErvoor = [&](const TTag &tag) {
        uit.append(V, x, tag.plaats - x);
        x = tag.plaats;
        voegTagToe(uit, tag.soort, tag.eind);
    };
    for (; t < tags.size() && tags[t].plaats < breuk.plaats; ++t)
        tagEnTekstErvoor(tags[t]);
    uit.append(V, x, breuk.plaats - x);
    std::u16string beginTags;
    for (; t < tags.size() && tags[t].plaats <= laatsteRaak; ++t)
        voegTagToe(tags[t].eind ? uit : beginTags, tags[t].soort, tags[t].eind);
    uit.push_back(u'|');
    uit += beginTags;
    x = laatsteRaak;
    for (; t < tags.size(); ++t)
        tagEnTekstErvoor(tags[t]);
    uit.append(V, x);
    return uit;
}

std::vector<std::u16string> TOpgemaakteTekst::stukken(const std::vector<TSnede> &snedes) const
{
    const size_t aantal = snedes.size() + 1;
    auto laatsteRaak = [&](size_t j) { return snedes[j].plaats + (snedes[j].valtWeg ? 1 : 0); };
    auto begin = [&](size_t j) { return j == 0 ? size_t(0) : laatsteRaak(j - 1); };
    auto eind = [&](size_t j) { return j + 1 == aantal ? V.size() : snedes[j].plaats; };

    // Each tag's piece and its group there: touching the cut before the piece, inside it,
    // or touching the cut after it. A tag beside two cuts (around an empty piece) goes by
    // the first.
    enum TGroep { ervoor, binnen, erna };
    struct TPlek {
        size_t stuk;
        TGroep groep;
        size_t tag;
    };
    std::vector<TPlek> plekken;
    plekken.reserve(tags.size());
    size_t j = 0;
    for (size_t t = 0; t < tags.size(); ++t) {
        const TTag &tag = tags[t];
        while (j < snedes.size() && laatsteRaak(j) < tag.plaats)
            ++j;
        if (j < snedes.size() && tag.plaats >= snedes[j].plaats)
            plekken.push_back(tag.eind ? TPlek { j, erna, t } : TPlek { j + 1, ervoor, t });
        else
            plekken.push_back({ j, binnen, t });
    }
    std::stable_sort(plekken.begin(), plekken.end(), [](const TPlek &a, const TPlek &b) {
        return a.stuk != b.stuk ? a.stuk < b.stuk : a.groep < b.groep;
    });

    std::vector<std::u16string> uit(aantal);
    std::vector<char16_t> open;
    auto zet = [&](std::u16string &stuk, const TTag &tag) {
        voegTagToe(stuk, tag.soort, tag.eind);
        if (!tag.eind) {
            open.push_back(tag.soort);
        } else {
            const auto laatste = std::find(open.rbegin(), open.rend(), tag.soort);
            if (laatste != open.rend())
                open.erase(std::next(laatste).base());
        }
    };
    size_t k = 0;
    auto inGroep = [&](size_t s, TGroep groep) {
        return k < plekken.size() && plekken[k].stuk == s && plekken[k].groep == groep;
    };
    for (size_t s = 0; s < aantal; ++s) {
        std::u16string &stuk = uit[s];
        for (const char16_t soort : open)
            voegTagToe(stuk, soort, false);
        for (; inGroep(s, ervoor); ++k)
            zet(stuk, tags[plekken[k].tag]);
        size_t x = begin(s);
        for (; inGroep(s, binnen); ++k) {
            const TTag &tag = tags[plekken[k].tag];
            stuk.append(V, x, tag.plaats - x);
            x = tag.plaats;
            zet(stuk, tag);
        }
        stuk.append(V, x, eind(s) - x);
        for (; inGroep(s, erna); ++k)
            zet(stuk, tags[plekken[k].tag]);
        if (s + 1 < aantal)
            for (auto it = open.rbegin(); it != open.rend(); ++it)
                voegTagToe(stuk, *it, true);
    }
    return uit;
}

} // namespace lumaro
