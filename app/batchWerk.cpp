#include "batchWerk.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

bool isFout(lumaro::TUitkomst uitkomst)
{
    switch (uitkomst) {
    case lumaro::TUitkomst::geconverteerd:
    case lumaro::TUitkomst::geenCues:
    case lumaro::TUitkomst::overgeslagen:
    case lumaro::TUitkomst::nietGevonden:
        return false;
    case lumaro::TUitkomst::mislukt:
        return true;
    }
    return true;
}

TBatchWerk::TBatchWerk(std::vector<std::u16string> paden, std::vector<std::u16string> zoekMappen,
    lumaro::TBatchKeuzes batchKeuzes, int aantalTaken, std::function<void()> melder)
    : invoer(std::move(paden))
    , basis(std::move(zoekMappen))
    , keuzes(std::move(batchKeuzes))
    , taken(aantalTaken > 0 ? aantalTaken : 1)
    , gemeld(std::move(melder))
    , uitslagen(invoer.size())
{
    // The plan looks at every input on the disk, which for a long list takes longer than the
    // window may wait; it is made on the batch's own thread. The window's thread never
    // converts: when not even this thread can start, every input fails with the reason.
    try {
        leider = std::thread([this] { leid(); });
    } catch (const std::system_error &fout) {
        faalAlles(fout.code().message());
    } catch (const std::bad_alloc &) {
        faalAlles("out of memory");
    }
    if (!leider.joinable()) {
        {
            const std::lock_guard<std::mutex> vergrendeld(slot);
            gevraagd = int(std::min(invoer.size(), size_t(taken)));
            klaar = true;
        }
        gemeld();
    }
}

TBatchWerk::~TBatchWerk()
{
    stop();
    if (leider.joinable())
        leider.join();
}

int TBatchWerk::werkersGelopen() const
{
    const std::lock_guard<std::mutex> vergrendeld(slot);
    return gelopen;
}

int TBatchWerk::werkersGevraagd() const
{
    const std::lock_guard<std::mutex> vergrendeld(slot);
    return gevraagd;
}

void TBatchWerk::faalAlles(const std::string &melding)
{
    const std::lock_guard<std::mutex> vergrendeld(slot);
    for (size_t r = 0; r < invoer.size(); ++r)
        uitslagen[r] = TBatchUitslag { { invoer[r], {}, {} },
            { lumaro::TUitkomst::mislukt, melding, 0 }, false };
}

std::optional<TBatchUitslag> TBatchWerk::neem(size_t r)
{
    const std::lock_guard<std::mutex> vergrendeld(slot);
    if (r >= uitslagen.size() || !uitslagen[r])
        return std::nullopt;
    std::optional<TBatchUitslag> uitslag = std::move(uitslagen[r]);
    uitslagen[r].reset();
    return uitslag;
}

bool TBatchWerk::isKlaar() const
{
    const std::lock_guard<std::mutex> vergrendeld(slot);
    return klaar;
}

void TBatchWerk::stop()
{
    {
        const std::lock_guard<std::mutex> vergrendeld(slot);
        gestopt = true;
    }
    wacht.notify_all();
}

void TBatchWerk::vraagNietMeer()
{
    const std::lock_guard<std::mutex> vergrendeld(slot);
    vragen = false;
}

void TBatchWerk::laatLos()
{
    {
        const std::lock_guard<std::mutex> vergrendeld(slot);
        if (onbeantwoord > 0)
            --onbeantwoord;
    }
    wacht.notify_all();
}

bool TBatchWerk::magVerder()
{
    std::unique_lock<std::mutex> vergrendeld(slot);
    wacht.wait(vergrendeld, [this] { return gestopt || onbeantwoord == 0; });
    return !gestopt;
}

void TBatchWerk::leid()
{
    bool gepland = false;
    try {
        std::vector<lumaro::TBatchStap> stappen = lumaro::maakPlan(invoer, keuzes, basis);
        const std::lock_guard<std::mutex> vergrendeld(slot);
        plan = std::move(stappen);
        gepland = true;
    } catch (const std::exception &fout) {
        // Without a plan no input can be converted safely; each reports why.
        faalAlles(dynamic_cast<const std::bad_alloc *>(&fout) ? "out of memory" : fout.what());
    }

    if (gepland) {
        // This thread is one of the workers, and does all the work where the system lets no
        // other start (a limit of processes, a container's pids.max).
        const size_t tegelijk = std::min(plan.size(), size_t(taken));
        std::vector<std::thread> werkers;
        try {
            werkers.reserve(tegelijk);
            for (size_t t = 1; t < tegelijk; ++t)
                werkers.emplace_back([this] { werk(); });
        } catch (const std::system_error &) {
        } catch (const std::bad_alloc &) { }
        {
            const std::lock_guard<std::mutex> vergrendeld(slot);
            gelopen = int(werkers.size()) + 1;
            gevraagd = int(tegelijk);
        }
        werk();
        for (std::thread &werker : werkers)
            werker.join();
    }
    {
        const std::lock_guard<std::mutex> vergrendeld(slot);
        klaar = true;
    }
    gemeld();
}

void TBatchWerk::werk()
{
    // Each worker has its own cue list: tidying keeps its state per list and per thread.
    // Memory that runs out costs only the file it ran out for, wherever in its turn.
    std::optional<lumaro::TleesSRTs> deSRTs;
    for (;;) {
        if (!magVerder())
            return;
        size_t r;
        {
            const std::lock_guard<std::mutex> vergrendeld(slot);
            if (volgende >= plan.size())
                return;
            r = volgende++;
        }
        TBatchUitslag uitslag;
        try {
            uitslag.stap = plan[r];
            if (!deSRTs)
                deSRTs.emplace();
            uitslag.resultaat = lumaro::voerStapUit(*deSRTs, plan[r], keuzes);
        } catch (const std::bad_alloc &) {
            deSRTs.reset();
            uitslag.resultaat = { lumaro::TUitkomst::mislukt, "out of memory", 0 };
        } catch (const std::exception &fout) {
            uitslag.resultaat = { lumaro::TUitkomst::mislukt, fout.what(), 0 };
        }
        {
            const std::lock_guard<std::mutex> vergrendeld(slot);
            if (isFout(uitslag.resultaat.uitkomst) && vragen && !gestopt) {
                ++onbeantwoord;
                uitslag.houdtOp = true;
            }
            uitslagen[r] = std::move(uitslag);
        }
        gemeld();
    }
}
