// What a batch does with each of its inputs, decided in one place for the window and the
// command-line converter: where each output goes, which inputs are skipped, and the
// conversion of one input with the outcome that both programs show.
#pragma once

#include "uConversie.h"
#include "uLeesSRTVTTs.h"

#include <string>
#include <vector>

namespace lumaro {

/// The user's choices for a batch.
struct TBatchKeuzes {
    TDoel doel = TDoel::vtt;
};

/// One input of a batch, in list order, as the plan leaves it.
struct TBatchStap {
    std::u16string invoer;
    std::u16string uitvoer;
    /// Why the input is skipped without being read (the text after "skipped: "); empty when
    /// it is to be converted. It may name another input of the batch by its path's bytes:
    /// show it through toonbaar.
    std::string overslaan;
};

/// Plans a batch over the inputs in list order: the output of each, and which are skipped.
/// No listed input is ever written, and no output twice: an input is skipped when its output
/// is the input itself, another input of the list, or the output of an input earlier in the
/// list that is not skipped, by the same name or through a link (symbolic or hard, the
/// folders of the paths included). The files are looked at as they are when the plan is made.
std::vector<TBatchStap> maakPlan(const std::vector<std::u16string> &invoer,
                                 const TBatchKeuzes &keuzes);

enum class TUitkomst { geconverteerd, geenCues, overgeslagen, nietGevonden, mislukt };

/// What became of one input.
struct TResultaat {
    TUitkomst uitkomst = TUitkomst::geconverteerd;
    /// The message for the user, without the input's path; empty for a plain conversion. It
    /// may hold a path's bytes: show it through toonbaar.
    std::string melding;
    /// The input's line that the message is about, from 1; 0 for none.
    long regel = 0;
};

/// The message of a file without cues: its output has been written, and is empty.
inline constexpr const char *geenCuesMelding = "no cues found; the output is empty";

/// Converts one input of a plan with `deSRTs`. The file's own failures come back as the
/// result: a skipped input, a missing one ("not found"), one that is no regular file when
/// its turn comes, a read, time or write error, and running out of memory ("out of
/// memory"). A file that gives no cue is written and comes back as `geenCues`. Only a fault
/// of the program itself throws.
TResultaat voerStapUit(TleesSRTs &deSRTs, const TBatchStap &stap, const TBatchKeuzes &keuzes);

} // namespace lumaro
