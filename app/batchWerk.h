// The window's batch on worker threads: the plan, then the conversion of each input with a
// cue list of the worker's own, as many at once as asked. The window takes the results in
// list order; a failure holds back new files until the window has asked the user about it.
#pragma once

#include "uBatch.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

/// True for an outcome that is a failure of its file; an outcome this window does not know
/// counts as one.
bool isFout(lumaro::TUitkomst uitkomst);

/// What became of one input of the batch.
struct TBatchUitslag {
    lumaro::TBatchStap stap;
    lumaro::TResultaat resultaat;
    /// The failure holds back the batch: no new file starts until laatLos is called for it.
    bool houdtOp = false;
};

class TBatchWerk {
public:
    /// Starts the batch over `invoer` (in list order) with `taken` workers at once; `basis`
    /// holds for each input the folder whose search found it, or nothing (maakPlan).
    /// `gemeld` is called on a worker thread each time an input is done, and once more when
    /// the whole batch has ended.
    TBatchWerk(std::vector<std::u16string> invoer, std::vector<std::u16string> basis,
        lumaro::TBatchKeuzes keuzes, int taken, std::function<void()> gemeld);
    /// Stops the batch and waits for the files in progress.
    ~TBatchWerk();

    TBatchWerk(const TBatchWerk &) = delete;
    TBatchWerk &operator=(const TBatchWerk &) = delete;

    size_t aantal() const { return invoer.size(); }

    /// The result of input r once it is done, handed out once.
    std::optional<TBatchUitslag> neem(size_t r);

    /// True once no worker runs any more: every input is done, or the batch was stopped.
    bool isKlaar() const;

    /// No new file starts; the files in progress finish.
    void stop();
    /// Failures from now on no longer hold back the batch.
    void vraagNietMeer();
    /// The user has answered a failure that held back the batch.
    void laatLos();

    /// How many workers ran, and how many were to run: fewer where the system let no more
    /// threads start (none when not even the batch's own thread started). Known once the
    /// batch is klaar.
    int werkersGelopen() const;
    int werkersGevraagd() const;

private:
    const std::vector<std::u16string> invoer;
    const std::vector<std::u16string> basis;
    const lumaro::TBatchKeuzes keuzes;
    const int taken;
    const std::function<void()> gemeld;

    mutable std::mutex slot;
    std::condition_variable wacht;
    std::vector<lumaro::TBatchStap> plan;
    /// The next input that a worker takes. The plan lets no two of its steps write one output
    /// (the later ones are skipped), so any worker may take any input in any order.
    size_t volgende = 0;
    std::vector<std::optional<TBatchUitslag>> uitslagen;
    int onbeantwoord = 0;
    bool vragen = true;
    bool gestopt = false;
    bool klaar = false;
    int gelopen = 0;
    int gevraagd = 0;
    std::thread leider;

    void leid();
    void werk();
    /// Every input fails with `melding`: nothing of the batch can run.
    void faalAlles(const std::string &melding);
    /// Waits while a failure holds back the batch; false when the batch has been stopped.
    bool magVerder();
};
