// Markup in cue texts. The two formats speak different dialects of it: SubRip players know
// <i>, <b>, <u>, <font> and the {\anN} codes, WebVTT players know classes, voices, ruby,
// timestamps and character references, and take a bare "&" or "<" for the start of one.
// A conversion keeps what both understand (italic, bold, underline, the position on the
// screen) and turns the rest into plain text or drops it.
#pragma once

#include "uScan.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace lumaro {

/// The format that a conversion writes.
enum class TDoel { vtt, srt };

/// Reduces the markup of one cue text to what the target format keeps: <i>, <b>, <u> and
/// their end tags in lower case and balanced, <br> as a space, ruby text in parentheses,
/// every other tag, timestamp and {\...} code removed; for SubRip the character references
/// decoded. The result is trimmed with runs of spaces collapsed. Returns the position (1 to
/// 9, as on a numeric keypad) that the first {\anN} code gives, or 0 for none or the bottom
/// centre.
int8_t reduceerTekst(std::u16string &tekst, TDoel doel);
/// The same; `zonderTekens` tells whether the text holds none of the characters that start
/// markup in either format ("&", "<", ">", "{", "\\"), so that later steps need not look.
/// With `brAlsRegel` a <br> becomes the line break "|" instead of a space.
int8_t reduceerTekst(
    std::u16string &tekst, TDoel doel, bool &zonderTekens, bool brAlsRegel = false);

/// The position of a cue from the end text of its timing line (end time, then the WebVTT
/// cue settings, separated by spaces or tabs; UTF-8). 0 for the bottom centre. With
/// "align:start" or "align:end" the column follows the direction of the cue text, which is
/// not known yet: the position is then negative, -1 to -9 with the column of a text written
/// left to right, for positieInRichting.
int8_t leesInstellingen(std::string_view eindTekst);
/// A position of leesInstellingen for the cue text `tekst`: "start" is the right column and
/// "end" the left where the first strong character is written right to left.
int8_t positieInRichting(int8_t pos, std::u16string_view tekst);
/// The same as leesInstellingen, with a quick answer for the usual end text, a bare time
/// without settings. It is asked once a cue, so the quick answer is taken in where it is
/// asked.
inline int8_t positieUitInstellingen(std::string_view eindTekst)
{
    return heeftNietTijdByte(eindTekst) ? leesInstellingen(eindTekst) : 0;
}

/// The WebVTT cue settings that put a cue at `pos`, each after one space; empty for 0.
std::string_view instellingenVoor(int8_t pos);

/// The SubRip code "{\anN}" for `pos`; empty for 0 and 2, the bottom centre.
std::string_view codeVoor(int8_t pos);

/// Runs of spaces become one, then the text is trimmed; in place.
void ruimOp(std::u16string &s);

/// Whether a text needs escaping to be WebVTT cue text: it holds "&", "<" or ">".
bool heeftVttTekens(std::u16string_view tekst);

/// `tekst` with "&", "<" and ">" written as character references, except in the six kept
/// tags (<i>, <b>, <u>, </i>, </b>, </u>).
std::u16string ontsnapVoorVtt(std::u16string_view tekst);

/// Whether a text may need beschermVoorSrt: it holds "<", "{", "\\" or ">".
bool heeftSrtTekens(std::u16string_view tekst);

/// `tekst` as SubRip text that players show as written: a U+200B after every "<" that is
/// not part of a kept tag, after "{" before "\\", after "\\" before "N", "n", "h" or "H", and
/// between "--" and ">". Reading SubRip leaves out a U+200B in exactly those places.
std::u16string beschermVoorSrt(std::u16string_view tekst);

/// The kept tags of a text, in order, without the text.
std::u16string tagsIn(std::u16string_view tekst);

/// Kept start tags followed by nothing or only spaces up to their end tag go, with it.
void laatLegeTagsWeg(std::u16string &tekst);

/// Whether a text holds one of the six kept tags.
bool heeftTags(std::u16string_view tekst);

/// The length of a text without its kept tags.
size_t zichtbareLengte(std::u16string_view tekst);

/// Whether a text has nothing but kept tags and spaces (U+0020).
bool alleenTagsEnSpaties(std::u16string_view tekst);

/// A place where the visible text of a cue is cut or broken: the character at index
/// `plaats` disappears (`valtWeg`, a space), or the text is cut before that index.
struct TSnede {
    size_t plaats = 0;
    bool valtWeg = false;
};

/// A cue text taken apart into its visible text and the kept tags between its characters,
/// so that lengths, breaks and cuts can be taken on what the viewer sees and the tags put
/// back around them.
class TOpgemaakteTekst {
public:
    explicit TOpgemaakteTekst(std::u16string_view tekst);

    const std::u16string &zichtbaar() const { return V; }

    /// The text with a "|" at `breuk` in the visible text. Tags beside it go by kind: end
    /// tags before the "|", start tags after it.
    std::u16string metRegelbreuk(TSnede breuk) const;

    /// The texts of the pieces that the cuts make, the cuts in order of their places. Tags
    /// beside a cut go by kind: end tags into the earlier piece, start tags into the later
    /// one. Every tag still open at the end of a piece is closed there and reopened at the
    /// start of the next.
    std::vector<std::u16string> stukken(const std::vector<TSnede> &snedes) const;

private:
    struct TTag {
        size_t plaats; // the index in V of the character that follows the tag
        char16_t soort; // u'i', u'b' or u'u'
        bool eind;
    };

    std::u16string V;
    std::vector<TTag> tags;
};

} // namespace lumaro
