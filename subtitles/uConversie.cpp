#include "uConversie.h"

#include "uPaden.h"

namespace lumaro {

std::u16string uitvoerPad(std::u16string_view invoer, TDoel doel)
{
    return veranderExtensie(invoer, doel == TDoel::vtt ? u".vtt" : u".srt");
}

int converteerBestand(
    TleesSRTs &deSRTs, std::u16string_view invoer, std::u16string_view uitvoer, TDoel doel)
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
