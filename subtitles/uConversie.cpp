#include "uConversie.h"

#include "uPaden.h"

#include <filesystem>
#include <system_error>

namespace lumaro {

std::u16string uitvoerPad(std::u16string_view invoer, TDoel doel)
{
    return veranderExtensie(invoer, doel == TDoel::vtt ? u".vtt" : u".srt");
}

bool vervangtInvoer(std::u16string_view invoer, std::u16string_view uitvoer)
{
    if (invoer == uitvoer)
        return true;
    std::error_code fout;
    const bool zelfde = std::filesystem::equivalent(naarPad(invoer), naarPad(uitvoer), fout);
    return zelfde && !fout;
}

int converteerBestand(TleesSRTs &deSRTs, std::u16string_view invoer, std::u16string_view uitvoer,
                       TDoel doel)
{
    // A file that vanished after the caller's existence check would leave the previous
    // file's lines in place, and they must not end up in this file's output.
    deSRTs.deRegels.clear();
    deSRTs.fileNaam = invoer;
    deSRTs.leesBestand();
    deSRTs.reduceerOpmaak(doel);
    deSRTs.maakMooi();
    if (doel == TDoel::vtt)
        deSRTs.schrijfVTTResultaat();
    else
        deSRTs.schrijfSRTResultaat();
    deSRTs.fileNaam = uitvoer;
    deSRTs.schrijfBestand();
    return deSRTs.aantalCues;
}

} // namespace lumaro
