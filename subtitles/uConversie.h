// The conversion of one file, as both the window and the command-line converter do it.
#pragma once

#include "uLeesSRTVTTs.h"

#include <string>
#include <string_view>

namespace lumaro {

/// The output path of an input: the same path with the extension of the target format.
std::u16string uitvoerPad(std::u16string_view invoer, TDoel doel);

/// Reads `invoer` into `deSRTs`, tidies the cues, writes them in the target format and saves
/// them at `uitvoer`; returns the number of cues written. The core's exceptions pass through.
/// With places, the files are read and written through them (see TPlek); without, each
/// file's folder is opened as named.
int converteerBestand(TleesSRTs &deSRTs, std::u16string_view invoer, std::u16string_view uitvoer,
    TDoel doel, const TPlek *invoerPlek = nullptr, const TPlek *uitvoerPlek = nullptr);

} // namespace lumaro
