#include "uStop.h"

#include "uTijdelijk.h"

#include <atomic>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace lumaro {

namespace {

std::atomic<bool> bezig { false };
TStopActie stopActie = nullptr;

} // namespace

bool stopBezig() noexcept
{
    return bezig.load();
}

#ifndef _WIN32

namespace {

constexpr int stopSignalen[] = { SIGINT, SIGTERM, SIGHUP, SIGQUIT };

sigset_t stopSet()
{
    sigset_t stop;
    sigemptyset(&stop);
    for (const int s : stopSignalen)
        sigaddset(&stop, s);
    return stop;
}

// Ends the process by `signaal` with its default action, from its handler. A stop asked for
// with SIGQUIT leaves no core dump: nothing went wrong in the program. Async-signal-safe.
[[noreturn]] void eindigDoor(int signaal)
{
    if (signaal == SIGQUIT) {
        const rlimit geenKern { 0, 0 };
        ::setrlimit(RLIMIT_CORE, &geenKern);
    }
    struct sigaction standaard { };
    standaard.sa_handler = SIG_DFL;
    sigemptyset(&standaard.sa_mask);
    ::sigaction(signaal, &standaard, nullptr);
    // The handler runs with the signal blocked: let it through once it is raised again.
    ::raise(signaal);
    sigset_t alleen;
    sigemptyset(&alleen);
    sigaddset(&alleen, signaal);
    ::pthread_sigmask(SIG_UNBLOCK, &alleen, nullptr);
    // Only when the default action could not end the process.
    ::_exit(128 + signaal);
}

void bijStopSignaal(int signaal)
{
    // A second signal, on this thread or another, waits for the first to end the process.
    if (bezig.exchange(true))
        for (;;)
            ::pause();
    verwijderTijdelijkeBestanden();
    if (stopActie)
        stopActie(signaal == SIGINT  ? "SIGINT"
                : signaal == SIGTERM ? "SIGTERM"
                : signaal == SIGQUIT ? "SIGQUIT"
                                     : "SIGHUP");
    eindigDoor(signaal);
}

} // namespace

void vangStopVerzoeken(TStopActie actie)
{
    stopActie = actie;
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    struct sigaction vanger { };
    vanger.sa_handler = bijStopSignaal;
    vanger.sa_mask = stopSet();
    for (const int s : stopSignalen) {
        struct sigaction oud { };
        if (::sigaction(s, nullptr, &oud) == 0 && oud.sa_handler == SIG_IGN)
            continue;
        ::sigaction(s, &vanger, nullptr);
    }
}

void stelStopVerzoekenUit() noexcept
{
    const sigset_t stop = stopSet();
    ::pthread_sigmask(SIG_BLOCK, &stop, nullptr);
}

void laatStopVerzoekenToe() noexcept
{
    const sigset_t stop = stopSet();
    ::pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
}

#else

namespace {

// Ctrl+C and Ctrl+Break, the console's window closed, log-off and shut-down. The system runs
// the handler on a thread of its own, so the stop never interrupts a write on another thread.
BOOL WINAPI vangVerzoek(DWORD soort)
{
    const char *naam = soort == CTRL_C_EVENT ? "Ctrl+C"
        : soort == CTRL_BREAK_EVENT          ? "Ctrl+Break"
        : soort == CTRL_CLOSE_EVENT          ? "the console closed"
        : soort == CTRL_LOGOFF_EVENT         ? "log-off"
        : soort == CTRL_SHUTDOWN_EVENT       ? "shut-down"
                                             : nullptr;
    if (!naam)
        return FALSE;
    // A second request waits for the first to end the process.
    if (bezig.exchange(true))
        for (;;)
            ::Sleep(INFINITE);
    verwijderTijdelijkeBestanden();
    if (stopActie)
        stopActie(naam);
    // The exit status of a program that Ctrl+C ended.
    ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

} // namespace

void vangStopVerzoeken(TStopActie actie)
{
    stopActie = actie;
    ::SetConsoleCtrlHandler(vangVerzoek, TRUE);
}

// The requests come on a thread of their own: nothing to hold back.
void stelStopVerzoekenUit() noexcept { }

void laatStopVerzoekenToe() noexcept { }

#endif

} // namespace lumaro
