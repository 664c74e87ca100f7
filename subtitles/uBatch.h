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
    /// it is to be converted.
    std::string overslaan;
};

/// Plans a batch over the inputs in list order: the output of each, and which are skipped
/// because converting them would replace an input of the batch.
std::vector<TBatchStap> maakPlan(const std::vector<std::u16string> &invoer,
                                 const TBatchKeuzes &keuzes);

enum class TUitkomst { geconverteerd, geenCues, overgeslagen, nietGevonden, mislukt };

/// What became of one input.
struct TResultaat {
    TUitkomst uitkomst = TUitkomst::geconverteerd;
    /// The message for the user, without the input's path; empty for a plain conversion.
    std::string melding;
    /// The input's line that the message is about, from 1; 0 for none.
    long regel = 0;
};

/// Converts one input of a plan with `deSRTs`. The file's own failures come back as the
/// result; only a fault of the program itself throws.
TResultaat voerStapUit(TleesSRTs &deSRTs, const TBatchStap &stap, const TBatchKeuzes &keuzes);

} // namespace lumaro
