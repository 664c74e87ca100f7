// The lines of a subtitle file, normalised after reading: cues without text are marked,
// runs of blank lines collapse, "<br>" becomes a space and spacing around punctuation is fixed.
#pragma once

#include "uLeesFile.h"

#include <string_view>

namespace lumaro {

class TLeesSubtitles : public TLeesFile {
public:
    TLeesSubtitles() = default;

    /// The line-file read, then the subtitle normalisation.
    void leesBestand();
    /// The line-file write and nothing more.
    void schrijfBestand() const;
};

/// The text that stands in for the missing text of a cue, as the line list holds it.
inline constexpr std::string_view legeCueTekst = "[empty cue]";

/// The subtitle normalisation of a list of lines, in one pass over them.
void normaliseerRegels(TRegels &regels);

/// The spacing and tag fixes of one line, trimmed.
void verbeterSpatiering(std::u16string &regel);

} // namespace lumaro
