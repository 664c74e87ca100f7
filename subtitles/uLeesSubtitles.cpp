#include "uLeesSubtitles.h"

#include "uTekst.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace lumaro {

void TLeesSubtitles::leesBestand()
{
    TLeesFile::leesBestand();
    normaliseerRegels(deRegels, &regelHerkomst, mooi.regels);
    aantalRegels = static_cast<int32_t>(deRegels.size());
}

size_t TRegelHerkomst::origineel(size_t i) const
{
    const auto na = std::upper_bound(sprongen.begin(), sprongen.end(), i,
        [](size_t index, const TSprong &sprong) { return index < sprong.vanaf; });
    if (na == sprongen.begin())
        return i;
    return static_cast<size_t>(static_cast<int64_t>(i) + std::prev(na)->verschil);
}

size_t pijlPlaats(std::string_view regel)
{
    // By the ">", which is rare in subtitle text.
    size_t vanaf = 2;
    while (vanaf < regel.size()) {
        const void *gevonden = std::memchr(regel.data() + vanaf, '>', regel.size() - vanaf);
        if (!gevonden)
            return std::string_view::npos;
        const size_t p = static_cast<size_t>(static_cast<const char *>(gevonden) - regel.data());
        if (regel[p - 1] == '-' && regel[p - 2] == '-')
            return p - 2;
        vanaf = p + 1;
    }
    return std::string_view::npos;
}

bool isTijdRegelNaPijl(std::string_view regel, size_t pijl)
{
    // The usual "00:00:01,000 " in one look, without the walk.
    if (pijl == 13) {
        const char *t = regel.data();
        auto cijfers = [t](std::initializer_list<int> plaatsen) {
            for (const int k : plaatsen)
                if (static_cast<unsigned char>(t[k] - '0') > 9)
                    return false;
            return true;
        };
        if (t[2] == ':' && t[5] == ':' && (t[8] == ',' || t[8] == '.') && t[12] == ' '
            && cijfers({ 0, 1, 3, 4, 6, 7, 9, 10, 11 }))
            return true;
    }
    bool cijfer = false;
    bool dubbelepunt = false;
    bool scheiding = false;
    bool begonnen = false;
    for (size_t i = 0; i < pijl; ++i) {
        const char c = regel[i];
        if (c >= '0' && c <= '9') {
            cijfer = true;
        } else if (c == ':') {
            dubbelepunt = true;
        } else if (c == ',' || c == '.') {
            if (scheiding)
                return false;
            scheiding = true;
        } else if (c == '-') {
            if (begonnen)
                return false;
        } else if (c != ' ' && c != '\t') {
            return false;
        }
        if (c != ' ' && c != '\t')
            begonnen = true;
    }
    return cijfer && dubbelepunt;
}

void TLeesSubtitles::schrijfBestand() const
{
    TLeesFile::schrijfBestand();
}

namespace {

// Every pattern of the spacing fixes starts with "<" or with a space followed by one of
// ",.?! ", and each fix only creates such pairs from existing ones: a line without any
// of them comes out of all seven replacements unchanged.
template <class C> bool isLeesteken(C c)
{
    return c == C(',') || c == C('.') || c == C('?') || c == C('!');
}

// " X" becomes "X " for the mark X, except where X is followed by a mark or a digit: an
// ellipsis or a number such as ".50" stays whole. The replacement is as long as what it
// replaces and the test looks behind it, so working in place judges every occurrence on the
// line as it stood before.
template <class C> void zetTekenVoorSpatie(std::basic_string<C> &regel, C teken)
{
    for (size_t p = 0; p + 1 < regel.size(); ++p) {
        if (regel[p] != C(' ') || regel[p + 1] != teken)
            continue;
        if (p + 2 < regel.size()) {
            const C na = regel[p + 2];
            if (isLeesteken(na) || (na >= C('0') && na <= C('9')))
                continue;
        }
        regel[p] = teken;
        regel[p + 1] = C(' ');
        ++p;
    }
}

// The seven replacements. All patterns are ASCII, so on UTF-8 bytes they find and make
// exactly what they do on the UTF-16 text.
template <class C> void vervangSpatiering(std::basic_string<C> &regel, bool brAlsSpatie = true)
{
    using V = std::basic_string_view<C>;
    static constexpr C br[] = { '<', 'b', 'r', '>' };
    static constexpr C spatie[] = { ' ', ' ' };
    static constexpr C tekens[] = { ',', '.', '?', '!' };
    if (brAlsSpatie)
        replaceAllIn(regel, V(br, 4), V(spatie, 1));
    for (const C teken : tekens)
        zetTekenVoorSpatie(regel, teken);
    // Exactly two halving passes: a run of n spaces ends as ceil(ceil(n/2)/2) spaces.
    replaceAllIn(regel, V(spatie, 2), V(spatie, 1));
    replaceAllIn(regel, V(spatie, 2), V(spatie, 1));
}

} // namespace

void normaliseerRegels(TRegels &regels, TRegelHerkomst *herkomst, bool brAlsSpatie)
{
    if (herkomst)
        herkomst->clear();
    if (regels.empty())
        return;
    // The appended empty line gives a timing line at the very end a next line to mark.
    regels.emplace_back();
    const size_t n = regels.size();

    // Whether a line is marked depends only on the lines as read: the empty line after it is
    // consumed by the marking and never examined itself.
    auto markeert = [&](size_t i) {
        return i + 1 < n && regels.utf8(i + 1).empty() && isTijdRegel(regels.utf8(i));
    };
    std::vector<size_t> gemarkeerd;
    for (size_t i = 0; i + 1 < n; ++i)
        if (markeert(i)) {
            gemarkeerd.push_back(i);
            ++i;
        }
    const size_t markeringen = gemarkeerd.size();

    // Each marking writes three lines for two read, and its text on top.
    TRegels::THerschrijving herschrijving(regels, markeringen, markeringen * legeCueTekst.size());
    thread_local std::string werk;
    // Blank lines collapse by what they held before the spacing fixes, so a line that
    // only becomes empty through them stays where it is.
    bool vorigeWasLeeg = false;
    size_t volgende = 0; // the next entry of gemarkeerd
    // How much further on the lines about to be written stood before: one more for every
    // line deleted, one less for every line inserted.
    int64_t verschil = 0;
    auto verschuif = [&](int64_t stap) {
        verschil += stap;
        if (!herkomst)
            return;
        const size_t w = herschrijving.aantalGeschreven();
        auto &sprongen = herkomst->sprongen;
        if (!sprongen.empty() && sprongen.back().vanaf == w)
            sprongen.back().verschil = verschil;
        else
            sprongen.push_back({ w, verschil });
    };
    for (size_t i = 0; i < n; ++i) {
        std::string_view regel = herschrijving.lees();
        const bool markeer = volgende < markeringen && gemarkeerd[volgende] == i;
        volgende += markeer;
        const bool isLeeg = regel.empty();
        if (!(isLeeg && vorigeWasLeeg)) {
            vorigeWasLeeg = isLeeg;
            if (heeftSpatieringWerk(regel)) {
                werk.assign(regel);
                vervangSpatiering(werk, brAlsSpatie);
                regel = werk;
            }
            // The read trims lines, so mostly only the fixes can leave white at the ends.
            if (!regel.empty() && (isWit(regel.front()) || isWit(regel.back())))
                regel = trimView(regel);
            herschrijving.schrijf(regel);
        } else {
            verschuif(1);
        }
        if (markeer) {
            herschrijving.schrijf(legeCueTekst);
            verschuif(-1);
            herschrijving.schrijf({});
            vorigeWasLeeg = true;
            // The empty line that "[empty cue]" took the place of.
            herschrijving.slaLegeOver();
            ++i;
        }
    }
    herschrijving.sluit();
}

} // namespace lumaro
