#include "uBatch.h"

#include "uFouten.h"
#include "uPaden.h"

#include <map>
#include <utility>

#include <sys/stat.h>

namespace lumaro {

namespace {

using TSleutel = std::pair<dev_t, ino_t>;

bool sleutelVan(const std::u16string &pad, TSleutel &sleutel)
{
    struct stat info {};
    if (::stat(naarPad(pad).c_str(), &info) != 0)
        return false;
    sleutel = {info.st_dev, info.st_ino};
    return true;
}

} // namespace

std::vector<TBatchStap> maakPlan(const std::vector<std::u16string> &invoer,
                                 const TBatchKeuzes &keuzes)
{
    // The inputs by device and inode: an output that is another name of one of them (a
    // symbolic or a hard link) would overwrite that input.
    std::multimap<TSleutel, size_t> bestanden;
    for (size_t i = 0; i < invoer.size(); ++i) {
        TSleutel sleutel;
        if (sleutelVan(invoer[i], sleutel))
            bestanden.emplace(sleutel, i);
    }

    std::vector<TBatchStap> plan;
    plan.reserve(invoer.size());
    for (const std::u16string &pad : invoer) {
        TBatchStap stap{pad, uitvoerPad(pad, keuzes.doel), {}};
        bool andereNaam = false;
        TSleutel sleutel;
        if (sleutelVan(stap.uitvoer, sleutel)) {
            const auto [begin, eind] = bestanden.equal_range(sleutel);
            for (auto b = begin; b != eind; ++b)
                if (invoer[b->second] != stap.uitvoer)
                    andereNaam = true;
        }
        if (vervangtInvoer(stap.invoer, stap.uitvoer) || andereNaam)
            stap.overslaan = "the output would replace the input";
        plan.push_back(std::move(stap));
    }
    return plan;
}

TResultaat voerStapUit(TleesSRTs &deSRTs, const TBatchStap &stap, const TBatchKeuzes &keuzes)
{
    if (!stap.overslaan.empty())
        return {TUitkomst::overgeslagen, "skipped: " + stap.overslaan};
    if (!bestandBestaat(stap.invoer))
        return {TUitkomst::nietGevonden, "not found"};
    try {
        converteerBestand(deSRTs, stap.invoer, stap.uitvoer, keuzes.doel);
        return {};
    } catch (const EConvertError &e) {
        return {TUitkomst::mislukt, e.what(), e.regel};
    } catch (const std::exception &e) {
        return {TUitkomst::mislukt, e.what()};
    }
}

} // namespace lumaro
