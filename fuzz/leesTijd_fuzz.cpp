#include "defWaves.h"
#include "uFouten.h"
#include "uTekst.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The text is taken as UTF-16 code units, two bytes each, so every code unit can occur.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t grootte)
{
    std::u16string tekst(grootte / 2, u'\0');
    if (!tekst.empty())
        std::memcpy(tekst.data(), data, tekst.size() * 2);
    // The shortcut on UTF-8 bytes must agree with the full reading wherever it answers.
    const std::string bytes = lumaro::naarUtf8(tekst);
    int64_t snel = 0;
    const bool heeftSnel = lumaro::vanUtf8(bytes) == tekst && lumaro::leesGewoneTijd(bytes, snel);
    try {
        const int64_t ms = lumaro::leesTijd(tekst);
        int64_t voluit = -1;
        try {
            voluit = lumaro::leesTijdVeldVoorVeld(tekst);
        } catch (const lumaro::EConvertError &) { }
        if (voluit != ms) {
            std::fprintf(stderr, "leesTijd's own shortcut gave %lld\n", static_cast<long long>(ms));
            std::abort();
        }
        if (heeftSnel && snel != ms) {
            std::fprintf(stderr, "shortcut gave %lld, leesTijd %lld\n",
                static_cast<long long>(snel), static_cast<long long>(ms));
            std::abort();
        }
        const std::u16string terug = lumaro::maakTijd(ms);
        if (terug.size() < 12 || terug.size() > lumaro::maxTijdLengte) {
            std::fprintf(stderr, "maakTijd gave %zu characters\n", terug.size());
            std::abort();
        }
        // Every time that is not negative is read back as it was written, as long as its
        // hours fit the integer rule.
        if (ms >= 0 && ms / 3600000 <= INT32_MAX) {
            int64_t terugGelezen = -1;
            try {
                terugGelezen = lumaro::leesTijd(terug);
            } catch (const lumaro::EConvertError &) { }
            if (terugGelezen != ms) {
                std::fprintf(stderr, "%lld was written as %s and not read back\n",
                    static_cast<long long>(ms), lumaro::naarUtf8(terug).c_str());
                std::abort();
            }
        }
    } catch (const lumaro::EConvertError &e) {
        if (heeftSnel) {
            std::fprintf(stderr, "shortcut read a time that leesTijd refuses\n");
            std::abort();
        }
        const std::string melding = e.what();
        const std::string staart = "' is not a valid integer value";
        if (melding.size() < staart.size() + 1 || melding[0] != '\''
            || melding.compare(melding.size() - staart.size(), staart.size(), staart) != 0) {
            std::fprintf(stderr, "unexpected message: %s\n", melding.c_str());
            std::abort();
        }
    }
    return 0;
}
