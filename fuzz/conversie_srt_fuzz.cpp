/*
 * Runs libFuzzer's bytes through the conversion to SubRip, where a broken property aborts.
 */
#include "conversie.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t grootte)
{
    return fuzzConversie(data, grootte, Richting::naarSrt);
}
