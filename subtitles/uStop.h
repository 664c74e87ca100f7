// Requests from outside to stop the program: on POSIX the signals SIGINT, SIGTERM, SIGHUP and
// SIGQUIT. Whoever takes them, the window or the converter, leaves no half-written output
// (see uTijdelijk.h), and the program ends as the request would have ended it, so that
// whoever started it (a shell loop over many files, say) sees that it was stopped.
#pragma once

namespace lumaro {

/// What a program adds to a stop: runs on the thread that took the request, after the
/// temporary files in progress were removed, with the request's name ("SIGINT", "SIGTERM",
/// "SIGHUP", "SIGQUIT"). Async-signal-safe code only.
using TStopActie = void (*)(const char *naam);

/// Takes the stop requests from here on. Each removes the temporary files in progress,
/// runs `actie` when there is one, and ends the process as the request would have (SIGQUIT,
/// asked for as a stop, without a core dump). A request that whoever started the program
/// ignores (nohup, a background job) stays ignored; a second request waits for the first to
/// end the process. A write beyond a file-size limit or into a closed pipe fails with its
/// error instead of ending the program.
void vangStopVerzoeken(TStopActie actie = nullptr);

/// True from the moment a stop request is being handled.
bool stopBezig() noexcept;

/// From here on the stop requests wait on the calling thread and on the threads it starts,
/// until it calls laatStopVerzoekenToe(), so that they are taken on a thread that writes no
/// output: there the handler can wait for a temporary file that a worker is creating.
void stelStopVerzoekenUit() noexcept;
void laatStopVerzoekenToe() noexcept;

} // namespace lumaro
