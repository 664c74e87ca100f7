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

// Appends the text from i up to the next of `tekens` to uit; returns where that one stands,
// or the end.
template <char16_t... tekens>
size_t kopieerTot(std::u16string_view s, size_t i, std::u16string &uit)
{
    const size_t tot = volgendeVan<tekens...>(s, i);
    uit.append(s.substr(i, tot - i));
    return tot;
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

char16_t kleineLetter(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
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

// The first "</rt>" or "</ruby>" in any letter case at or after i: either closes ruby text.
size_t zoekRubyEind(std::u16string_view s, size_t i)
{
    for (size_t p = s.find(u'<', i); p != geen; p = s.find(u'<', p + 1))
        if (staatOp(s, p, u"</rt>") || staatOp(s, p, u"</ruby>"))
            return p;
    return geen;
}

// The first "</rp>" in any letter case at or after i.
size_t zoekRpEind(std::u16string_view s, size_t i)
{
    for (size_t p = s.find(u'<', i); p != geen; p = s.find(u'<', p + 1))
        if (staatOp(s, p, u"</rp>"))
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

enum class TTagSoort { begin, eind, regelbreuk, ruby, rubyUitleg, anders };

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
    if (isHouder(eerste) && (binnen.size() == 1 || binnen[1] == u'.' || isBlank(binnen[1]))) {
        soort = eerste;
        return TTagSoort::begin;
    }
    if (staatOp(binnen, 0, u"br")) {
        size_t k = 2;
        while (k < binnen.size() && isBlank(binnen[k]))
            ++k;
        if (k == binnen.size() || (k + 1 == binnen.size() && binnen[k] == u'/'))
            return TTagSoort::regelbreuk;
        return TTagSoort::anders;
    }
    if (binnen.size() == 2 && staatOp(binnen, 0, u"rt"))
        return TTagSoort::ruby;
    if (binnen.size() == 2 && staatOp(binnen, 0, u"rp"))
        return TTagSoort::rubyUitleg;
    return TTagSoort::anders;
}

void voegTekenToe(std::u16string &uit, char32_t c)
{
    char16_t eenheden[2];
    uit.append(eenheden, schrijfUtf16(eenheden, c));
}

struct TVerwijzing {
    std::u16string_view naam;
    std::u16string_view tekst;
};

constexpr TVerwijzing verwijzingen[] = {
#include "uVerwijzingen.inc"
};

// A named reference at s[i] ("&" and a name that ends in ";"): appends its text and returns
// the position after it, or returns 0. The legacy forms without ";" stay text.
size_t leesNaamVerwijzing(std::u16string_view s, size_t i, std::u16string &uit)
{
    constexpr size_t langsteNaam = 32;
    size_t j = i + 1;
    while (j < s.size() && j - i <= langsteNaam && (isAsciiLetter(s[j]) || isCijfer(s[j])))
        ++j;
    if (j == i + 1 || j == s.size() || s[j] != u';')
        return 0;
    const std::u16string_view naam = s.substr(i + 1, j - i - 1);
    const auto gevonden = std::lower_bound(std::begin(verwijzingen), std::end(verwijzingen), naam,
        [](const TVerwijzing &v, std::u16string_view n) { return v.naam < n; });
    if (gevonden == std::end(verwijzingen) || gevonden->naam != naam)
        return 0;
    uit.append(gevonden->tekst);
    return j + 1;
}

// A character reference at s[i] ("&"): appends its character and returns the position
// after it, or returns 0 for an "&" that stays as it is.
size_t leesVerwijzing(std::u16string_view s, size_t i, std::u16string &uit)
{
    const std::u16string_view rest = s.substr(i);
    if (rest.size() < 2 || rest[1] != u'#')
        return leesNaamVerwijzing(s, i, uit);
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

// Inside the reduction a "<" that the viewer reads is followed by this mark, so that the
// later steps cannot take it for a kept tag (a decoded "&lt;i&gt;" is text, not italics). The
// mark stays only where a kept tag would follow; the SubRip writer puts the same character
// there, and the WebVTT writer leaves it out.
constexpr char16_t merkTeken = u'\u200B';

// Whether s[p] on is what follows the "<" of a kept tag: "i>" or "/i>", "b" and "u" alike.
bool volgtHoudTag(std::u16string_view s, size_t p)
{
    if (p + 1 < s.size() && isHouder(s[p]) && s[p + 1] == u'>')
        return true;
    return p + 2 < s.size() && s[p] == u'/' && isHouder(s[p + 1]) && s[p + 2] == u'>';
}

// The one pass of the reduction over a text, and over the ruby text inside it.
class TReductie {
public:
    explicit TReductie(TDoel d, bool brRegel)
        : vanSrt(d == TDoel::vtt)
        , brAlsRegel(brRegel)
    { }

    void reduceer(std::u16string_view s, std::u16string &uit, bool inRubyTekst = false)
    {
        TVolgende groter(s, zoekGroter);
        TVolgende accolade(s, zoekAccolade);
        TVolgende rubyEind(s, zoekRubyEind);
        TVolgende rpEind(s, zoekRpEind);
        size_t i = 0;
        while (i < s.size()) {
            i = vanSrt ? kopieerTot<u'<', u'{', u'\\', u'>'>(s, i, uit)
                       : kopieerTot<u'<', u'{', u'&'>(s, i, uit);
            if (i == s.size())
                break;
            const char16_t c = s[i];
            const char16_t na = i + 1 < s.size() ? s[i + 1] : u'\0';
            if (c == u'<') {
                if (vanSrt && na == merkTeken) {
                    voegKleinerDanToe(uit);
                    i += 2;
                    continue;
                }
                i = naKleinerDan(s, i, uit, groter, rubyEind, rpEind, inRubyTekst);
                continue;
            }
            if (c == u'{' && vanSrt && na == merkTeken && i + 2 < s.size() && s[i + 2] == u'\\') {
                uit.push_back(u'{'); // "{\" that a SubRip writer kept from being a code
                i += 2;
                continue;
            }
            if (c == u'{' && na == u'\\') {
                const size_t k = accolade.vanaf(i + 2);
                if (k != geen) {
                    leesCode(s.substr(i, k + 1 - i));
                    i = k + 1;
                    continue;
                }
            } else if (c == u'\\' && vanSrt) {
                i = naSchuineStreep(s, i, uit);
                continue;
            } else if (c == u'>' && vanSrt) {
                // "--" U+200B ">" is what a SubRip writer makes of a "-->" in the text.
                if (uit.size() >= 3 && uit.back() == merkTeken && uit[uit.size() - 2] == u'-'
                    && uit[uit.size() - 3] == u'-')
                    uit.pop_back();
            } else if (c == u'&' && !vanSrt) {
                const size_t voor = uit.size();
                if (const size_t verder = leesVerwijzing(s, i, uit)) {
                    if (uit.size() > voor && uit[voor] == u'<') {
                        uit.insert(voor + 1, 1, merkTeken);
                        metMerk = true;
                    }
                    i = verder;
                    continue;
                }
            }
            uit.push_back(c);
            ++i;
        }
    }

    int8_t positie = 0;
    bool metMerk = false;

private:
    void voegKleinerDanToe(std::u16string &uit)
    {
        uit.push_back(u'<');
        uit.push_back(merkTeken);
        metMerk = true;
    }

    // The escapes of SubRip players after a "\" at s[i]: "\N" and "\n" a line break, "\h"
    // and "\H" a no-break space; a U+200B between keeps them text. Returns where to go on.
    static size_t naSchuineStreep(std::u16string_view s, size_t i, std::u16string &uit)
    {
        auto isEscape = [](char16_t c) { return c == u'N' || c == u'n' || c == u'h' || c == u'H'; };
        uit.push_back(u'\\');
        if (i + 2 < s.size() && s[i + 1] == merkTeken && isEscape(s[i + 2]))
            return i + 2;
        if (i + 1 < s.size() && isEscape(s[i + 1])) {
            uit.back() = s[i + 1] == u'N' || s[i + 1] == u'n' ? u'|' : u'\u00A0';
            return i + 2;
        }
        return i + 1;
    }

    // Where a tag that begins at s[i] ends: at the next ">", or for WebVTT at the end of the
    // text when none follows, as a WebVTT reader takes it. geen for a "<" that is text.
    size_t tagEind(std::u16string_view s, size_t j, TVolgende &groter) const
    {
        const size_t k = groter.vanaf(j);
        return k == geen && !vanSrt ? s.size() : k;
    }

    // What follows a "<" at s[i]: a tag, a timestamp tag or text. Returns where to go on.
    size_t naKleinerDan(std::u16string_view s, size_t i, std::u16string &uit, TVolgende &groter,
        TVolgende &rubyEind, TVolgende &rpEind, bool inRubyTekst)
    {
        size_t j = i + 1;
        if (j < s.size() && isCijfer(s[j])) {
            if (vanSrt) {
                if (const size_t na = naTijdTag(s, i))
                    return na;
            } else {
                // Digits and ":" begin a timestamp tag, whatever follows.
                size_t d = j;
                while (d < s.size() && isCijfer(s[d]))
                    ++d;
                if (d < s.size() && s[d] == u':') {
                    const size_t k = tagEind(s, d, groter);
                    return k == s.size() ? k : k + 1;
                }
            }
            voegKleinerDanToe(uit); // «I <3 you»
            return i + 1;
        }
        if (j < s.size() && s[j] == u'/')
            ++j;
        const bool tagBegin = (j < s.size() && isAsciiLetter(s[j])) || (!vanSrt && j > i + 1);
        const size_t k = tagBegin ? tagEind(s, j, groter) : geen;
        if (k == geen) {
            voegKleinerDanToe(uit);
            return i + 1;
        }
        if (j == s.size() || k == j)
            return k == s.size() ? k : k + 1; // "</" at the end, "</>"
        const size_t verder = k == s.size() ? k : k + 1;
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
            if (inRubyTekst || verder == s.size())
                break; // an <rt> inside ruby text is left out and its text joins it
            const size_t e = rubyEind.vanaf(verder);
            if (e == geen)
                break; // no end later: a tag like any other
            uit.push_back(u'(');
            reduceer(s.substr(verder, e - verder), uit, true);
            uit.push_back(u')');
            return e + (staatOp(s, e, u"</rt>") ? 5 : 7);
        }
        case TTagSoort::rubyUitleg: {
            // The parentheses of the output stand where a player without ruby shows these.
            const size_t e = rpEind.vanaf(verder);
            if (e != geen)
                return e + 5;
            break;
        }
        case TTagSoort::anders:
            break;
        }
        return verder;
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

    bool vanSrt;
    bool brAlsRegel;
    bool codeGezien = false;
};

// The mark after a "<" of the text stays only where a kept tag follows it.
void ruimMerkenOp(std::u16string &s)
{
    size_t w = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == merkTeken && i > 0 && s[i - 1] == u'<' && !volgtHoudTag(s, i + 1))
            continue;
        s[w++] = s[i];
    }
    s.resize(w);
}

size_t soortIndex(char16_t soort)
{
    return soort == u'i' ? 0 : soort == u'b' ? 1 : 2;
}

// The kept tags made right, each kind open at most once, so that no text holds more than
// three open tags, however many its input nests: a piece of a split cue reopens at most
// three, and the output stays within a constant times the input. From WebVTT an end tag that
// does not close the innermost open element is dropped, as a WebVTT reader drops it, and a
// start tag of a kind already open shows nothing new. From SubRip an end tag ends its kind,
// as SubRip players end the style (tags opened inside it are closed and opened again). What
// is still open at the end is closed there.
void balanceer(std::u16string &s, TDoel doel)
{
    // Most texts are balanced already, or only left open at the end.
    std::u16string open;
    bool netjes = true;
    for (size_t i = s.find(u'<'); i != geen && netjes; i = s.find(u'<', i + 1)) {
        char16_t soort;
        bool eind;
        if (!houdTagOp(s, i, soort, eind))
            continue;
        if (!eind && open.find(soort) == geen)
            open.push_back(soort);
        else if (eind && !open.empty() && open.back() == soort)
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
    uit.reserve(s.size() + 12);
    open.clear();
    // The tags are written only before text that they hold: a kind closed and opened again
    // around nothing leaves no pair behind.
    std::u16string geschreven;
    auto schrijfOpen = [&] {
        size_t gelijk = 0;
        while (gelijk < geschreven.size() && gelijk < open.size()
            && geschreven[gelijk] == open[gelijk])
            ++gelijk;
        for (size_t k = geschreven.size(); k-- > gelijk;)
            voegTagToe(uit, geschreven[k], true);
        for (size_t k = gelijk; k < open.size(); ++k)
            voegTagToe(uit, open[k], false);
        geschreven = open;
    };
    std::vector<char16_t> elementen; // from WebVTT: every open element, the same kind too
    std::array<size_t, 3> aantal {};
    for (size_t i = 0; i < s.size();) {
        const size_t tekst = volgendeVan<u'<'>(s, i);
        if (tekst > i) {
            schrijfOpen();
            uit.append(s, i, tekst - i);
        }
        i = tekst;
        if (i == s.size())
            break;
        char16_t soort;
        bool eind;
        const size_t n = houdTagOp(s, i, soort, eind);
        if (n == 0) {
            schrijfOpen();
            uit.push_back(s[i++]);
            continue;
        }
        i += n;
        const size_t plek = open.find(soort);
        if (doel == TDoel::srt) {
            if (!eind) {
                elementen.push_back(soort);
                if (aantal[soortIndex(soort)]++ == 0)
                    open.push_back(soort);
            } else if (!elementen.empty() && elementen.back() == soort) {
                elementen.pop_back();
                // The last element of a kind is the innermost kind open.
                if (--aantal[soortIndex(soort)] == 0)
                    open.pop_back();
            }
        } else if (!eind) {
            if (plek == geen)
                open.push_back(soort);
        } else if (plek != geen) {
            open.erase(plek, 1);
        }
    }
    for (auto it = geschreven.rbegin(); it != geschreven.rend(); ++it)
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
    // "&" is text in SubRip, so it is markup only on the way to SubRip; "\\" starts the
    // escapes of SubRip players, and ">" may end a "-->" that a SubRip writer kept text.
    if (doel == TDoel::srt)
        return bevatEenOfTweeSpaties<u'<', u'{', u'&'>(s);
    return bevatEenOfTweeSpaties<u'<', u'{', u'\\', u'>'>(s);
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
    balanceer(uit, doel);
    ruimOp(uit);
    if (reductie.metMerk)
        ruimMerkenOp(uit);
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
        && !bevatEenOfTweeSpaties<u'<', u'{', u'&', u'>', u'\\'>(tekst);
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

namespace {

// A "line:" value as a WebVTT reader takes it: a number (counted from the top, or from the
// bottom when negative) or a percentage from 0 to 100, then optionally "," and a line
// alignment. Whether it is valid, and its row.
bool leesLine(std::string_view waarde, TRij &rij)
{
    const size_t komma = waarde.find(',');
    if (komma != std::string_view::npos) {
        const std::string_view uitlijning = waarde.substr(komma + 1);
        if (uitlijning != "start" && uitlijning != "center" && uitlijning != "end")
            return false;
        waarde = waarde.substr(0, komma);
    }
    const bool procent = !waarde.empty() && waarde.back() == '%';
    std::string_view getal = procent ? waarde.substr(0, waarde.size() - 1) : waarde;
    const bool negatief = !procent && !getal.empty() && getal.front() == '-';
    if (negatief)
        getal.remove_prefix(1);
    const size_t punt = getal.find('.');
    const std::string_view geheel = getal.substr(0, punt);
    if (!isCijfers(geheel)
        || (punt != std::string_view::npos && !isCijfers(getal.substr(punt + 1))))
        return false;
    if (!procent) {
        rij = negatief ? TRij::onder : TRij::boven;
        return true;
    }
    std::string_view zonderNullen = geheel;
    while (zonderNullen.size() > 1 && zonderNullen.front() == '0')
        zonderNullen.remove_prefix(1);
    const std::string_view breuk
        = punt == std::string_view::npos ? std::string_view() : getal.substr(punt + 1);
    const bool breukNul = std::all_of(breuk.begin(), breuk.end(), [](char c) { return c == '0'; });
    if (zonderNullen.size() > 3
        || (zonderNullen.size() == 3 && (zonderNullen != "100" || !breukNul)))
        return false; // above 100%
    rij = rijVan(waarde);
    return true;
}

} // namespace

int8_t leesInstellingen(std::string_view eindTekst)
{
    // The settings begin right after the end time, blank or not.
    size_t i = 0;
    while (i < eindTekst.size()
        && ((eindTekst[i] >= '0' && eindTekst[i] <= '9') || eindTekst[i] == ':'
            || eindTekst[i] == '.' || eindTekst[i] == ','))
        ++i;
    TRij rij = TRij::onder;
    enum { links, midden, rechts, begin, eind } kolom = midden;
    while (i < eindTekst.size()) {
        while (i < eindTekst.size() && isBlank(eindTekst[i]))
            ++i;
        const size_t woordBegin = i;
        while (i < eindTekst.size() && !isBlank(eindTekst[i]))
            ++i;
        const std::string_view woord = eindTekst.substr(woordBegin, i - woordBegin);
        const size_t dubbelePunt = woord.find(':');
        if (dubbelePunt == std::string_view::npos)
            continue;
        const std::string_view naam = woord.substr(0, dubbelePunt);
        const std::string_view waarde = woord.substr(dubbelePunt + 1);
        // A setting whose value is not valid is passed over whole; the last valid one counts.
        if (naam == "line") {
            TRij nieuw;
            if (leesLine(waarde, nieuw))
                rij = nieuw;
        } else if (naam == "align") {
            if (waarde == "left")
                kolom = links;
            else if (waarde == "right")
                kolom = rechts;
            else if (waarde == "center" || waarde == "middle")
                kolom = midden;
            else if (waarde == "start")
                kolom = begin;
            else if (waarde == "end")
                kolom = eind;
        }
    }
    const int rijBasis = rij == TRij::boven ? 7 : rij == TRij::midden ? 4 : 1;
    switch (kolom) {
    case begin:
        return static_cast<int8_t>(-rijBasis);
    case eind:
        return static_cast<int8_t>(-(rijBasis + 2));
    default: {
        const int pos = rijBasis + (kolom == links ? 0 : kolom == midden ? 1 : 2);
        return static_cast<int8_t>(pos == 2 ? 0 : pos);
    }
    }
}

namespace {

// Whether the first strong character of a text (past its kept tags) is written right to left:
// Hebrew, Arabic and the scripts around them.
bool isRechtsNaarLinks(std::u16string_view tekst)
{
    for (size_t i = 0; i < tekst.size(); ++i) {
        const char16_t c = tekst[i];
        char16_t soort;
        bool eind;
        if (const size_t n = houdTagOp(tekst, i, soort, eind)) {
            i += n - 1;
            continue;
        }
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF)
            || (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0xD802 && c <= 0xD803)
            || (c >= 0xD83A && c <= 0xD83B))
            return true;
        const bool zwak = c < 0x80 ? !isAsciiLetter(c)
                                   : (c <= 0xBF && c != 0xAA && c != 0xB5 && c != 0xBA) || c == 0xD7
                || c == 0xF7 || (c >= 0x0300 && c <= 0x036F) || (c >= 0x2000 && c <= 0x2BFF)
                || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFE00 && c <= 0xFE0F)
                || (c >= 0xFF00 && c <= 0xFF20);
        if (!zwak)
            return false;
    }
    return false;
}

} // namespace

int8_t positieInRichting(int8_t pos, std::u16string_view tekst)
{
    if (pos >= 0)
        return pos;
    int p = -pos;
    // "start" is the left column of a text written left to right, the right one otherwise.
    if (isRechtsNaarLinks(tekst))
        p = p % 3 == 1 ? p + 2 : p - 2;
    return static_cast<int8_t>(p == 2 ? 0 : p);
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

namespace {

// Appends the text from i up to the next of `tekens` that does not begin a tag both formats
// keep, the kept tags on the way included; returns where that one stands, or the end.
template <char16_t... tekens>
size_t kopieerTotBuitenTag(std::u16string_view tekst, size_t i, std::u16string &uit)
{
    for (;;) {
        i = kopieerTot<tekens...>(tekst, i, uit);
        char16_t soort;
        bool eind;
        const size_t n = i < tekst.size() ? houdTagOp(tekst, i, soort, eind) : 0;
        if (n == 0)
            return i;
        uit.append(tekst.substr(i, n));
        i += n;
    }
}

} // namespace

bool heeftVttTekens(std::u16string_view tekst)
{
    return bevatEen<u'&', u'<', u'>'>(tekst);
}

std::u16string ontsnapVoorVtt(std::u16string_view tekst)
{
    std::u16string uit;
    uit.reserve(tekst.size() + 16);
    for (size_t i = 0; (i = kopieerTotBuitenTag<u'&', u'<', u'>'>(tekst, i, uit)) < tekst.size();) {
        const char16_t c = tekst[i];
        if (c == u'&') {
            uit += u"&amp;";
        } else if (c == u'<') {
            uit += u"&lt;";
            if (i + 1 < tekst.size() && tekst[i + 1] == merkTeken && volgtHoudTag(tekst, i + 2))
                ++i;
        } else if (c == u'>')
            uit += u"&gt;";
        else
            uit.push_back(c);
        ++i;
    }
    return uit;
}

bool heeftSrtTekens(std::u16string_view tekst)
{
    return bevatEen<u'<', u'{', u'\\', u'>'>(tekst);
}

std::u16string beschermVoorSrt(std::u16string_view tekst)
{
    auto isEscape = [](char16_t c) { return c == u'N' || c == u'n' || c == u'h' || c == u'H'; };
    std::u16string uit;
    uit.reserve(tekst.size() + 8);
    for (size_t i = 0;
         (i = kopieerTotBuitenTag<u'<', u'{', u'\\', u'>'>(tekst, i, uit)) < tekst.size();) {
        const char16_t c = tekst[i];
        const char16_t na = i + 1 < tekst.size() ? tekst[i + 1] : u'\0';
        uit.push_back(c);
        ++i;
        if (c == u'<') {
            // The mark of a "<" before a kept tag's shape is already the character needed.
            if (!(na == merkTeken && volgtHoudTag(tekst, i + 1)))
                uit.push_back(merkTeken);
        } else if ((c == u'{' && na == u'\\') || (c == u'\\' && isEscape(na))) {
            uit.push_back(merkTeken);
        } else if (c == u'>' && uit.size() >= 3 && uit[uit.size() - 2] == u'-'
            && uit[uit.size() - 3] == u'-') {
            uit.insert(uit.size() - 1, 1, merkTeken); // no text line reads as a timing line
        }
    }
    return uit;
}

std::u16string tagsIn(std::u16string_view tekst)
{
    std::u16string uit;
    char16_t soort;
    bool eind;
    for (size_t i = tekst.find(u'<'); i != geen; i = tekst.find(u'<', i + 1))
        if (const size_t n = houdTagOp(tekst, i, soort, eind))
            uit.append(tekst.substr(i, n));
    return uit;
}

void laatLegeTagsWeg(std::u16string &tekst)
{
    std::u16string uit;
    uit.reserve(tekst.size());
    std::vector<size_t> open; // where each open start tag stands in uit
    char16_t soort;
    bool eind;
    for (size_t i = 0; i < tekst.size();) {
        i = kopieerTot<u'<'>(tekst, i, uit);
        if (i == tekst.size())
            break;
        const size_t n = houdTagOp(tekst, i, soort, eind);
        if (n == 0) {
            uit.push_back(tekst[i++]);
            continue;
        }
        i += n;
        if (!eind) {
            open.push_back(uit.size());
            voegTagToe(uit, soort, false);
            continue;
        }
        if (!open.empty() && uit[open.back() + 1] == soort
            && std::all_of(uit.begin() + std::ptrdiff_t(open.back() + 3), uit.end(),
                [](char16_t c) { return c == u' '; })) {
            uit.erase(open.back(), 3);
            open.pop_back();
            continue;
        }
        if (!open.empty())
            open.pop_back();
        voegTagToe(uit, soort, true);
    }
    tekst = std::move(uit);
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
        i = kopieerTot<u'<'>(tekst, i, V);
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
    std::u16string open;
    auto zet = [&](std::u16string &stuk, const TTag &tag) {
        voegTagToe(stuk, tag.soort, tag.eind);
        if (!tag.eind) {
            open.push_back(tag.soort);
        } else {
            const size_t laatste = open.rfind(tag.soort);
            if (laatste != geen)
                open.erase(laatste, 1);
        }
    };
    size_t k = 0;
    auto inGroep = [&](size_t s, TGroep groep) {
        return k < plekken.size() && plekken[k].stuk == s && plekken[k].groep == groep;
    };
    for (size_t s = 0; s < aantal; ++s) {
        std::u16string &stuk = uit[s];
        // After the reduction each kind is open at most once, so a piece reopens at most three.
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
