// What a batch does with each of its inputs, decided in one place for the window and the
// command-line converter: where each output goes, which inputs are skipped, and the
// conversion of one input with the outcome that both programs show.
#pragma once

#include "uConversie.h"
#include "uLeesSRTVTTs.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace lumaro {

/// The user's choices for a batch.
struct TBatchKeuzes {
    TBatchKeuzes() = default;
    /// The choices of a batch into `doel`, every other one left at its default.
    explicit TBatchKeuzes(TDoel doelFormaat)
        : doel(doelFormaat)
    { }

    TDoel doel = TDoel::vtt;
    /// The folder that every output goes into (see uitvoerVan), it and the folders below it
    /// created as needed; empty for each output beside its input.
    std::u16string uitvoerMap;
    /// An output that exists already is kept, and its input skipped ("the output exists").
    bool nietVervangen = false;
    /// Outputs begin with a UTF-8 byte-order mark.
    bool metBom = true;
    /// How the inputs are read (see coderingKeuze in uCodering.h): empty to detect the
    /// encoding of a file that is not UTF-8.
    std::string codering;
    /// What tidying does; all of it by default.
    TMooiKeuzes mooi;
    /// Each output's bytes reach the disk before it takes the output's name.
    bool synchroon = false;
    /// A cue whose time cannot be read is left out instead of failing its file.
    bool slaFouteCuesOver = false;
};

/// One input of a batch, in list order, as the plan leaves it.
struct TBatchStap {
    std::u16string invoer;
    std::u16string uitvoer;
    /// Why the input is skipped without being read (the text after "skipped: "); empty when
    /// it is to be converted. It may name another input of the batch by its path's bytes:
    /// show it through toonbaar.
    std::string overslaan;
    /// The folder whose search found the input, empty for an input named itself: the
    /// conversion opens that folder as named and the folders below it without following a
    /// link.
    std::u16string basis = {};
};

/// The output path of an input. Without an output folder it lies beside the input. With one,
/// an input found by searching the folder `basis` goes into the output folder plus its path
/// below `basis`, and any other input (`basis` empty, or not a folder above the input)
/// straight into the output folder.
std::u16string uitvoerVan(
    std::u16string_view invoer, std::u16string_view basis, const TBatchKeuzes &keuzes);

/// Plans a batch over the inputs in list order: the output of each (uitvoerVan, with
/// `basis[i]` the folder whose search found input i; empty or missing for an input named
/// itself), and which are skipped. No listed input is ever written, and no output twice: an
/// input is skipped when its output is the input itself, another input of the list, or the
/// output of an input earlier in the list that is not skipped, by the same name or through
/// a link (symbolic or hard, the folders of the paths included). With `nietVervangen` an
/// input is skipped as well when something stands at its output's name. The files are
/// looked at as they are when the plan is made.
std::vector<TBatchStap> maakPlan(const std::vector<std::u16string> &invoer,
    const TBatchKeuzes &keuzes, const std::vector<std::u16string> &basis = {});

enum class TUitkomst { geconverteerd, geenCues, overgeslagen, nietGevonden, mislukt };

/// What became of one input.
struct TResultaat {
    // A constructor rather than an aggregate, so that the fields after these three keep
    // their defaults without a warning at every brace.
    TResultaat(TUitkomst u = TUitkomst::geconverteerd, std::string m = {}, long r = 0)
        : uitkomst(u)
        , melding(std::move(m))
        , regel(r)
    { }

    TUitkomst uitkomst = TUitkomst::geconverteerd;
    /// The message for the user, without the input's path; empty for a plain conversion. It
    /// may hold a path's bytes: show it through toonbaar.
    std::string melding;
    /// The input's line that the message is about, from 1; 0 for none.
    long regel = 0;
    /// The encoding the input was read in when it was not UTF-8, by its WHATWG name.
    std::string gelezenAls;
    /// The input is not UTF-8 and no encoding could be told that reads it: the message
    /// wants the program's hint on how to name one.
    bool coderingOnbekend = false;
    /// What was left out of a file that converted (cues whose time cannot be read, text
    /// that WebVTT players drop), each with its line.
    std::vector<TOpmerking> opmerkingen {};
};

/// The message of a file without cues: its output has been written, and is empty.
inline constexpr const char *geenCuesMelding = "no cues found; the output is empty";

/// Converts one input of a plan with `deSRTs`, writing its output as the choices say. Every
/// file is reached through open folders, opened at its turn (see TPlek): the input's from
/// the named PATH (the search's folder, or the input's own folder), the output's the same
/// one or, with an output folder, that folder as named and its sub-folders, which are made
/// and entered without following a link. The file's own failures come back as the result:
/// a skipped input, a missing one ("not found"), one that is no regular file when its turn
/// comes, a folder on the way that is a symbolic link, a link not followed, a file that
/// changed while it was read, a read, time or write error, and running out of memory
/// ("out of memory"). An output that is to be kept and appears
/// after the plan was made skips the input as the plan would have. A file that gives no cue
/// is written and comes back as `geenCues`. Any other std::exception of the conversion, a
/// fault of the program itself included, also comes back as a failure of the file, with its
/// what() as the message. Only std::bad_alloc while the step is set up, before its files are
/// touched, is thrown, for the caller to count as "out of memory".
TResultaat voerStapUit(TleesSRTs &deSRTs, const TBatchStap &stap, const TBatchKeuzes &keuzes);

/// How many inputs of a batch came out each way. An input that is missing, or that cannot
/// be looked at or searched before the plan is made, counts as failed. Workers count while
/// a stop signal's handler may read the counts, so they are lock-free atomics.
class TTelling {
public:
    void tel(TUitkomst uitkomst);

    int geconverteerd() const { return aantalGeconverteerd.load(); }
    int mislukt() const { return aantalMislukt.load(); }
    int overgeslagen() const { return aantalOvergeslagen.load(); }
    int zonderCues() const { return aantalZonderCues.load(); }

    /// Room that the summary line always fits in.
    static constexpr size_t samenvattingRuimte = 128;
    /// Writes "N converted, N failed, N skipped, N without cues" and a line feed to
    /// `buffer`, which holds samenvattingRuimte bytes; returns its length.
    /// Async-signal-safe.
    size_t samenvatting(char *buffer) const;

private:
    std::atomic<int> aantalGeconverteerd { 0 };
    std::atomic<int> aantalMislukt { 0 };
    std::atomic<int> aantalOvergeslagen { 0 };
    std::atomic<int> aantalZonderCues { 0 };
};

/// The number of workers of a batch when the user names none: one for each processor.
int standaardTaken();

} // namespace lumaro
