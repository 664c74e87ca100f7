// The cue list: builds cues from normalised subtitle lines, tidies them, and writes them
// out as SubRip or WebVTT text. One reader serves both formats.
#pragma once

#include "uLeesSubtitles.h"
#include "uOpmaak.h"
#include "uRegels.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumaro {

/// A text that is nearly always empty, and then costs one pointer instead of a string: a
/// file of a million cues holds a million of them.
class TZeldenTekst {
public:
    TZeldenTekst() = default;
    TZeldenTekst(std::u16string s) { *this = std::move(s); }
    TZeldenTekst(const char16_t *s)
        : TZeldenTekst(std::u16string(s))
    { }
    TZeldenTekst(const TZeldenTekst &ander) { *this = ander; }
    TZeldenTekst(TZeldenTekst &&) noexcept = default;
    TZeldenTekst &operator=(const TZeldenTekst &ander)
    {
        if (this != &ander)
            *this = ander.tekst();
        return *this;
    }
    TZeldenTekst &operator=(TZeldenTekst &&) noexcept = default;
    TZeldenTekst &operator=(std::u16string s)
    {
        if (s.empty())
            t.reset();
        else if (t)
            *t = std::move(s);
        else
            t = std::make_unique<std::u16string>(std::move(s));
        return *this;
    }
    TZeldenTekst &operator=(const char16_t *s) { return *this = std::u16string(s); }

    bool empty() const { return !t; }
    const std::u16string &tekst() const { return t ? *t : leeg; }
    operator const std::u16string &() const { return tekst(); }

    friend bool operator==(const TZeldenTekst &a, std::u16string_view b)
    {
        return std::u16string_view(a.tekst()) == b;
    }

private:
    static const std::u16string leeg;
    std::unique_ptr<std::u16string> t; // never an empty string
};

/// The text of a cue, with its mark `zonderTekens`: the text is not empty and holds none of
/// the five characters "&", "<", ">", "{" and "\", no blank at either end and no two spaces
/// in a row, so that the tidying and both writers need not look for tags or characters to
/// escape. Only the markup reduction sets the mark (reduceer); every other change of the
/// text clears it, unless it is one that cannot bring such a character in and says so
/// (bewerkZonderNieuweTekens, zetStuk).
class TCueTekst {
public:
    TCueTekst() = default;
    TCueTekst(std::u16string tekst)
        : s(std::move(tekst))
    { }
    TCueTekst(const char16_t *tekst)
        : s(tekst)
    { }
    TCueTekst &operator=(std::u16string tekst)
    {
        s = std::move(tekst);
        zonder = false;
        return *this;
    }
    TCueTekst &operator=(const char16_t *tekst) { return *this = std::u16string(tekst); }

    const std::u16string &tekst() const { return s; }
    operator const std::u16string &() const { return s; }
    operator std::u16string_view() const { return s; }
    size_t size() const { return s.size(); }
    bool empty() const { return s.empty(); }
    char16_t operator[](size_t i) const { return s[i]; }
    friend bool operator==(const TCueTekst &a, std::u16string_view b) { return a.s == b; }

    bool zonderTekens() const { return zonder; }

    /// The text to change in place, as it may: the mark is gone.
    std::u16string &wijzig()
    {
        zonder = false;
        return s;
    }
    /// The text to change in place by cutting, joining, removing or breaking it into lines:
    /// the mark holds.
    std::u16string &bewerkZonderNieuweTekens() { return s; }
    /// Makes this a piece of a text whose mark was `zonderTekensVanBron`, which it keeps.
    void zetStuk(std::u16string stuk, bool zonderTekensVanBron)
    {
        s = std::move(stuk);
        zonder = zonderTekensVanBron;
    }
    /// The markup reduction (reduceerTekst) of the text, which sets the mark; returns the
    /// position of a {\anN} code as reduceerTekst does.
    int8_t reduceer(TDoel doel, bool brAlsRegel)
    {
        return reduceerTekst(s, doel, zonder, brAlsRegel);
    }

private:
    std::u16string s;
    bool zonder = false;
};

/// One cue. Inside T the character "|" is a line break.
struct TCue {
    // The text first, so that the small fields below fill the room after its mark: a cue
    // stays 64 bytes.
    [[no_unique_address]] TCueTekst T;
    /// Where the cue stands on the screen, as on a numeric keypad (7 8 9 top, 1 2 3
    /// bottom); 0 for the bottom centre.
    int8_t pos = 0;
    int32_t id = 0;
    int64_t st = 0;
    int64_t et = 0;
    TZeldenTekst sp;
};
static_assert(sizeof(TCue) == 64, "a file of a million cues holds a million of them");

/// The cue array. It may be much longer than the cues it holds (after a read it has one
/// element per line), so only the elements up to the last one ever written take memory; the
/// rest read as empty cues until they are written.
class TCues {
public:
    TCues() = default;
    TCues(const std::vector<TCue> &cues)
        : echt(cues.begin(), cues.end())
        , lengte(echt.size())
    { }

    size_t size() const { return lengte; }
    bool empty() const { return lengte == 0; }
    /// Elements below both lengths keep their contents; added ones are empty cues.
    void resize(size_t n);
    /// Room for this many written elements.
    void reserve(size_t n) { echt.reserve(n); }
    /// Inserts `aantal` empty cues before element `plaats`.
    void voegIn(size_t plaats, size_t aantal);

    /// Element i to read. One never written reads as an empty cue, and reading it makes no
    /// room for it: a walk over a long array that is mostly room stays cheap.
    const TCue &operator[](size_t i) const { return i < echt.size() ? echt[i] : leeg; }
    /// Element i to write: it and every element before it get room of their own now.
    TCue &schrijf(size_t i)
    {
        if (i >= echt.size())
            echt.resize(i + 1);
        return echt[i];
    }
    /// How many elements have room of their own: up to the last one written.
    size_t aantalGeschreven() const { return echt.size(); }
    /// Orders the first n elements by their starts; elements that start together keep
    /// their order.
    void ordenOpStart(size_t n);

private:
    static const TCue leeg;
    std::vector<TCue> echt;
    size_t lengte = 0;
};

/// A part of a file that the read left out without failing the file.
struct TOpmerking {
    /// The line of the file, counted from 1 as the file's line read cuts them.
    long regel = 0;
    std::string tekst;
};

class TleesSRTs : public TLeesSubtitles {
public:
    TleesSRTs();

    /// A cue whose timing line does not read is left out, with a remark, instead of failing
    /// the file.
    bool slaFouteCuesOver = false;
    /// What the last leesBestand left out of the file.
    std::vector<TOpmerking> opmerkingen;

    /// Number of valid cues: the elements 0 to aantalCues - 1 of Cues.
    int32_t aantalCues = 0;
    /// Longest text of one cue before it is split.
    float maxSTlengte = 95.0f;
    /// Longest text before it gets a line break.
    float maxRGlengte = 45.0f;
    TCues Cues;

    /// The normalised read, then the cues built from the lines.
    void leesBestand();
    /// Saves deRegels as the line file does.
    void schrijfBestand() const;

    /// Turns speakers and "[SP...]" tags in the texts into WebVTT voice tags.
    void herschrijfSprekers();
    /// Reduces the markup of every cue text to what the target format keeps, and takes
    /// a position from a {\anN} code where the cue settings gave none.
    void reduceerOpmaak(TDoel doel);
    /// Cleans, splits, breaks and renumbers the cues in place.
    void maakMooi();
    /// Widens display times by tV before and tN after each cue, sharing tight gaps.
    void veruimToontijd(int64_t tV, int64_t tN);
    /// Sets aantalCues and the length of Cues to N; added elements are empty cues.
    void maakRecords(int32_t N);
    /// Repairs overlaps and replaces deRegels with the SubRip text of the cues.
    void schrijfSRTResultaat();
    /// Repairs overlaps and replaces deRegels with the WebVTT text of the cues.
    void schrijfVTTResultaat();
    /// Sets the size of reserveCues to M elements. Throws std::invalid_argument for M < 0.
    void tempCues(int32_t M);
    /// Lower-case words separated by single spaces, without punctuation.
    std::u16string cleanText(const std::u16string &S) const;
    /// Cleans the texts of the first aantalCues elements of reserveCues.
    void cleanReserve();
    /// Trimmed text of cue number sr (from 1); empty when there is no such cue.
    std::u16string geefRegel(int32_t sr) const;

private:
    void maakCues();
    // The names naasteSpatie and breekTekst had before they took views, kept as the class's
    // own; maakMooi calls those directly, on views of its texts, without a copy.
    int32_t zoekSpatie(const std::u16string &text, int32_t p) const;
    std::u16string breekRegel(const std::u16string &text) const;
    void herstelOverlap();
    void ordenOpStart();
    std::u16string vervangTeken(const std::u16string &sign, const std::u16string &text) const;
};

/// The program-wide reserve cue list that tempCues sizes and cleanReserve cleans.
TCues &reserveCues();

} // namespace lumaro
