// Converts every file of a list in both directions with the core, exactly as the programs do,
// and tells for each output which cues it was meant to hold, for readers that the project did
// not write to check.
//
//   conformance_omzetter LIJST UITMAP
//
// LIJST has one input a line: a name for the report, a tab, the path. The outputs go to
// UITMAP as N.vtt and N.srt for the input on line N. One JSON object a line goes to stdout for
// every conversion: the name, the direction, and either the output with its cues (start and
// end in milliseconds, the text lines joined by line feeds) or the message and line of the
// failure.
#include "uConversie.h"
#include "uFouten.h"
#include "uOpmaak.h"
#include "uTekst.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

using namespace lumaro;

namespace {

std::string json(std::string_view s)
{
    std::string uit = "\"";
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            uit += '\\';
            uit += c;
        } else if (b < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", b);
            uit += code;
        } else {
            uit += c;
        }
    }
    return uit + "\"";
}

// The text lines of a cue as a reader should find them: the speaker's line or tag and the
// text, cut at every "|", without the empty pieces, and one empty line when nothing is left;
// in SubRip the code of the cue's place on the screen leads the first line.
std::string tekstRegels(const TCue &cue, TDoel doel)
{
    std::u16string s;
    if (doel == TDoel::srt) {
        // As the writer writes it: a U+200B keeps what SubRip players would take for markup
        // text, and a SubRip reader reads it with the rest.
        const std::u16string T = beschermVoorSrt(cue.T);
        s = cue.sp.empty() ? T : trim(cue.sp.tekst() + u"|" + T);
    } else {
        s = cue.sp.empty() ? trim(cue.T) : trim(u"<" + cue.sp.tekst() + u"> " + cue.T.tekst());
    }
    std::string uit;
    size_t begin = 0;
    for (;;) {
        const size_t streep = s.find(u'|', begin);
        const size_t eind = streep == std::u16string::npos ? s.size() : streep;
        if (eind > begin) {
            if (!uit.empty())
                uit += '\n';
            uit += naarUtf8(std::u16string_view(s).substr(begin, eind - begin));
        }
        if (streep == std::u16string::npos)
            break;
        begin = streep + 1;
    }
    // A SubRip reader sees the position as a code in front of the first line.
    if (doel == TDoel::srt && cue.pos != 0 && cue.pos != 2)
        uit = "{\\an" + std::to_string(int(cue.pos)) + "}" + uit;
    return uit;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: conformance_omzetter LIST OUTDIR\n";
        return 2;
    }
    std::ifstream lijst(argv[1]);
    const std::string uitMap = argv[2];
    // One cue list for all files of a direction, as a batch uses it.
    TleesSRTs naarVtt, naarSrt;
    // Cues whose time does not read are left out, as --skip-bad-cues does, so that the rest
    // of such a file is checked too.
    naarVtt.slaFouteCuesOver = naarSrt.slaFouteCuesOver = true;
    std::string regel;
    for (int n = 0; std::getline(lijst, regel); ++n) {
        const size_t tab = regel.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::string naam = regel.substr(0, tab);
        const std::u16string invoer = vanUtf8(regel.substr(tab + 1));
        for (const TDoel doel : { TDoel::vtt, TDoel::srt }) {
            TleesSRTs &srts = doel == TDoel::vtt ? naarVtt : naarSrt;
            const std::string uitvoer
                = uitMap + "/" + std::to_string(n) + (doel == TDoel::vtt ? ".vtt" : ".srt");
            std::cout << "{\"naam\":" << json(naam) << ",\"doel\":\""
                      << (doel == TDoel::vtt ? "vtt" : "srt") << "\",";
            try {
                const int aantal = converteerBestand(srts, invoer, vanUtf8(uitvoer), doel);
                std::cout << "\"uitvoer\":" << json(uitvoer) << ",\"cues\":[";
                for (int i = 0; i < aantal; ++i) {
                    const TCue &cue = srts.Cues[size_t(i)];
                    std::cout << (i ? "," : "") << "[" << cue.st << "," << cue.et << ","
                              << json(tekstRegels(cue, doel)) << "]";
                }
                std::cout << "]}\n";
            } catch (const EConvertError &fout) {
                std::cout << "\"fout\":" << json(fout.what()) << ",\"regel\":" << fout.regel
                          << "}\n";
            } catch (const std::exception &fout) {
                std::cout << "\"fout\":" << json(fout.what()) << ",\"regel\":0}\n";
            }
        }
    }
    return 0;
}
