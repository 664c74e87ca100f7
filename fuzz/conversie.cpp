#include "conversie.h"

#include "uFouten.h"
#include "uLeesSRTVTTs.h"
#include "uTekst.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <unistd.h>

#include <utf8.h>

namespace {

[[noreturn]] void fout(const char *wat, const std::string &details)
{
    std::fprintf(stderr, "property broken: %s: %s\n", wat, details.c_str());
    std::abort();
}

const std::string &invoerPad()
{
    static const std::string pad = [] {
        const char *tmp = std::getenv("TMPDIR");
        return std::string(tmp ? tmp : "/tmp") + "/lumaro-fuzz-" + std::to_string(getpid())
            + ".txt";
    }();
    return pad;
}

bool isBekendeMelding(const std::string &melding)
{
    static const std::regex getal("'[^]*' is not a valid integer value");
    return melding == lumaro::geenMappingMelding || std::regex_match(melding, getal);
}

// The most lines that the bytes can hold: a line ends at every CR and LF, or fewer.
size_t hoogstensRegels(const uint8_t *data, size_t grootte)
{
    size_t regels = 1;
    for (size_t i = 0; i < grootte; ++i)
        regels += data[i] == '\r' || data[i] == '\n';
    return regels;
}

// No input makes the output grow faster than itself: a piece of a split cue reopens at most
// one tag of each kind, and no character becomes more than a few bytes.
constexpr size_t groeiFactor = 8;
constexpr size_t groeiVast = 64;

// Outside the timing lines, a WebVTT output holds "<" and ">" only in the kept tags and "&"
// only in the references that escape them.
bool isVttTekstRegel(std::string_view regel)
{
    if (regel.find("-->") != std::string_view::npos)
        return true; // a timing line: every arrow in a text line is escaped
    static constexpr std::string_view toegestaan[]
        = { "<i>", "<b>", "<u>", "</i>", "</b>", "</u>", "&amp;", "&lt;", "&gt;" };
    for (size_t i = 0; i < regel.size();) {
        if (regel[i] != '<' && regel[i] != '>' && regel[i] != '&') {
            ++i;
            continue;
        }
        size_t lengte = 0;
        for (const std::string_view deel : toegestaan)
            if (regel.substr(i).starts_with(deel))
                lengte = deel.size();
        if (lengte == 0)
            return false;
        i += lengte;
    }
    return true;
}

// In a SubRip output a "<" is a kept tag or is followed by U+200B, so that no player takes
// it for the start of one.
bool isSrtTekstRegel(std::string_view regel)
{
    static constexpr std::string_view toegestaan[]
        = { "<i>", "<b>", "<u>", "</i>", "</b>", "</u>", "<\xE2\x80\x8B" };
    for (size_t i = regel.find('<'); i != std::string_view::npos; i = regel.find('<', i + 1)) {
        bool goed = false;
        for (const std::string_view deel : toegestaan)
            goed = goed || regel.substr(i).starts_with(deel);
        if (!goed)
            return false;
    }
    return true;
}

} // namespace

int fuzzConversie(const uint8_t *data, size_t grootte, Richting richting)
{
    {
        std::ofstream uit(invoerPad(), std::ios::binary | std::ios::trunc);
        uit.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(grootte));
    }
    lumaro::TleesSRTs srts;
    srts.fileNaam = lumaro::vanUtf8(invoerPad());
    try {
        srts.leesBestand();
    } catch (const lumaro::EEncodingError &e) {
        return 0;
    } catch (const lumaro::EConvertError &e) {
        if (!isBekendeMelding(e.what()))
            fout("unknown read failure", e.what());
        // The failing line is named as the file has it.
        if (e.regel < 1 || static_cast<size_t>(e.regel) > hoogstensRegels(data, grootte))
            fout("line of a read failure", std::to_string(e.regel));
        return 0;
    }
    srts.reduceerOpmaak(richting == Richting::naarVtt ? lumaro::TDoel::vtt : lumaro::TDoel::srt);
    srts.maakMooi();
    if (richting == Richting::naarVtt)
        srts.schrijfVTTResultaat();
    else
        srts.schrijfSRTResultaat();
    const std::string bytes = lumaro::codeerRegels(srts.deRegels);

    if (bytes.compare(0, 3, "\xEF\xBB\xBF") != 0)
        fout("output", "no byte-order mark");
    if (bytes.size() > 3 && bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
        fout("output", "does not end with CR LF");
    // Ill-formed UTF-8, including an encoded lone surrogate, is found here.
    if (!utf8::is_valid(bytes.begin() + 3, bytes.end()))
        fout("output", "not well-formed UTF-8");
    if (bytes.size() > groeiFactor * grootte + groeiVast)
        fout("output bound",
            std::to_string(bytes.size()) + " bytes out of " + std::to_string(grootte));
    for (size_t i = 0; i < srts.deRegels.size(); ++i) {
        const std::string_view regel = srts.deRegels.utf8(i);
        if (richting == Richting::naarVtt && !isVttTekstRegel(regel))
            fout("WebVTT text line with bare markup characters", std::string(regel));
        if (richting == Richting::naarSrt && !isSrtTekstRegel(regel))
            fout("SubRip text line with a bare \"<\"", std::string(regel));
    }
    return 0;
}
