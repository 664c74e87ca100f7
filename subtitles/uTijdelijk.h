// The temporary files of outputs being written. An output is written under a temporary name
// beside it and renamed over it only when complete; a program stopped by a signal removes
// the temporary files in progress from its handler, so that nothing half-written stays.
#pragma once

#include <string>

namespace lumaro {

/// The part of a temporary file's name after the output's name and a random part; neither
/// ".srt" nor ".vtt", so that no search ever takes a left-over for an input.
inline constexpr const char *tijdelijkAchtervoegsel = ".lumaro-tmp";

struct TTijdelijkVak;

/// Holds the name of a temporary file in the registry for as long as it lives. The name is
/// entered before the file is created, so that a signal in between cannot miss it. Safe
/// from any thread.
class TTijdelijkeNaam {
public:
    explicit TTijdelijkeNaam(const std::string &pad);
    ~TTijdelijkeNaam();
    TTijdelijkeNaam(const TTijdelijkeNaam &) = delete;
    TTijdelijkeNaam &operator=(const TTijdelijkeNaam &) = delete;

private:
    TTijdelijkVak *vak;
};

/// Removes every temporary file in the registry and returns how many names it tried.
/// Async-signal-safe: for a handler of SIGINT, SIGTERM or SIGHUP, which must then end the
/// process without returning to the writes (any name entered from now on is kept for it).
int verwijderTijdelijkeBestanden() noexcept;

} // namespace lumaro
