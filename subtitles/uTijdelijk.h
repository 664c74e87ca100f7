// The temporary files of outputs being written. An output is written under a temporary name
// beside it and renamed over it only when complete; a program stopped by a signal removes
// the temporary files in progress from its handler, so that nothing half-written stays.
#pragma once

#include <string>
#include <string_view>

namespace lumaro {

/// The part of a temporary file's name after the output's name and a random part; neither
/// ".srt" nor ".vtt", so that no search ever takes a left-over for an input.
inline constexpr const char *tijdelijkAchtervoegsel = ".lumaro-tmp";

/// A fresh name for the temporary file of the output `naam`: `.NAME.XXXXXXXX.lumaro-tmp`,
/// hidden, saying whose it is, with a random part different in every thread and process; a
/// long output name is cut (never inside a UTF-8 sequence) so that the whole fits in 255 bytes.
std::string tijdelijkeNaam(std::string naam);

/// Whether a name in a folder is that of a temporary file.
bool isTijdelijkeNaam(std::string_view naam);

struct TTijdelijkVak;

/// Holds the name of a temporary file in its open folder in the registry for as long as it
/// lives. The name is entered before the file is created, so that a signal in between cannot
/// miss it. The folder's descriptor must stay open as long. Safe from any thread.
class TTijdelijkeNaam {
public:
    TTijdelijkeNaam(int map, const std::string &naam);
    ~TTijdelijkeNaam();
    TTijdelijkeNaam(const TTijdelijkeNaam &) = delete;
    TTijdelijkeNaam &operator=(const TTijdelijkeNaam &) = delete;

    /// Creates the file exclusively, for the user running the program alone (maakInMap), and
    /// returns its descriptor. Once the temporary files are being removed
    /// (verwijderTijdelijkeBestanden) nothing is created any more: -1 with errno ECANCELED.
    int maak();

private:
    TTijdelijkVak *vak;
};

/// Removes every temporary file in the registry, waiting for a file being created on
/// another thread, and returns how many names it tried; from then on no temporary file is
/// created. Async-signal-safe: for the handler of SIGINT, SIGTERM or SIGHUP, which then ends
/// the process. A handler that can run on a thread that writes outputs must end the process
/// without returning to the write.
int verwijderTijdelijkeBestanden() noexcept;

} // namespace lumaro
