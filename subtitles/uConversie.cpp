#include "uConversie.h"

#include "uFouten.h"
#include "uPaden.h"

namespace lumaro {

std::u16string uitvoerPad(std::u16string_view invoer, TDoel doel)
{
    return veranderExtensie(invoer, doel == TDoel::vtt ? u".vtt" : u".srt");
}

int converteerBestand(TleesSRTs &deSRTs, std::u16string_view invoer, std::u16string_view uitvoer,
    TDoel doel, const TPlek *invoerPlek, const TPlek *uitvoerPlek)
{
    // The places belong to the caller: none stays behind in the list.
    struct TZonderPlek {
        TleesSRTs &srts;
        ~TZonderPlek() { srts.plek = nullptr; }
    } zonderPlek { deSRTs };
    // A file that vanished after the caller's existence check would leave the previous
    // file's lines in place, and they must not end up in this file's output.
    deSRTs.deRegels.clear();
    deSRTs.fileNaam = invoer;
    deSRTs.plek = invoerPlek;
    deSRTs.leesBestand();
    deSRTs.reduceerOpmaak(doel);
    deSRTs.maakMooi();
    try {
        if (doel == TDoel::vtt)
            deSRTs.schrijfVTTResultaat();
        else
            deSRTs.schrijfSRTResultaat();
    } catch (const ETeGroot &e) {
        // An output text beyond what the line list holds cannot be written: the message
        // names the output, as every other write failure does.
        throw EFCreateError("Cannot create file \"" + volledigPad(uitvoer) + "\". " + e.what());
    }
    deSRTs.fileNaam = uitvoer;
    deSRTs.plek = uitvoerPlek;
    deSRTs.schrijfBestand();
    return deSRTs.aantalCues;
}

} // namespace lumaro
