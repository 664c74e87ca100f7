// The lines of a subtitle file, normalised after reading: cues without text are marked,
// runs of blank lines collapse, "<br>" becomes a space and spacing around punctuation is fixed.
#pragma once

#include "uLeesFile.h"
#include "uMooiKeuzes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lumaro {

/// Where the lines of a normalised list stood in the list before the normalisation, which
/// inserts and deletes lines: a message about a line names it as the file has it. Held as
/// the places where the distance between the two changes, which is once for every marked
/// empty cue and every run of blank lines collapsed.
class TRegelHerkomst {
public:
    /// The index before the normalisation of line i after it. A line that the normalisation
    /// inserted gets the index of the line before it.
    size_t origineel(size_t i) const;
    void clear() { sprongen.clear(); }

private:
    friend void normaliseerRegels(TRegels &regels, TRegelHerkomst *herkomst, bool brAlsSpatie);

    struct TSprong {
        size_t vanaf; // the first line after the normalisation with this distance
        int64_t verschil; // index before minus index after
    };
    std::vector<TSprong> sprongen;
};

class TLeesSubtitles : public TLeesFile {
public:
    TLeesSubtitles() = default;

    /// How the cues are tidied; the read needs to know whether "<br>" stays a line break.
    TMooiKeuzes mooi;

    /// Where the lines of deRegels stood in the file, as of the last leesBestand.
    TRegelHerkomst regelHerkomst;

    /// The line-file read, then the subtitle normalisation.
    void leesBestand();
    /// The line-file write and nothing more.
    void schrijfBestand() const;
};

/// The text that stands in for the missing text of a cue, as the line list holds it.
inline constexpr std::string_view legeCueTekst = "[empty cue]";

/// The subtitle normalisation of a list of lines, in one pass over them; records where the
/// lines stood before it when `herkomst` is given.
/// With `brAlsSpatie` false a "<br>" is left for the markup reduction, which makes it a line
/// break.
void normaliseerRegels(
    TRegels &regels, TRegelHerkomst *herkomst = nullptr, bool brAlsSpatie = true);

/// Where the first arrow "-->" of a line begins; npos when it holds none.
size_t pijlPlaats(std::string_view regel);

/// A timing line: one whose first arrow "-->" follows what has the shape of a time stamp: at
/// least one digit and one ":", and otherwise only digits, ":", one "," or ".", a leading "-",
/// blanks and tabs. Any other line holding the arrow is text ("He said --> go"). Blanks
/// around the arrow are not needed. Inline for the test that most lines fail, being too
/// short: empty lines and numbers.
bool isTijdRegelNaPijl(std::string_view regel, size_t pijl);
inline bool isTijdRegel(std::string_view regel)
{
    if (regel.size() < 5)
        return false;
    const size_t pijl = pijlPlaats(regel);
    return pijl != std::string_view::npos && isTijdRegelNaPijl(regel, pijl);
}

} // namespace lumaro
