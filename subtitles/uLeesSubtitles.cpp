#include "uLeesSubtitles.h"

#include "uTekst.h"

#include <algorithm>
#include <cstring>

namespace lumaro {

void TLeesSubtitles::leesBestand()
{
    TLeesFile::leesBestand();
    normaliseerRegels(deRegels);
    aantalRegels = static_cast<int32_t>(deRegels.size());
}

void TLeesSubtitles::schrijfBestand() const
{
    TLeesFile::schrijfBestand();
}

namespace {

// Every pattern of the spacing fixes starts with "<" or with a space followed by one of
// ",.?! ", and each fix only creates such pairs from existing ones: a line without any
// of them comes out of all seven replacements unchanged.
template <class C>
bool heeftSpatieringWerk(std::basic_string_view<C> regel)
{
    auto werkOp = [&](size_t i) {
        const C c = regel[i];
        if (c == C('<'))
            return true;
        if (c == C(' ') && i + 1 < regel.size()) {
            const C n = regel[i + 1];
            return n == C(',') || n == C('.') || n == C('?') || n == C('!') || n == C(' ');
        }
        return false;
    };
    size_t i = 0;
    if constexpr (sizeof(C) == 1) {
        // Eight bytes at a time, each against the byte after it, without a branch per byte.
        // The filter lets through a space before any of U+0020 to U+003F, which holds all
        // the characters that matter; only then are the eight looked at one by one.
        for (; i + 9 <= regel.size(); i += 8) {
            uint64_t w, volgende;
            std::memcpy(&w, regel.data() + i, 8);
            std::memcpy(&volgende, regel.data() + i + 1, 8);
            if ((gelijkeBytes(w, '<') | (gelijkeBytes(w, ' ') & gelijkeBytes(volgende & 0xE0E0E0E0E0E0E0E0, 0x20)))
                == 0)
                continue;
            for (size_t k = i; k < i + 8; ++k)
                if (werkOp(k))
                    return true;
        }
    }
    for (; i < regel.size(); ++i)
        if (werkOp(i))
            return true;
    return false;
}

// The seven replacements. All patterns are ASCII, so on UTF-8 bytes they find and make
// exactly what they do on the UTF-16 text.
template <class C>
void vervangSpatiering(std::basic_string<C> &regel)
{
    using V = std::basic_string_view<C>;
    static constexpr C br[] = { '<', 'b', 'r', '>' };
    static constexpr C spatie[] = { ' ', ' ' };
    static constexpr C tekens[] = { ',', '.', '?', '!' };
    replaceAllIn(regel, V(br, 4), V(spatie, 1));
    for (const C teken : tekens) {
        const C van[] = { ' ', teken };
        const C naar[] = { teken, ' ' };
        replaceAllIn(regel, V(van, 2), V(naar, 2));
    }
    // Exactly two halving passes: a run of n spaces ends as ceil(ceil(n/2)/2) spaces.
    replaceAllIn(regel, V(spatie, 2), V(spatie, 1));
    replaceAllIn(regel, V(spatie, 2), V(spatie, 1));
}

constexpr std::string_view pijl = "--> ";
constexpr std::string_view legeCueUtf8 = "[empty cue]";

} // namespace

void verbeterSpatiering(std::u16string &regel)
{
    if (heeftSpatieringWerk(std::u16string_view(regel)))
        vervangSpatiering(regel);
    if (!regel.empty() && (isWit(regel.front()) || isWit(regel.back())))
        regel = trim(regel);
}

void normaliseerRegels(TRegels &regels)
{
    if (regels.empty())
        return;
    // The appended empty line gives a timing line at the very end a next line to mark.
    regels.emplace_back();
    const size_t n = regels.size();
    auto leeg = [&](size_t i) { return regels.begins[i + 1] == regels.begins[i]; };

    // Whether a line is marked depends only on the lines as read: the empty line after it is
    // consumed by the marking and never examined itself.
    auto markeert = [&](size_t i) {
        return i + 1 < n && leeg(i + 1) && bevatRond(regels.utf8(i), pijl, 2);
    };
    size_t markeringen = 0;
    for (size_t i = 0; i + 1 < n; ++i)
        if (markeert(i)) {
            ++markeringen;
            ++i;
        }

    // The list is rewritten in place, front to back. Each marking writes three lines for two
    // read and its text on top, so lines and text first move up by what the markings add;
    // the writing then never overtakes the reading.
    const size_t extraBytes = markeringen * legeCueUtf8.size();
    if (markeringen > 0) {
        const size_t bytes = regels.aantalBytes();
        regels.tekst.resize(bytes + extraBytes);
        std::memmove(regels.tekst.data() + extraBytes, regels.tekst.data(), bytes);
        regels.begins.resize(n + 1 + markeringen);
        for (size_t i = n + 1; i-- > 0;)
            regels.begins.zet(i + markeringen, regels.begins[i] + extraBytes);
    }
    char *const tekst = regels.tekst.data();
    TBegins &begins = regels.begins;
    size_t w = 0;
    uint64_t schrijf = 0;
    thread_local std::string werk;
    // Blank lines collapse by what they held before the spacing fixes, so a line that
    // only becomes empty through them stays where it is.
    bool vorigeWasLeeg = false;
    // Where the line to read starts is carried over from the end of the previous one:
    // writing line w sets begins[w + 1], which may be the entry the read would look at.
    uint64_t begin = begins[markeringen];
    for (size_t i = 0; i < n; ++i) {
        const size_t r = i + markeringen;
        const uint64_t eind = begins[r + 1];
        const bool volgendeLeeg = r + 1 < n + markeringen && begins[r + 2] == eind;
        std::string_view regel(tekst + begin, size_t(eind - begin));
        const bool markeer = volgendeLeeg && bevatRond(regel, pijl, 2);
        const bool isLeeg = regel.empty();
        if (!(isLeeg && vorigeWasLeeg)) {
            vorigeWasLeeg = isLeeg;
            if (heeftSpatieringWerk(regel)) {
                werk.assign(regel);
                vervangSpatiering(werk);
                regel = werk;
            }
            regel = trimView(regel);
            if (!regel.empty() && regel.data() != tekst + schrijf)
                std::memmove(tekst + schrijf, regel.data(), regel.size());
            schrijf += regel.size();
            begins.zet(++w, schrijf);
        }
        if (markeer) {
            std::memcpy(tekst + schrijf, legeCueUtf8.data(), legeCueUtf8.size());
            schrijf += legeCueUtf8.size();
            begins.zet(++w, schrijf);
            begins.zet(++w, schrijf);
            vorigeWasLeeg = true;
            ++i; // the empty line that "[empty cue]" took the place of
        }
        begin = eind; // the skipped empty line, if any, ends where this one does
    }
    begins.zet(0, 0);
    regels.begins.resize(w + 1);
    regels.tekst.resize(schrijf);
}

} // namespace lumaro
