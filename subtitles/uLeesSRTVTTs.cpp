#include "uLeesSRTVTTs.h"

#include "defWaves.h"
#include "uFouten.h"
#include "uTekst.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>

namespace lumaro {

namespace {

// The piece of a split cue being made. Kept per thread so that lists on different threads
// can be tidied at the same time.
thread_local TCue tempCue;

TCues reserveLijst;

bool bevat(std::u16string_view s, std::u16string_view deel)
{
    return s.find(deel) != std::u16string_view::npos;
}

// A cut before 1-based position p must not separate the two halves of a surrogate pair.
int64_t nietInPaar(std::u16string_view s, int64_t p)
{
    if (p >= 2 && p <= static_cast<int64_t>(s.size()) && isLageSurrogaat(s[size_t(p - 1)])
        && isHogeSurrogaat(s[size_t(p - 2)]))
        return p - 1;
    return p;
}

bool isSpatieOp(std::u16string_view s, int64_t p)
{
    return p >= 1 && p <= static_cast<int64_t>(s.size()) && s[size_t(p - 1)] == u' ';
}

// The space nearest to 1-based position p; at equal distance the one after p wins. When
// the text has no space, p itself.
int64_t naasteSpatie(std::u16string_view s, int64_t p)
{
    const int64_t lengte = static_cast<int64_t>(s.size());
    for (int64_t d = 0; p + d <= lengte || p - d >= 1; ++d) {
        if (isSpatieOp(s, p + d))
            return p + d;
        if (isSpatieOp(s, p - d))
            return p - d;
    }
    return p;
}

// Time arithmetic wraps instead of overflowing for times no subtitle file can hold.
int64_t plus(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

int64_t minus(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

int64_t maal(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

// Phase 1 of tidying for one text: bracketed parts, line feeds, one leading colon and runs
// of spaces. The bracket loop is done in one pass: the text before the first "[" never
// holds a bracket, so each round only looks at what follows the "]" it removed.
// A text that holds no "[", no line feed, no run of spaces and no leading colon, and is
// trimmed, comes out of the cleaning as it went in; most cue texts are such.
bool isAlSchoon(std::u16string_view s)
{
    if (s.empty())
        return true;
    if (s.front() == u':' || isWit(s.front()) || isWit(s.back()))
        return false;
    return !bevatEenOfTweeSpaties<u'[', u'\n'>(s);
}

std::u16string schoonTekst(const std::u16string &origineel, bool annotaties)
{
    std::u16string voor;
    bool weg = false;
    size_t r = 0;
    size_t e = origineel.size();
    while (annotaties) {
        const size_t p = origineel.find(u'[', r);
        const size_t q = origineel.find(u']', r);
        if (p >= e || q >= e || q < p)
            break;
        const bool voorWasLeeg = voor.empty();
        voor.append(origineel, r, p - r);
        // A kept tag inside the bracketed text stays where the text around it needs it.
        voor += tagsIn(std::u16string_view(origineel).substr(p, q - p));
        weg = true;
        voor.push_back(u' ');
        r = q + 1;
        if (voorWasLeeg) {
            size_t lead = 0;
            while (lead < voor.size() && isWit(voor[lead]))
                ++lead;
            voor.erase(0, lead);
        }
        if (voor.empty())
            while (r < e && isWit(origineel[r]))
                ++r;
        while (e > r && isWit(origineel[e - 1]))
            --e;
        if (r >= e)
            while (!voor.empty() && isWit(voor.back()))
                voor.pop_back();
    }
    std::u16string s = std::move(voor);
    s.append(origineel, r, e - r);

    for (char16_t &c : s)
        if (c == u'\n')
            c = u' ';
    if (!s.empty() && s.front() == u':')
        s = trim(std::u16string_view(s).substr(1));
    // Tags left around nothing once the bracketed text went show nothing.
    if (weg && bevatEen<u'<'>(s))
        laatLegeTagsWeg(s);

    ruimOp(s);
    return s;
}

// A text that keeps its own lines: each line trimmed, and no line left empty.
void schoonRegels(std::u16string &s)
{
    if (s.find(u'|') == std::u16string::npos)
        return;
    std::u16string uit;
    uit.reserve(s.size());
    size_t begin = 0;
    for (;;) {
        const size_t eind = std::min(s.find(u'|', begin), s.size());
        const std::u16string_view regel
            = trimView(std::u16string_view(s).substr(begin, eind - begin));
        if (!regel.empty()) {
            if (!uit.empty())
                uit.push_back(u'|');
            uit.append(regel);
        }
        if (eind == s.size())
            break;
        begin = eind + 1;
    }
    s = std::move(uit);
}

// Where the one line break goes in a visible text longer than maxRG.
inline bool vindBreuk(std::u16string_view text, double maxRG, TSnede &breuk)
{
    const int64_t lengte = static_cast<int64_t>(text.size());
    if (!(static_cast<double>(lengte) > maxRG))
        return false;
    const int64_t m = afgerond(static_cast<double>(lengte) / 2.0);
    int64_t q = naasteSpatie(text, m);
    if (isSpatieOp(text, q)) {
        breuk = { size_t(q - 1), true };
    } else {
        // A text without spaces keeps every character: the break goes in before q.
        q = nietInPaar(text, q);
        if (q < 1)
            q = 1;
        breuk = { size_t(q - 1), false };
    }
    return true;
}

[[gnu::noinline]] void breekInMetTags(std::u16string &text, double maxRG)
{
    const TOpgemaakteTekst opgemaakt(text);
    TSnede breuk;
    if (vindBreuk(opgemaakt.zichtbaar(), maxRG, breuk))
        text = opgemaakt.metRegelbreuk(breuk);
}

// Puts the one line break into a text whose visible text is longer than maxRG; `metTags`
// tells whether the text holds kept tags.
void breekIn(std::u16string &text, double maxRG, bool metTags)
{
    // Tags only make the visible text shorter.
    if (!(static_cast<double>(text.size()) > maxRG))
        return;
    if (metTags) {
        breekInMetTags(text, maxRG);
        return;
    }
    TSnede breuk;
    if (!vindBreuk(text, maxRG, breuk))
        return;
    if (breuk.valtWeg)
        text[breuk.plaats] = u'|';
    else
        text.insert(breuk.plaats, 1, u'|');
}

// The length that the limits are compared with: that of the visible text.
double zichtbareLengteVoor(const std::u16string &text, double limiet)
{
    const double lengte = static_cast<double>(text.size());
    if (!(lengte > limiet))
        return lengte;
    return static_cast<double>(zichtbareLengte(text));
}

std::u16string breekTekst(std::u16string_view text, double maxRG, bool metTags)
{
    std::u16string uit(text);
    breekIn(uit, maxRG, metTags);
    return uit;
}

// Fills a line list with the lines of an output file, written straight into its text.
class TRegelVuller {
public:
    explicit TRegelVuller(TRegels &doel)
        : regels(doel)
    {
        regels.clear();
    }

    void leeg() { regels.emplace_back(); }

    void voeg(std::string_view tekst) { regels.voegUtf8Toe(tekst); }

    // Appends the lines of one cue text, cut at every "|". An empty line would end the cue
    // for every reader, so empty pieces are left out.
    void voegTekst(std::u16string_view s) { regels.voegGesplitstToe(s, u'|'); }

    // "start --> end" with the separator of the format before the milliseconds.
    void voegTijden(const TCue &cue, char msScheiding)
    {
        char *doel = regels.openRegel(2 * maxTijdLengte + 5);
        size_t n = schrijfTijd(doel, cue.st);
        doel[n - 4] = msScheiding;
        std::memcpy(doel + n, " --> ", 5);
        n += 5;
        n += schrijfTijd(doel + n, cue.et);
        doel[n - 4] = msScheiding;
        regels.sluitRegel(n);
    }

    size_t aantal() const { return regels.size(); }

    // Bytes at the end of the last line, at the start of line i.
    void verlengLaatste(std::string_view meer) { regels.verlengLaatste(meer); }
    void zetVoor(size_t i, std::string_view voor) { regels.zetVoor(i, voor); }

    void voegGetal(int32_t n)
    {
        char *doel = regels.openRegel(16);
        regels.sluitRegel(static_cast<size_t>(std::to_chars(doel, doel + 16, n).ptr - doel));
    }

private:
    TRegels &regels;
};

std::u16string stemNaam(const std::u16string &v)
{
    const size_t streep = v.find(u" - ");
    if (streep == std::u16string::npos)
        return v;
    return trim(std::u16string_view(v).substr(streep + 3));
}

} // namespace

const TCue TCues::leeg {};
const std::u16string TZeldenTekst::leeg;

void TCues::resize(size_t n)
{
    if (n < echt.size())
        echt.resize(n);
    lengte = n;
}

void TCues::voegIn(size_t plaats, size_t aantal)
{
    if (plaats < echt.size()) {
        const size_t oud = echt.size();
        echt.resize(oud + aantal);
        std::move_backward(
            echt.begin() + std::ptrdiff_t(plaats), echt.begin() + std::ptrdiff_t(oud), echt.end());
        for (size_t i = plaats; i < plaats + aantal; ++i)
            echt[i] = TCue {};
    }
    lengte += aantal;
}

void TCues::ordenOpStart(size_t n)
{
    n = std::min(n, lengte);
    const auto eerder = [](const TCue &a, const TCue &b) { return a.st < b.st; };
    // Elements never written are empty cues, which take part like any other.
    if (n > echt.size())
        echt.resize(n);
    const auto eind = echt.begin() + std::ptrdiff_t(n);
    if (std::is_sorted(echt.begin(), eind, eerder))
        return;
    if (n > std::numeric_limits<uint32_t>::max()) {
        std::stable_sort(echt.begin(), eind, eerder);
        return;
    }
    // The order is sorted as 32-bit places and the cues then moved once along its cycles:
    // stable_sort's buffer of whole cues would cost half the memory that the cues take.
    std::vector<uint32_t> volgorde(n);
    std::iota(volgorde.begin(), volgorde.end(), uint32_t(0));
    std::stable_sort(volgorde.begin(), volgorde.end(),
        [this](uint32_t a, uint32_t b) { return echt[a].st < echt[b].st; });
    for (size_t i = 0; i < n; ++i) {
        if (volgorde[i] == i)
            continue;
        TCue opzij = std::move(echt[i]);
        size_t j = i;
        while (volgorde[j] != i) {
            const size_t k = volgorde[j];
            echt[j] = std::move(echt[k]);
            volgorde[j] = uint32_t(j);
            j = k;
        }
        echt[j] = std::move(opzij);
        volgorde[j] = uint32_t(j);
    }
}

TCues &reserveCues()
{
    return reserveLijst;
}

TleesSRTs::TleesSRTs() = default;

void TleesSRTs::leesBestand()
{
    TLeesSubtitles::leesBestand();
    maakCues();
}

void TleesSRTs::schrijfBestand() const
{
    TLeesSubtitles::schrijfBestand();
}

void TleesSRTs::maakRecords(int32_t N)
{
    if (N < 0)
        throw std::invalid_argument("maakRecords: negative count");
    aantalCues = N;
    Cues.resize(static_cast<size_t>(N));
}

namespace {

// leesTijd for a time text of a timing line; the usual digits go without UTF-16.
int64_t tijdVan(std::string_view bytes, std::u16string &buffer)
{
    int64_t ms;
    if (leesGewoneTijd(bytes, ms))
        return ms;
    naarUtf16(bytes, buffer);
    return leesTijd(buffer);
}

// A SubRip time stamp ends at the first blank after it: some writers put the coordinates of
// a box there ("00:02:07,12 X1:40 X2:600").
std::string_view totBlank(std::string_view tekst)
{
    size_t p = 0;
    while (p < tekst.size() && !isBlank(tekst[p]))
        ++p;
    return tekst.substr(0, p);
}

// The start and end texts of a timing line whose arrow begins at `pijl`: before the first
// blank of what precedes the arrow, and what follows the arrow.
std::string_view startTekstVan(std::string_view regel, size_t pijl)
{
    return totBlank(trimView(regel.substr(0, pijl)));
}

std::string_view eindTekstVan(std::string_view regel, size_t pijl)
{
    return trimView(regel.substr(pijl + 3));
}

// The first line of a WebVTT file: "WEBVTT", alone or followed by a blank and more.
bool isVttKop(std::string_view regel)
{
    constexpr std::string_view kop = "WEBVTT";
    return regel.substr(0, kop.size()) == kop
        && (regel.size() == kop.size() || isBlank(regel[kop.size()]));
}

bool alleenCijfers(std::string_view regel)
{
    for (const char c : regel)
        if (c < '0' || c > '9')
            return false;
    return !regel.empty();
}

} // namespace

void TleesSRTs::maakCues()
{
    maakRecords(aantalRegels);
    opmerkingen.clear();
    const size_t n = std::min(static_cast<size_t>(aantalRegels), deRegels.size());
    // A file is read by the rules of WebVTT when it says it is one, as players decide;
    // whatever it is called and whichever way it is converted.
    const bool vtt = n > 0 && isVttKop(deRegels.utf8(0));
    // Nearly every cue takes its timing line and a line after it (its text, or the mark of
    // an empty cue), so room for half the lines serves nearly every file; timing lines that
    // follow each other directly are cues too, and such a file grows past it. The room costs
    // address space only until it is written.
    Cues.reserve(n / 2 + 1);
    std::u16string tijdBuffer;
    // The text of the cue being gathered: its lines joined by single spaces, or by line breaks.
    std::string tekst;
    // A cue that keeps its own lines has them joined by its line breaks.
    const char scheiding = mooi.regels ? ' ' : '|';
    bool verzamelt = false;
    // SubRip: a line of digits waits, since right above a timing line it is that cue's number
    // and no text; 0 when none waits (a text line is never the first line).
    size_t getalRegel = 0;
    // The text so far is only the mark that the normalisation put in for an empty first line.
    bool alleenMarkering = false;
    // WebVTT: the lines after a line holding "-->" that is no timing line, up to the next empty
    // line, are left out.
    bool laatWeg = false;
    int32_t i = 0;
    auto bestandsRegel
        = [&](size_t j) { return static_cast<long>(regelHerkomst.origineel(j)) + 1; };
    // Whether empty line j held blanks in the file, it alone: a run of lines that the
    // normalisation collapsed into it may have held an empty one.
    auto isWitRegel = [&](size_t j) {
        if (witRegels.empty())
            return false;
        const size_t o = regelHerkomst.origineel(j);
        return std::binary_search(witRegels.begin(), witRegels.end(), o)
            && (j + 1 >= deRegels.size() || regelHerkomst.origineel(j + 1) == o + 1);
    };
    // trim(tekst + " " + regel), knowing that tekst is already trimmed
    auto voegToe = [&](std::string_view regel) {
        if (alleenMarkering) {
            // Text below an empty first line is the cue's text.
            tekst.clear();
            alleenMarkering = false;
        }
        if (tekst.empty()) {
            tekst.assign(trimView(regel));
            return;
        }
        size_t eind = regel.size();
        while (eind > 0 && isWit(regel[eind - 1]))
            --eind;
        if (eind > 0) {
            tekst.push_back(scheiding);
            tekst.append(regel.substr(0, eind));
        }
    };
    auto voegGetalToe = [&] {
        if (getalRegel != 0)
            voegToe(deRegels.utf8(getalRegel));
        getalRegel = 0;
    };
    auto sluitTekst = [&] {
        naarUtf16(tekst, Cues.schrijf(size_t(i) - 1).T.wijzig());
        verzamelt = false;
    };
    // One walk over the lines: every line is looked at once. A SubRip cue's text runs to the
    // next cue, passing over empty lines, as SubRip players read it; a WebVTT cue's text ends
    // at an empty line or one holding "-->", as WebVTT players read it.
    for (size_t j = 0; j < n; ++j) {
        const std::string_view regel = deRegels.utf8(j);
        const size_t pijl = regel.size() >= 3 ? pijlPlaats(regel) : std::string_view::npos;
        if (pijl != std::string_view::npos && isTijdRegelNaPijl(regel, pijl)) {
            if (verzamelt) {
                // Digits right above the timing line are its number; with an empty line
                // between them they are text.
                if (getalRegel + 1 != j)
                    voegGetalToe();
                getalRegel = 0;
                sluitTekst();
            }
            laatWeg = false;
            TCue &cue = Cues.schrijf(size_t(i));
            cue.id = i + 1;
            const std::string_view eindTekst = eindTekstVan(regel, pijl);
            try {
                cue.st = tijdVan(startTekstVan(regel, pijl), tijdBuffer);
                cue.et = tijdVan(vtt ? eindTekst : totBlank(eindTekst), tijdBuffer);
            } catch (EConvertError &fout) {
                if (!slaFouteCuesOver) {
                    fout.regel = bestandsRegel(j);
                    throw;
                }
                opmerkingen.push_back(
                    { bestandsRegel(j), std::string("cue left out: ") + fout.what() });
                cue = TCue {};
                continue;
            }
            cue.pos = positieUitInstellingen(eindTekst);
            ++i;
            tekst.clear();
            alleenMarkering = false;
            verzamelt = true;
            continue;
        }
        if (vtt && pijl != std::string_view::npos) {
            if (verzamelt)
                sluitTekst();
            opmerkingen.push_back({ bestandsRegel(j),
                "text left out: a line holding \"-->\" that is no timing line" });
            laatWeg = true;
            continue;
        }
        if (regel.empty()) {
            // A line of blanks ends neither a WebVTT cue's text nor what is left out; it is
            // only left out itself.
            if (vtt && (verzamelt || laatWeg) && isWitRegel(j))
                continue;
            laatWeg = false;
            if (vtt && verzamelt)
                sluitTekst();
            continue;
        }
        if (!verzamelt || laatWeg)
            continue;
        if (!vtt) {
            voegGetalToe();
            if (alleenCijfers(regel)) {
                getalRegel = j;
                continue;
            }
        }
        // The mark takes the place of the empty line, which the normalisation puts back
        // after it: a line of its own origin.
        if (tekst.empty() && regel == legeCueTekst && j + 1 < deRegels.size()
            && regelHerkomst.origineel(j + 1) == regelHerkomst.origineel(j)) {
            tekst.assign(legeCueTekst);
            alleenMarkering = true;
            continue;
        }
        voegToe(regel);
    }
    if (verzamelt) {
        voegGetalToe();
        sluitTekst();
    }
    aantalCues = i;
}

int32_t TleesSRTs::zoekSpatie(const std::u16string &text, int32_t p) const
{
    return static_cast<int32_t>(naasteSpatie(text, p));
}

std::u16string TleesSRTs::breekRegel(const std::u16string &text) const
{
    return breekTekst(text, static_cast<double>(maxRGlengte), heeftTags(text));
}

namespace {

// The `count` cuts of a split in a visible text, each taken in the rest that the one
// before left; their places count from the start of the whole text.
void snijPlaatsen(std::u16string_view s, int64_t count, std::vector<TSnede> &snedes)
{
    snedes.clear();
    const int64_t pieces = count + 1;
    size_t begin = 0;
    bool heeftSpatie = true;
    for (int64_t k = 1; k <= count; ++k) {
        const std::u16string_view rest = s.substr(begin);
        const int64_t r = pieces - k + 1;
        const int64_t c = afgerond(static_cast<double>(rest.size()) / static_cast<double>(r));
        // Once the rest holds no space, no later rest will: skip the futile search.
        int64_t g = heeftSpatie ? naasteSpatie(rest, c) : c;
        if (isSpatieOp(rest, g)) {
            snedes.push_back({ begin + size_t(g - 1), true });
            begin += size_t(g);
        } else {
            heeftSpatie = false;
            // Without a space the character at g starts the next piece instead of being
            // dropped.
            g = nietInPaar(rest, g);
            const size_t voor = g >= 2 ? size_t(g - 1) : 0;
            snedes.push_back({ begin + voor, false });
            begin += voor;
        }
    }
}

// Splits one cue whose visible text is longer than maxST into its pieces, appended to
// `stukjes` in order; the cue itself becomes the last piece.
void splitsCue(TCue &&cue, double maxST, double maxRG, bool metTags, std::vector<TCue> &stukjes)
{
    const bool zonderTekens = cue.T.zonderTekens();
    const std::u16string s = std::move(cue.T.wijzig());
    std::optional<TOpgemaakteTekst> opgemaakt;
    if (metTags)
        opgemaakt.emplace(s);
    const std::u16string_view zichtbaar = opgemaakt ? opgemaakt->zichtbaar() : s;
    const int64_t count = afgekapt(static_cast<double>(zichtbaar.size()) / maxST);
    const int64_t pieces = count + 1;
    const int64_t st0 = cue.st;
    const int64_t et0 = cue.et;
    const int64_t e = afgerond(static_cast<double>(minus(et0, st0)) / static_cast<double>(pieces));
    thread_local std::vector<TSnede> snedes;
    snijPlaatsen(zichtbaar, count, snedes);
    std::vector<std::u16string> opgemaakteStukken;
    if (opgemaakt)
        opgemaakteStukken = opgemaakt->stukken(snedes);
    auto stuk = [&](size_t k) -> std::u16string_view {
        if (opgemaakt)
            return opgemaakteStukken[k];
        const size_t begin = k == 0 ? 0 : snedes[k - 1].plaats + (snedes[k - 1].valtWeg ? 1 : 0);
        const size_t eind = k < snedes.size() ? snedes[k].plaats : s.size();
        return std::u16string_view(s).substr(begin, eind - begin);
    };
    for (int64_t k = 1; k <= count; ++k) {
        tempCue.id = -1;
        tempCue.pos = cue.pos;
        tempCue.st = plus(st0, maal(k - 1, e));
        tempCue.et = plus(st0, maal(k, e));
        const std::u16string_view tekst = stuk(size_t(k - 1));
        tempCue.T.zetStuk(breekTekst(tekst, maxRG, metTags && heeftTags(tekst)), zonderTekens);
        tempCue.sp = cue.sp;
        stukjes.push_back(tempCue);
    }
    cue.st = minus(et0, e);
    const std::u16string_view laatste = stuk(size_t(count));
    cue.T.zetStuk(breekTekst(laatste, maxRG, metTags && heeftTags(laatste)), zonderTekens);
    stukjes.push_back(std::move(cue));
}

} // namespace

void TleesSRTs::maakMooi()
{
    const size_t n = static_cast<size_t>(std::max<int32_t>(aantalCues, 0));
    for (size_t i = 0; i < n; ++i) {
        // Cleaning only removes and joins.
        std::u16string &T = Cues.schrijf(i).T.bewerkZonderNieuweTekens();
        if (!isAlSchoon(T))
            T = schoonTekst(T, mooi.annotaties);
        if (!mooi.regels)
            schoonRegels(T);
        // The read marks a cue without text as an annotation, which its output must not show.
        if (!mooi.annotaties
            && std::equal(T.begin(), T.end(), legeCueTekst.begin(), legeCueTekst.end()))
            T.clear();
        // Tags around nothing show nothing: «<i>[MUSIC]</i>» leaves no «<i> </i>». The text
        // is trimmed, so only one that starts with a tag can be such.
        if (!T.empty() && T.front() == u'<' && alleenTagsEnSpaties(T))
            T.clear();
    }

    if (!mooi.regels) {
        for (size_t i = 0; i < n; ++i)
            Cues.schrijf(i).id = static_cast<int32_t>(i) + 1;
        return;
    }

    const double maxST = static_cast<double>(maxSTlengte);
    const double maxRG = static_cast<double>(maxRGlengte);
    size_t stukken = 0;
    for (size_t a = 0; a < n; ++a) {
        const double lengte = zichtbareLengteVoor(Cues[a].T, maxST);
        if (lengte > maxST)
            stukken += static_cast<size_t>(afgekapt(lengte / maxST));
    }

    // The array grows once by the number of new pieces, and the cues move up from the back,
    // each to where the inserts one by one would have put it: linear, and without a second
    // array. Elements past the list move up with the rest, as the inserts would move them.
    if (stukken > 0)
        Cues.voegIn(n, stukken);
    std::vector<TCue> stukjes;
    size_t doel = n + stukken;
    // Only a text longer than a limit is broken or split, and tags only make it shorter.
    const double kortsteGrens = std::min(maxST, maxRG);
    for (size_t a = n; a-- > 0;) {
        TCue cue = std::move(Cues.schrijf(a));
        const bool metTags = !cue.T.zonderTekens()
            && static_cast<double>(cue.T.size()) > kortsteGrens && heeftTags(cue.T);
        const double lengte = static_cast<double>(metTags ? zichtbareLengte(cue.T) : cue.T.size());
        if (!(lengte > maxST)) {
            breekIn(cue.T.bewerkZonderNieuweTekens(), maxRG, metTags);
            Cues.schrijf(--doel) = std::move(cue);
            continue;
        }
        stukjes.clear();
        splitsCue(std::move(cue), maxST, maxRG, metTags, stukjes);
        doel -= stukjes.size();
        for (size_t k = 0; k < stukjes.size(); ++k)
            Cues.schrijf(doel + k) = std::move(stukjes[k]);
    }
    aantalCues = static_cast<int32_t>(n + stukken);

    for (int32_t i = 0; i < aantalCues; ++i)
        Cues.schrijf(size_t(i)).id = i + 1;
}

void TleesSRTs::herstelOverlap()
{
    if (aantalCues < 2 || !mooi.tijden)
        return;
    // Only a staggered pair is moved apart: cues that start together, or one inside the
    // other, are shown stacked by players, and meeting halfway would leave one of them
    // never shown or reversed. Each pair is judged on the times as they were read; the start
    // that the pair before may have moved only guards against a reversed first cue.
    int64_t ditStart = Cues[0].st;
    for (int32_t i = 0; i + 1 < aantalCues; ++i) {
        TCue &dit = Cues.schrijf(size_t(i));
        TCue &volgend = Cues.schrijf(size_t(i) + 1);
        const int64_t volgendStart = volgend.st;
        if (ditStart < volgend.st && volgend.st < dit.et && dit.et < volgend.et) {
            const int64_t m = afgerond(static_cast<double>(plus(dit.et, volgend.st)) / 2.0);
            if (m > dit.st) {
                dit.et = m;
                volgend.st = m;
            }
        }
        ditStart = volgendStart;
    }
}

// Players show cues by their starts, and WebVTT requires them in that order: the pieces of a
// split cue and the overlap repair can move a start past the cue after it, and inputs are
// not always in order.
void TleesSRTs::ordenOpStart()
{
    Cues.ordenOpStart(static_cast<size_t>(std::max<int32_t>(aantalCues, 0)));
}

void TleesSRTs::schrijfSRTResultaat()
{
    herstelOverlap();
    ordenOpStart();
    TRegelVuller regels(deRegels);
    std::u16string beschermd;
    for (int32_t i = 0; i < aantalCues; ++i) {
        const TCue &cue = Cues[size_t(i)];
        regels.voegGetal(i + 1);
        regels.voegTijden(cue, ',');
        const size_t eersteTekstRegel = regels.aantal();
        // What SubRip players would take for markup is kept text by a U+200B.
        std::u16string_view T = cue.T;
        if (!cue.T.zonderTekens() && heeftSrtTekens(T)) {
            beschermd = beschermVoorSrt(T);
            T = beschermd;
        }
        if (cue.sp.empty())
            regels.voegTekst(T);
        else
            regels.voegTekst(trim(cue.sp.tekst() + u"|" + std::u16string(T)));
        if (cue.pos != 0)
            regels.zetVoor(eersteTekstRegel, codeVoor(cue.pos));
        regels.leeg();
    }
}

void TleesSRTs::schrijfVTTResultaat()
{
    herstelOverlap();
    ordenOpStart();
    TRegelVuller regels(deRegels);
    regels.voeg("WEBVTT");
    regels.leeg();
    std::u16string ontsnapt;
    for (int32_t i = 0; i < aantalCues; ++i) {
        const TCue &cue = Cues[size_t(i)];
        regels.voegTijden(cue, '.');
        if (cue.pos != 0)
            regels.verlengLaatste(instellingenVoor(cue.pos));
        // A bare "&", "<" or ">" would start markup for a WebVTT reader.
        std::u16string_view T = cue.T;
        if (!cue.T.zonderTekens() && heeftVttTekens(T)) {
            ontsnapt = ontsnapVoorVtt(T);
            T = ontsnapt;
        }
        if (cue.sp.empty())
            regels.voegTekst(trimView(T));
        else
            regels.voegTekst(trim(u"<" + cue.sp.tekst() + u"> " + std::u16string(T)));
        regels.leeg();
    }
}

void TleesSRTs::reduceerOpmaak(TDoel doel)
{
    for (int32_t i = 0; i < aantalCues; ++i) {
        TCue &cue = Cues.schrijf(size_t(i));
        const int8_t pos = cue.T.reduceer(doel, !mooi.regels);
        // The cue settings go before a code in the text.
        if (cue.pos == 0)
            cue.pos = pos;
        else if (cue.pos < 0)
            cue.pos = positieInRichting(cue.pos, cue.T);
    }
}

void TleesSRTs::herschrijfSprekers()
{
    for (int32_t i = 0; i < aantalCues; ++i) {
        TCue &cue = Cues.schrijf(size_t(i));
        cue.sp = u"<v " + stemNaam(cue.sp) + u">";
    }
    for (int32_t i = 0; i < aantalCues; ++i) {
        std::u16string t = Cues[size_t(i)].T;
        for (;;) {
            const size_t a = t.find(u"[SP");
            const size_t b = t.find(u']');
            if (a == std::u16string::npos || b == std::u16string::npos || b <= a)
                break;
            const std::u16string binnen = trim(std::u16string_view(t).substr(a + 1, b - a - 1));
            t = trim(t.substr(0, a) + u" <v " + stemNaam(binnen) + u"> " + t.substr(b + 1));
        }
        TCue &cue = Cues.schrijf(size_t(i));
        cue.T = trim(t);
    }
}

void TleesSRTs::veruimToontijd(int64_t tV, int64_t tN)
{
    if (aantalCues <= 0)
        return;
    TCue &eerste = Cues.schrijf(0);
    eerste.st = eerste.st > tV ? minus(eerste.st, tV) : 0;
    const int64_t som = plus(tV, tN);
    for (int32_t i = 1; i < aantalCues; ++i) {
        TCue &p = Cues.schrijf(size_t(i) - 1);
        TCue &c = Cues.schrijf(size_t(i));
        const int64_t gat = minus(c.st, p.et);
        if (gat > som) {
            p.et = plus(p.et, tN);
            c.st = minus(c.st, tV);
        } else if (som != 0) {
            const double deelN = static_cast<double>(tN) / static_cast<double>(som);
            const double deelV = static_cast<double>(tV) / static_cast<double>(som);
            p.et = plus(p.et, afgekapt(static_cast<double>(gat) * deelN));
            c.st = minus(c.st, afgekapt(static_cast<double>(gat) * deelV));
        }
        // With no time to share and no room between them, a pair has nothing to divide.
    }
    TCue &laatste = Cues.schrijf(size_t(aantalCues) - 1);
    laatste.et = plus(laatste.et, tN);
}

std::u16string TleesSRTs::geefRegel(int32_t sr) const
{
    if (sr < 1 || sr > aantalCues || static_cast<size_t>(sr) > Cues.size())
        return {};
    return trim(Cues[size_t(sr) - 1].T);
}

void TleesSRTs::tempCues(int32_t M)
{
    if (M < 0)
        throw std::invalid_argument("tempCues: negative count");
    reserveLijst.resize(static_cast<size_t>(M));
}

std::u16string TleesSRTs::vervangTeken(const std::u16string &sign, const std::u16string &text) const
{
    std::u16string t = text;
    while (replaceAllIn(t, sign, u" ")) {
        if (!bevat(t, sign))
            break;
    }
    return trim(t);
}

std::u16string TleesSRTs::cleanText(const std::u16string &S) const
{
    static const std::u16string tekens[] = { u".", u",", u"!", u"-", u"?", u":", u";", u"\u2018",
        u"\u2019", u"\"", u"\u2026", u"'", u"  " };
    std::u16string t = S;
    for (const auto &teken : tekens)
        t = vervangTeken(teken, t);
    return trim(kleineLetters(t));
}

void TleesSRTs::cleanReserve()
{
    const size_t n
        = std::min(static_cast<size_t>(std::max<int32_t>(aantalCues, 0)), reserveLijst.size());
    for (size_t i = 0; i < n; ++i) {
        std::u16string t = reserveLijst[i].T;
        for (;;) {
            const size_t p = t.find(u'[');
            const size_t q = t.find(u']');
            if (p == std::u16string::npos || q == std::u16string::npos || q < p)
                break;
            t = t.substr(0, p) + u"  " + t.substr(q + 1);
        }
        // A cue that stays as it was is not written: an element never written keeps costing
        // nothing.
        std::u16string schoon = trim(cleanText(t));
        if (schoon != reserveLijst[i].T)
            reserveLijst.schrijf(i).T = std::move(schoon);
    }
}

} // namespace lumaro
