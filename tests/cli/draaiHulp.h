// Helpers that the command-line test files share: lumaro-convert run as a separate process
// with its output caught, in the temporary folder of the test. Starting and waiting are the
// system's own (fork and exec, CreateProcessW); what a run is asked and gives is common.
#pragma once

#include "mapHulp.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <cstdint>

#include <windows.h>

// Windows has none of these: the fields of Draaiwijze that take them are honoured on POSIX
// only, and the tests that set them skip here.
using rlim_t = std::uint64_t;
using uid_t = std::uint32_t;
using gid_t = std::uint32_t;
inline constexpr rlim_t RLIM_INFINITY = ~rlim_t(0);
#else
#include <fcntl.h>
#include <grp.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace draaiHulp {

struct Uitkomst {
    int status = -1; // the exit status; -1 when the process did not end by itself
    int signaal = 0;
    bool kernGedumpt = false; // the signal that ended it left a core dump
    bool vastgelopen = false; // killed for overstaying the time limit
    std::string uit;
    std::string fout;
};

using mapHulp::leesAlles;
using mapHulp::schrijfAlles;

// A path as the converter shows it: UTF-8, with the system's own separators.
inline std::string tekstVan(const std::filesystem::path &pad)
{
#ifdef _WIN32
    const std::u8string tekst = pad.u8string();
    return std::string(tekst.begin(), tekst.end());
#else
    return pad.string();
#endif
}

// A path from UTF-8 bytes; on Windows a narrow string would be read in the ANSI code page.
inline std::filesystem::path padVan(const std::string &tekst)
{
#ifdef _WIN32
    return std::filesystem::path(std::u8string(tekst.begin(), tekst.end())).make_preferred();
#else
    return std::filesystem::path(tekst);
#endif
}

inline std::vector<std::string> regels(const std::string &tekst)
{
    std::vector<std::string> lijst;
    std::istringstream in(tekst);
    for (std::string regel; std::getline(in, regel);)
        lijst.push_back(regel);
    return lijst;
}

#ifndef _WIN32
// The strings stay owned by `args`, which must outlive the list.
inline std::vector<char *> argumentLijst(std::vector<std::string> &args)
{
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(LUMARO_CONVERT));
    for (auto &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}
#endif

// How one run of the converter goes. The defaults leave everything as the test has it.
struct Draaiwijze {
    std::filesystem::path werkMap; // empty: the working directory of the test
    std::filesystem::path uitPad; // empty: stdout is thrown away
    std::filesystem::path foutPad; // empty: stderr is thrown away
    // Descriptor 2 closed, as `2>&-` leaves it; `foutPad` is then not used.
    bool foutDicht = false;
    // stdout or stderr a pipe whose reader has gone, as `| head -c1` leaves it once head has
    // ended; stdout on /dev/full, where every write fails. Their paths are then not used.
    bool uitPijpDicht = false;
    bool foutPijpDicht = false;
    bool uitVol = false;
    // With a `grens` every file that the program writes is limited to that many bytes;
    // `stilBijGrens` ignores the signal that a write beyond it raises, so that the write
    // fails instead of ending the program (the program itself must ignore it too).
    rlim_t grens = RLIM_INFINITY;
    bool stilBijGrens = false;
    // The program ends itself by SIGALRM after so many seconds; 0: no alarm. Seen as the
    // signal that ended it.
    unsigned alarmNa = 0;
    // Past this the program is killed and the run counts as `vastgelopen`, which tells a
    // hang apart from a crash; 0: no limit.
    std::chrono::milliseconds tijdslimiet { 0 };
    // Started under ptrace(PTRACE_TRACEME): the test follows its system calls (it exits with
    // 77 where that is not allowed).
    bool gevolgd = false;
    // Run as this user and group when the test runs as root, so that permissions count;
    // 0: as the test runs.
    uid_t gebruiker = 0;
    gid_t groep = 0;
    // Core dumps as large as the hard limit allows, so that a signal that would leave one
    // shows it in `kernGedumpt`.
    bool kernToegestaan = false;
    // The program's address space (RLIMIT_AS), in bytes.
    rlim_t adresRuimte = RLIM_INFINITY;
    // The processes and threads that the user it runs as may have (RLIMIT_NPROC), set once
    // it runs as `gebruiker`; binding only where that user is not root.
    rlim_t processen = RLIM_INFINITY;
};

#ifdef _WIN32
// The reason of the tests that make symbolic links, which skip here.
inline constexpr const char *geenLinks
    = "symbolic links need a privilege on Windows, and Wine cannot make them";

using Proces = HANDLE; // nullptr when it did not start

// What only POSIX can honour, named, so that a test that asks for it on Windows fails loudly
// instead of running without it; such a test skips there with its reason.
inline std::vector<const char *> alleenPosix(const Draaiwijze &w)
{
    std::vector<const char *> namen;
    const std::pair<bool, const char *> velden[] = {
        { w.foutDicht, "foutDicht" },
        { w.uitPijpDicht, "uitPijpDicht" },
        { w.foutPijpDicht, "foutPijpDicht" },
        { w.uitVol, "uitVol" },
        { w.grens != RLIM_INFINITY, "grens" },
        { w.stilBijGrens, "stilBijGrens" },
        { w.alarmNa != 0, "alarmNa" },
        { w.gevolgd, "gevolgd" },
        { w.gebruiker != 0 || w.groep != 0, "gebruiker/groep" },
        { w.kernToegestaan, "kernToegestaan" },
        { w.adresRuimte != RLIM_INFINITY, "adresRuimte" },
        { w.processen != RLIM_INFINITY, "processen" },
    };
    for (const auto &[gezet, naam] : velden)
        if (gezet)
            namen.push_back(naam);
    return namen;
}

inline std::wstring breed(const std::string &utf8)
{
    if (utf8.empty())
        return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring uit(size_t(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), uit.data(), n);
    return uit;
}

// One argument as the C runtime and CommandLineToArgvW read it back: quoted when it is empty
// or holds a blank or a quote; backslashes count double only before a quote, and so before
// the closing one.
inline std::wstring alsArgument(const std::wstring &arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring uit = L"\"";
    size_t schuin = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++schuin;
            continue;
        }
        uit.append(c == L'"' ? 2 * schuin + 1 : schuin, L'\\');
        schuin = 0;
        uit += c;
    }
    uit.append(2 * schuin, L'\\');
    return uit + L'"';
}

// A file for a standard stream of the child, inherited by it; NUL when no path is given.
inline HANDLE kanaal(const std::filesystem::path &pad, bool schrijven)
{
    SECURITY_ATTRIBUTES erfelijk { sizeof erfelijk, nullptr, TRUE };
    const std::wstring naam = pad.empty() ? L"NUL" : pad.wstring();
    return ::CreateFileW(naam.c_str(), schrijven ? GENERIC_WRITE : GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &erfelijk,
        schrijven && !pad.empty() ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts the converter, which lies beside the test program; returns its process, or nullptr.
inline Proces startProgramma(std::vector<std::string> args, const Draaiwijze &wijze)
{
    for (const char *veld : alleenPosix(wijze))
        ADD_FAILURE() << "Draaiwijze::" << veld << " has no meaning on Windows; skip the test";
    static const std::filesystem::path programma = std::filesystem::absolute(LUMARO_CONVERT);
    std::wstring regel = alsArgument(programma.wstring());
    for (const std::string &arg : args)
        regel += L" " + alsArgument(breed(arg));
    const HANDLE in = kanaal({}, false);
    const HANDLE uit = kanaal(wijze.uitPad, true);
    const HANDLE fout = kanaal(wijze.foutPad, true);
    STARTUPINFOW start {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = in;
    start.hStdOutput = uit;
    start.hStdError = fout;
    PROCESS_INFORMATION proces {};
    const std::wstring werkMap = wijze.werkMap.wstring();
    const bool gestart = in != INVALID_HANDLE_VALUE && uit != INVALID_HANDLE_VALUE
        && fout != INVALID_HANDLE_VALUE
        && ::CreateProcessW(programma.wstring().c_str(), regel.data(), nullptr, nullptr, TRUE, 0,
            nullptr, werkMap.empty() ? nullptr : werkMap.c_str(), &start, &proces);
    const DWORD waarom = ::GetLastError();
    for (const HANDLE h : { in, uit, fout })
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    if (!gestart) {
        ::SetLastError(waarom);
        return nullptr;
    }
    ::CloseHandle(proces.hThread);
    return proces.hProcess;
}

// The C runtime writes text with CR LF line ends here. Every line must have them; the tests
// then read the lines as POSIX writes them.
inline std::string alsPosixRegels(const std::string &tekst, const char *kanaal)
{
    std::string uit;
    for (size_t i = 0; i < tekst.size(); ++i) {
        if (tekst[i] == '\n' && (i == 0 || tekst[i - 1] != '\r'))
            ADD_FAILURE() << kanaal << ": a line ended by LF alone, at byte " << i;
        if (tekst[i] != '\r' || i + 1 == tekst.size() || tekst[i + 1] != '\n')
            uit += tekst[i];
    }
    return uit;
}

// Waits for the end of a converter started by startProgramma; stdout and stderr are read
// back from their files.
inline Uitkomst wachtOpProgramma(Proces kind, const Draaiwijze &wijze)
{
    Uitkomst uitkomst;
    if (!kind) {
        uitkomst.fout = "CreateProcessW failed with error " + std::to_string(::GetLastError());
        return uitkomst;
    }
    const DWORD ms = wijze.tijdslimiet.count() == 0 ? INFINITE : DWORD(wijze.tijdslimiet.count());
    if (::WaitForSingleObject(kind, ms) == WAIT_TIMEOUT) {
        ::TerminateProcess(kind, 1);
        ::WaitForSingleObject(kind, INFINITE);
        uitkomst.vastgelopen = true;
    } else {
        DWORD status = 0;
        if (::GetExitCodeProcess(kind, &status))
            uitkomst.status = int(status);
    }
    ::CloseHandle(kind);
    if (!wijze.uitPad.empty())
        uitkomst.uit = alsPosixRegels(leesAlles(wijze.uitPad), "stdout");
    if (!wijze.foutPad.empty())
        uitkomst.fout = alsPosixRegels(leesAlles(wijze.foutPad), "stderr");
    return uitkomst;
}
#else
using Proces = pid_t; // -1 when it did not start

// Starts the converter; returns its process id, or -1.
inline pid_t startProgramma(std::vector<std::string> args, const Draaiwijze &wijze)
{
    std::vector<char *> argv = argumentLijst(args);
    const char *uitNaam = wijze.uitPad.empty() ? "/dev/null" : wijze.uitPad.c_str();
    const char *foutNaam = wijze.foutPad.empty() ? "/dev/null" : wijze.foutPad.c_str();
    const pid_t kind = fork();
    if (kind == 0) {
        const int uit = open(uitNaam, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int fout = open(foutNaam, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (uit < 0 || fout < 0 || dup2(uit, 1) < 0 || dup2(fout, 2) < 0
            || (!wijze.werkMap.empty() && chdir(wijze.werkMap.c_str()) != 0))
            _exit(127);
        close(uit);
        close(fout);
        if (wijze.grens != RLIM_INFINITY) {
            const rlimit limiet { wijze.grens, wijze.grens };
            if (setrlimit(RLIMIT_FSIZE, &limiet) != 0)
                _exit(127);
            std::signal(SIGXFSZ, wijze.stilBijGrens ? SIG_IGN : SIG_DFL);
        }
        if (wijze.gebruiker != 0 && geteuid() == 0
            && (setgroups(0, nullptr) != 0 || setgid(wijze.groep) != 0
                || setuid(wijze.gebruiker) != 0))
            _exit(127);
        if (wijze.processen != RLIM_INFINITY) {
            // LeakSanitizer checks from a thread of its own, which the limit may not allow.
            const char *asan = getenv("ASAN_OPTIONS");
            const std::string opties = std::string(asan ? asan : "") + ":detect_leaks=0";
            setenv("ASAN_OPTIONS", opties.c_str(), 1);
            const rlimit limiet { wijze.processen, wijze.processen };
            if (setrlimit(RLIMIT_NPROC, &limiet) != 0)
                _exit(127);
        }
        if (wijze.alarmNa != 0)
            alarm(wijze.alarmNa);
        rlimit kern {};
        if (wijze.kernToegestaan && getrlimit(RLIMIT_CORE, &kern) == 0) {
            kern.rlim_cur = kern.rlim_max;
            setrlimit(RLIMIT_CORE, &kern);
        }
        if (wijze.foutDicht)
            close(2);
        for (const auto &[dicht, fd] :
            { std::pair { wijze.uitPijpDicht, 1 }, std::pair { wijze.foutPijpDicht, 2 } }) {
            int pijp[2];
            if (dicht && (pipe(pijp) != 0 || dup2(pijp[1], fd) < 0))
                _exit(127);
            if (dicht) {
                close(pijp[0]);
                close(pijp[1]);
            }
        }
        if (wijze.uitVol) {
            const int vol = open("/dev/full", O_WRONLY);
            if (vol < 0 || dup2(vol, 1) < 0)
                _exit(127);
            close(vol);
        }
        if (wijze.gevolgd) {
            // LeakSanitizer cannot work under ptrace and would end the program with 1.
            const char *asan = getenv("ASAN_OPTIONS");
            const std::string opties = std::string(asan ? asan : "") + ":detect_leaks=0";
            setenv("ASAN_OPTIONS", opties.c_str(), 1);
            if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
                _exit(77);
        }
        if (wijze.adresRuimte != RLIM_INFINITY) {
            const rlimit limiet { wijze.adresRuimte, wijze.adresRuimte };
            if (setrlimit(RLIMIT_AS, &limiet) != 0)
                _exit(127);
        }
        execv(LUMARO_CONVERT, argv.data());
        _exit(127);
    }
    return kind;
}

// Waits for the end of a converter started by startProgramma; stdout and stderr are read
// back from their files.
inline Uitkomst wachtOpProgramma(pid_t kind, const Draaiwijze &wijze)
{
    Uitkomst uitkomst;
    if (kind < 0) {
        uitkomst.fout = std::string("fork: ") + std::strerror(errno);
        return uitkomst;
    }
    int status = 0;
    bool klaar = false;
    if (wijze.tijdslimiet.count() == 0) {
        while (!klaar) {
            const pid_t terug = waitpid(kind, &status, 0);
            klaar = terug == kind;
            if (terug < 0 && errno != EINTR)
                return uitkomst;
        }
    } else {
        // Polled, because a blocking wait could not be given up when the time is over.
        const auto einde = std::chrono::steady_clock::now() + wijze.tijdslimiet;
        for (;;) {
            const pid_t terug = waitpid(kind, &status, WNOHANG);
            if (terug == kind) {
                klaar = true;
                break;
            }
            if (terug < 0 && errno != EINTR)
                return uitkomst;
            if (std::chrono::steady_clock::now() > einde) {
                kill(kind, SIGKILL);
                waitpid(kind, &status, 0);
                uitkomst.vastgelopen = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    if (klaar && WIFEXITED(status))
        uitkomst.status = WEXITSTATUS(status);
    else if (klaar && WIFSIGNALED(status)) {
        uitkomst.signaal = WTERMSIG(status);
        uitkomst.kernGedumpt = WCOREDUMP(status);
    }
    if (!wijze.uitPad.empty() && !wijze.uitPijpDicht && !wijze.uitVol)
        uitkomst.uit = leesAlles(wijze.uitPad);
    if (!wijze.foutPad.empty() && !wijze.foutDicht && !wijze.foutPijpDicht)
        uitkomst.fout = leesAlles(wijze.foutPad);
    return uitkomst;
}
#endif

// Runs the converter and waits for its end.
inline Uitkomst draaiProgramma(std::vector<std::string> args, const Draaiwijze &wijze)
{
    return wachtOpProgramma(startProgramma(std::move(args), wijze), wijze);
}

// The temporary folder of a test, in which the converter runs.
class ProgrammaMap : public mapHulp::TijdelijkeMap {
protected:
    explicit ProgrammaMap(std::string naamBegin, unsigned alarmSeconden = 0)
        : TijdelijkeMap(std::move(naamBegin))
        , alarmNa(alarmSeconden)
    { }

    // How the converter runs in the folder. Its output is caught beside the folder, not in
    // it, so that a conversion of the whole folder does not meet it.
    Draaiwijze wijze() const
    {
        Draaiwijze w;
        w.werkMap = map;
        w.uitPad = map.parent_path() / (map.filename().string() + ".out");
        w.foutPad = map.parent_path() / (map.filename().string() + ".err");
#ifdef _WIN32
        // No alarm here: the time limit stops a run that would wait for ever instead.
        w.tijdslimiet = std::chrono::seconds(alarmNa);
#else
        w.alarmNa = alarmNa;
#endif
        return w;
    }

    Uitkomst draai(std::vector<std::string> args, const Draaiwijze &w) const
    {
        Uitkomst uitkomst = draaiProgramma(std::move(args), w);
        std::error_code fout;
        std::filesystem::remove(w.uitPad, fout);
        std::filesystem::remove(w.foutPad, fout);
        return uitkomst;
    }

    Uitkomst draai(std::vector<std::string> args, rlim_t grens = RLIM_INFINITY,
        bool stilBijGrens = false) const
    {
        Draaiwijze w = wijze();
        w.grens = grens;
        w.stilBijGrens = stilBijGrens;
        return draai(std::move(args), w);
    }

    void maak(const std::string &naam, const std::string &bytes) const
    {
        schrijf(naam, bytes);
    }
    std::string lees(const std::string &naam) const
    {
        return inhoud(map / naam);
    }
    // A dangling link exists as well.
    bool bestaat(const std::string &naam) const
    {
        return std::filesystem::exists(std::filesystem::symlink_status(map / naam));
    }
    std::string pad(const std::string &naam) const
    {
        return tekstVan(map / padVan(naam));
    }

private:
    unsigned alarmNa;
};

// A SubRip file of `cues` cues; its WebVTT output is about 45 bytes a cue.
inline std::string groteSRT(int cues)
{
    std::string srt;
    for (int i = 0; i < cues; ++i) {
        const int s = i % 60, m = i / 60 % 60, h = i / 3600;
        char tijd[64];
        std::snprintf(
            tijd, sizeof tijd, "%02d:%02d:%02d,000 --> %02d:%02d:%02d,500", h, m, s, h, m, s);
        srt += std::to_string(i + 1) + "\n" + tijd + "\nline " + std::to_string(i) + "\n\n";
    }
    return srt;
}

} // namespace draaiHulp
