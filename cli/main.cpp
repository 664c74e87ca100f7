// lumaro-convert: the window's batch conversion for scripts and machines without a display.
// It selects its inputs with the window's directory search and input list and converts each
// file through the batch plan that the window uses too.

#include "uBatch.h"
#include "uBestandssysteem.h"
#include "uCodering.h"
#include "uInputList.h"
#include "uPaden.h"
#include "uStop.h"
#include "uTijdelijk.h"
#include "uTonen.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef LUMARO_MIMALLOC
#include <mimalloc.h>
#endif

namespace {

const char *const programmaNaam = "lumaro-convert";

enum class TRichting { naarVTT, naarSRT };

struct TOpdracht {
    bool richtingGekozen = false;
    TRichting richting = TRichting::naarVTT;
    bool stil = false;
    int taken = 0; // 0: one for each core
    std::vector<std::string> paden; // as given, in bytes
    std::optional<std::string> uitvoerMap; // as given, in bytes
    bool nietVervangen = false;
    bool metBom = true;
    std::string codering; // as coderingKeuze makes it: empty detects
    lumaro::TMooiKeuzes mooi;
    bool synchroon = false;
    bool slaFouteCuesOver = false;
};

const char *const gebruikTekst
    = "Usage: lumaro-convert --to vtt|srt [OPTION]... [--] PATH...\n"
      "       lumaro-convert --help | --version\n"
      "\n"
      "Converts SubRip (.srt) subtitle files to WebVTT (.vtt) or WebVTT files to SubRip,\n"
      "tidying their cues on the way. Each output is written beside its input with the\n"
      "extension changed, or with --output-dir into DIR: first to a hidden temporary file in\n"
      "the output's directory (.NAME.XXXXXXXX.lumaro-tmp), which replaces a file of the\n"
      "output's name only when it is complete. An old output is thus either kept whole or\n"
      "replaced whole; a link at the output's name is replaced itself, never its target.\n"
      "No input is changed: an input is skipped when its output would be the input itself,\n"
      "another input of the batch or the output of an input before it, by its name or\n"
      "through a link.\n"
      "\n"
      "A PATH that names a file is converted whatever its extension. A PATH that names a\n"
      "directory is searched with all its sub-directories for *.srt files (--to vtt) or *.vtt\n"
      "files (--to srt), letter case ignored. Hidden files are included; hidden directories\n"
      "and directories reached through a symbolic link are passed over. A directory that\n"
      "cannot be read, and a name found that is no regular file (a pipe, a device, a link\n"
      "that leads nowhere), are reported and count as failed. All inputs are converted in\n"
      "one order, that of the user's locale with letter case ignored, each once. Folders\n"
      "below a PATH or DIR are entered without following links, and run as root, a link\n"
      "that another user owns is never followed.\n"
      "\n"
      "Messages go to stderr as 'PATH: message', or 'PATH:LINE: message' for a time stamp\n"
      "that does not convert and for text left out; control characters, characters that\n"
      "turn the direction of the text (U+202E, say) and bytes that are no UTF-8 in them\n"
      "are shown as \\n, \\t, \\e or \\xHH. A file without cues gets an empty output and\n"
      "the message 'PATH: no cues found; the output is empty'. The summary 'N converted,\n"
      "M failed, K skipped, E without cues' goes to stdout.\n"
      "\n"
      "Options:\n"
      "  --to vtt          convert SubRip to WebVTT\n"
      "  --to srt          convert WebVTT to SubRip\n"
      "  --output-dir DIR  write the outputs into DIR instead of beside their inputs: a\n"
      "                    file named as a PATH straight into DIR, a file found in a\n"
      "                    directory PATH into DIR plus its path below that PATH; DIR\n"
      "                    and its sub-directories are created as needed\n"
      "  --no-clobber      keep every output that exists: its input is skipped with the\n"
      "                    message 'PATH: skipped: the output exists'\n"
      "  --no-bom          begin the outputs without the UTF-8 byte-order mark, which\n"
      "                    some players and tools do not expect\n"
      "  --encoding NAME   read every input as NAME, any encoding iconv knows;\n"
      "                    'auto' (the default) reads UTF-8 and detects the encoding of\n"
      "                    a file that is not, 'utf-8' reads UTF-8 only. A UTF-16 or\n"
      "                    UTF-32 byte-order mark decides over any NAME. A file read in\n"
      "                    another encoding than UTF-8 says so: 'PATH: read as NAME'\n"
      "  --keep-annotations\n"
      "                    keep bracketed annotations such as [door slams]\n"
      "  --keep-lines      keep each cue whole with its own lines: no long cue is split\n"
      "                    and no long line broken\n"
      "  --keep-times      keep overlapping times as they are\n"
      "  --sync            write each output's bytes to the disk before it replaces the\n"
      "                    old output, so that a power loss leaves the old output or\n"
      "                    the new one whole (slower)\n"
      "  --skip-bad-cues   leave out a cue whose time cannot be read, with the message\n"
      "                    'PATH:LINE: cue left out: MESSAGE', and convert the rest of\n"
      "                    its file; without it such a cue fails the file\n"
      "  --quiet           print neither progress nor the summary; all messages are\n"
      "                    still printed\n"
      "  --jobs N          convert N files at once (default: one for each processor\n"
      "                    core; fewer where the system lets no more threads start);\n"
      "                    messages still come in the order of the inputs\n"
      "  --help            print this help and exit\n"
      "  --version         print the version and exit\n"
      "  --                end of the options: every argument after it is a PATH\n"
      "\n"
      "Exit status: 0 when every input was converted (with or without cues) or skipped; 1\n"
      "when any input was missing or failed, or the summary could not be written; 2 for a\n"
      "usage error. SIGINT, SIGTERM, SIGHUP and SIGQUIT stop the batch: the files being\n"
      "written are removed, their old outputs kept, the summary shows what was done, and\n"
      "the process then ends by that signal, which a shell reports as 128 + N (129 SIGHUP,\n"
      "130 SIGINT, 131 SIGQUIT, 143 SIGTERM); SIGQUIT leaves no core dump.\n";

// What the batch has done so far, also for the signal handler.
lumaro::TTelling telling;
std::atomic<bool> stilGezet { false };
std::atomic<bool> voortgangZichtbaar { false };

// Writes a line to stderr with every name in it shown safely. A failed write of a message
// (a closed pipe, say) is no reason to stop the batch.
void meld(const std::string &regel)
{
    const std::string tekst = lumaro::toonbaar(regel) + '\n';
    std::fwrite(tekst.data(), 1, tekst.size(), stderr);
}

// ---- Signals ----

char *schrijfTekst(char *p, const char *tekst)
{
    while (*tekst)
        *p++ = *tekst++;
    return p;
}

void schrijfRauw(int fd, const char *tekst, size_t lengte)
{
    while (lengte > 0) {
        const ssize_t n = ::write(fd, tekst, lengte);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        tekst += n;
        lengte -= static_cast<size_t>(n);
    }
}

// Holds a worker that would report while a stop signal is handled: the handler's summary is
// the batch's last word, and the file whose temporary file it removed under the worker has
// not failed. The handler ends the process.
void wachtBijStop()
{
    if (lumaro::stopBezig())
        for (;;)
#ifdef _WIN32
            ::Sleep(INFINITE);
#else
            ::pause();
#endif
}

// SIGINT, SIGTERM, SIGHUP and SIGQUIT, once the files being written are removed: the user
// learns what was done. The process then ends by the signal itself.
void bijStop(const char *naam)
{
    if (voortgangZichtbaar.load())
        schrijfRauw(STDERR_FILENO, "\r\x1b[K", 4);
    char buffer[160];
    char *p = schrijfTekst(buffer, programmaNaam);
    p = schrijfTekst(p, ": stopped by ");
    p = schrijfTekst(p, naam);
    p = schrijfTekst(p, "; files being written were removed, their old outputs kept\n");
    schrijfRauw(STDERR_FILENO, buffer, static_cast<size_t>(p - buffer));
    if (!stilGezet.load())
        schrijfRauw(STDOUT_FILENO, buffer, telling.samenvatting(buffer));
}

// Without this, a file opened while descriptor 2 is closed would become stderr, and the
// messages of other files would be written into it.
void openStandaardKanalen()
{
#ifndef _WIN32
    for (int fd = 0; fd <= 2; ++fd)
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            const int nieuw = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (nieuw >= 0 && nieuw != fd) {
                ::dup2(nieuw, fd);
                ::close(nieuw);
            }
        }
#endif
}

// Before the constructors of the program itself: none of them may get descriptor 0 to 2.
[[gnu::constructor(101)]] void openStandaardKanalenVroeg()
{
    openStandaardKanalen();
}

#ifdef LUMARO_MIMALLOC
// Before anything takes memory, since mimalloc fixes how it treats a thread's first memory
// when it takes it, and a single job runs on the main thread. Huge pages, where the system
// has them: a 500,000-cue file takes a tenth of the page faults. And memory freed stays with
// the process, which ends with its batch: handed back to the system it would come back as
// page faults when the next cues reuse it. The executable's pre-initialisers run before the
// libraries' constructors, mimalloc's among them; setting an option touches only its table.
void geheugenKeuzes(int, char **, char **)
{
    mi_option_set_enabled(mi_option_large_os_pages, true);
#if MI_MALLOC_VERSION >= 210
    mi_option_set(mi_option_purge_delay, -1);
#else
    mi_option_disable(mi_option_allow_decommit);
#endif
}
[[gnu::section(".preinit_array"), gnu::used]] void (*const geheugenKeuzesVoorAlles)(
    int, char **, char **)
    = geheugenKeuzes;
#endif

// ---- Arguments ----

// Thrown by the argument parsing; main turns it into exit status 2.
struct TGebruiksFout {
    std::string melding;
};

// "--naam" alone or "--naam=waarde".
bool isOptie(std::string_view arg, std::string_view naam)
{
    return arg == naam
        || (arg.size() > naam.size() && arg.substr(0, naam.size()) == naam
            && arg[naam.size()] == '=');
}

// The value of an option, from behind its "=" or from the next argument.
std::string optieWaarde(
    std::string_view arg, std::string_view naam, const char *soort, int argc, char **argv, int &i)
{
    if (arg != naam)
        return std::string(arg.substr(naam.size() + 1));
    if (i + 1 >= argc)
        throw TGebruiksFout { "option '" + std::string(naam) + "' needs " + soort };
    return argv[++i];
}

// Returns false when --help or --version has been answered and nothing is left to do.
bool leesArgumenten(int argc, char **argv, TOpdracht &opdracht)
{
    bool optiesVoorbij = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone "-" is an ordinary name: this program reads no standard input.
        if (optiesVoorbij || arg.empty() || arg.front() != '-' || arg == "-") {
            opdracht.paden.emplace_back(arg);
        } else if (arg == "--") {
            optiesVoorbij = true;
        } else if (arg == "--help") {
            std::fputs(gebruikTekst, stdout);
            return false;
        } else if (arg == "--version") {
            std::printf("%s %s\n", programmaNaam, LUMARO_VERSION);
            return false;
        } else if (arg == "--quiet") {
            opdracht.stil = true;
        } else if (arg == "--no-clobber") {
            opdracht.nietVervangen = true;
        } else if (arg == "--no-bom") {
            opdracht.metBom = false;
        } else if (isOptie(arg, "--encoding")) {
            const std::string waarde
                = optieWaarde(arg, "--encoding", "a name: auto, utf-8 or another", argc, argv, i);
            std::string keuze = lumaro::coderingKeuze(waarde);
            if (waarde.empty() || !lumaro::bekendeCodering(keuze))
                throw TGebruiksFout { "unknown encoding '" + waarde + "' for '--encoding'" };
            opdracht.codering = std::move(keuze);
        } else if (arg == "--keep-annotations") {
            opdracht.mooi.annotaties = false;
        } else if (arg == "--keep-lines") {
            opdracht.mooi.regels = false;
        } else if (arg == "--keep-times") {
            opdracht.mooi.tijden = false;
        } else if (arg == "--sync") {
            opdracht.synchroon = true;
        } else if (arg == "--skip-bad-cues") {
            opdracht.slaFouteCuesOver = true;
        } else if (isOptie(arg, "--output-dir")) {
            std::string waarde = optieWaarde(arg, "--output-dir", "a directory", argc, argv, i);
            if (waarde.empty())
                throw TGebruiksFout { "option '--output-dir' needs a directory" };
            if (opdracht.uitvoerMap && *opdracht.uitvoerMap != waarde)
                throw TGebruiksFout { "'--output-dir' can be given only once" };
            opdracht.uitvoerMap = std::move(waarde);
        } else if (isOptie(arg, "--jobs")) {
            const std::string waarde = optieWaarde(arg, "--jobs", "a number", argc, argv, i);
            int taken = 0;
            const auto [eind, fout]
                = std::from_chars(waarde.data(), waarde.data() + waarde.size(), taken);
            if (fout != std::errc() || eind != waarde.data() + waarde.size() || taken < 1
                || taken > 1024)
                throw TGebruiksFout { "invalid value '" + waarde
                    + "' for '--jobs': use a number from 1 to 1024" };
            opdracht.taken = taken;
        } else if (isOptie(arg, "--to")) {
            const std::string waarde
                = optieWaarde(arg, "--to", "a value: vtt or srt", argc, argv, i);
            TRichting richting;
            if (waarde == "vtt")
                richting = TRichting::naarVTT;
            else if (waarde == "srt")
                richting = TRichting::naarSRT;
            else
                throw TGebruiksFout { "invalid value '" + waarde + "' for '--to': use vtt or srt" };
            if (opdracht.richtingGekozen && opdracht.richting != richting)
                throw TGebruiksFout { "'--to vtt' and '--to srt' cannot both be given" };
            opdracht.richting = richting;
            opdracht.richtingGekozen = true;
        } else {
            throw TGebruiksFout { "unknown option '" + std::string(arg) + "'" };
        }
    }
    if (!opdracht.richtingGekozen)
        throw TGebruiksFout { "the option '--to vtt' or '--to srt' is required" };
    if (opdracht.paden.empty())
        throw TGebruiksFout { "no PATH given" };
    return true;
}

// ---- Paths ----

// The working directory, asked once. A directory that was deleted, or whose path is longer
// than the system can give, has no name to put before a relative PATH, and "" in its place
// would make the PATH one below the root.
class TWerkMap {
public:
    /// The absolute form of `pad`, with "." and doubled delimiters left out; nothing when
    /// the working directory cannot be resolved (the reason in `fout`). ".." stays: dropping
    /// "x/.." would be wrong when x is a symbolic link.
    std::optional<std::string> absoluut(const std::string &pad, int &fout)
    {
#ifdef _WIN32
        // The system's own rules for drives, shares and both delimiters, at any length.
        const std::u16string kort = lumaro::vanPad(pad.empty() ? std::string(".") : pad);
        const std::wstring invoer(kort.begin(), kort.end());
        std::wstring vol(::GetFullPathNameW(invoer.c_str(), 0, nullptr, nullptr), L'\0');
        const DWORD n = ::GetFullPathNameW(
            invoer.c_str(), static_cast<DWORD>(vol.size()), vol.data(), nullptr);
        if (n == 0 || n >= vol.size()) {
            fout = EINVAL;
            return std::nullopt;
        }
        vol.resize(n);
        return lumaro::padBytes(std::u16string(vol.begin(), vol.end()));
#else
        std::string volledig;
        if (pad.empty() || pad.front() != '/') {
            if (!gevraagd) {
                gevraagd = true;
                std::vector<char> buffer(4096);
                for (;;) {
                    if (::getcwd(buffer.data(), buffer.size())) {
                        map = buffer.data();
                        break;
                    }
                    if (errno != ERANGE || buffer.size() >= (size_t(1) << 20)) {
                        mapFout = errno;
                        break;
                    }
                    buffer.resize(buffer.size() * 2);
                }
                // Linux gives a deleted directory as "(unreachable)/..." or with " (deleted)".
                if (!map.empty() && map.front() != '/') {
                    map.clear();
                    mapFout = ENOENT;
                }
            }
            if (map.empty()) {
                fout = mapFout;
                return std::nullopt;
            }
            volledig = map + "/";
        }
        volledig += pad;
        std::string uit;
        size_t begin = 0;
        while (begin <= volledig.size()) {
            size_t eind = volledig.find('/', begin);
            if (eind == std::string::npos)
                eind = volledig.size();
            const std::string_view deel(volledig.data() + begin, eind - begin);
            if (!deel.empty() && deel != ".") {
                uit += '/';
                uit += deel;
            }
            begin = eind + 1;
        }
        return uit.empty() ? std::string("/") : uit;
#endif
    }

private:
    bool gevraagd = false;
    std::string map;
    int mapFout = 0;
};

lumaro::TDoel doelVan(TRichting richting)
{
    return richting == TRichting::naarVTT ? lumaro::TDoel::vtt : lumaro::TDoel::srt;
}

// ---- Progress ----

// The one line on a terminal that shows how far the batch has come.
class TVoortgang {
public:
    explicit TVoortgang(bool aan)
        : actief(aan && isatty(STDERR_FILENO))
    { }

    // `naam` is already made safe to show.
    void toon(int klaar, int totaal, const std::string &naam)
    {
        if (!actief)
            return;
        const std::string begin = std::to_string(klaar) + "/" + std::to_string(totaal) + " ";
        std::string regel = "\r\x1b[K" + begin;
        // A line longer than the terminal wraps, and the carriage return would then only
        // go back to the start of its last part. Columns, not bytes: a CJK character takes
        // two, a combining mark none.
        const long ruimte = long(breedte()) - 1 - long(begin.size());
        if (ruimte > 1 && lumaro::kolommen(naam) > size_t(ruimte))
            regel += "\xE2\x80\xA6" + std::string(lumaro::staartBinnen(naam, size_t(ruimte) - 1));
        else
            regel += naam;
        std::fwrite(regel.data(), 1, regel.size(), stderr);
        std::fflush(stderr);
        voortgangZichtbaar = true;
    }

    void wis()
    {
        if (voortgangZichtbaar) {
            std::fputs("\r\x1b[K", stderr);
            std::fflush(stderr);
            voortgangZichtbaar = false;
        }
    }

private:
    static int breedte()
    {
#ifdef _WIN32
        CONSOLE_SCREEN_BUFFER_INFO w {};
        if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &w)
            && w.srWindow.Right > w.srWindow.Left)
            return w.srWindow.Right - w.srWindow.Left + 1;
#else
        winsize w {};
        if (ioctl(STDERR_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0)
            return w.ws_col;
#endif
        return 80;
    }

    bool actief;
};

// ---- The batch ----

// The choices of the command line for the plan; nothing when the folder for the outputs
// cannot be used. Nothing can then be written: better one message than one for every file.
std::optional<lumaro::TBatchKeuzes> batchKeuzes(const TOpdracht &opdracht, TWerkMap &werkMap)
{
    lumaro::TBatchKeuzes keuzes { doelVan(opdracht.richting) };
    keuzes.nietVervangen = opdracht.nietVervangen;
    keuzes.metBom = opdracht.metBom;
    keuzes.codering = opdracht.codering;
    keuzes.mooi = opdracht.mooi;
    keuzes.synchroon = opdracht.synchroon;
    keuzes.slaFouteCuesOver = opdracht.slaFouteCuesOver;
    if (opdracht.uitvoerMap) {
        const std::string &gegeven = *opdracht.uitvoerMap;
        int fout = 0;
        const std::optional<std::string> map = werkMap.absoluut(gegeven, fout);
        if (!map) {
            meld(gegeven + ": cannot resolve the current directory: " + std::strerror(fout));
            return std::nullopt;
        }
        int reden = 0;
        const lumaro::TSoort soort = lumaro::soortGenoemd(*map, reden);
        if (soort == lumaro::TSoort::vreemdeLink) {
            meld(gegeven + ": " + lumaro::vreemdeLinkMelding);
            return std::nullopt;
        }
        if (soort != lumaro::TSoort::niets && soort != lumaro::TSoort::map) {
            meld(gegeven + ": " + std::strerror(ENOTDIR));
            return std::nullopt;
        }
        keuzes.uitvoerMap = lumaro::vanPad(*map);
    }
    return keuzes;
}

// The inputs that the PATHs name, in the order of the input list.
struct TInvoer {
    TInputList lijst;
    // The directory PATH whose search found each input: with --output-dir the path below it
    // is kept. A file met twice keeps the first PATH that gave it.
    std::unordered_map<std::u16string, std::u16string> basis;
};

// Adds what one PATH names: the file itself, or what the search of the directory finds.
// What cannot be taken is reported and counts as failed.
void neemPad(
    const std::string &gegeven, std::u16string_view extensie, TWerkMap &werkMap, TInvoer &invoer)
{
    // An empty name names nothing, not the current folder.
    if (gegeven.empty()) {
        meld(": not found");
        telling.tel(lumaro::TUitkomst::mislukt);
        return;
    }
    int fout = 0;
    const std::optional<std::string> pad = werkMap.absoluut(gegeven, fout);
    if (!pad) {
        meld(gegeven + ": cannot resolve the current directory: " + std::strerror(fout));
        telling.tel(lumaro::TUitkomst::mislukt);
        return;
    }
    int reden = 0;
    const lumaro::TSoort soort = lumaro::soortGenoemd(*pad, reden);
    if (soort == lumaro::TSoort::vreemdeLink) {
        meld(gegeven + ": " + lumaro::vreemdeLinkMelding);
        telling.tel(lumaro::TUitkomst::mislukt);
    } else if (soort == lumaro::TSoort::niets) {
        meld(gegeven + ": "
            + (reden == ENOENT || reden == ENOTDIR ? "not found" : std::strerror(reden)));
        telling.tel(lumaro::TUitkomst::mislukt);
    } else if (soort == lumaro::TSoort::map) {
        const std::u16string map = lumaro::vanPad(*pad);
        TInputList gevonden;
        for (const TZoekFout &zoekFout : zoekBestanden(map, extensie, gevonden)) {
            meld(lumaro::padBytes(zoekFout.pad) + ": " + zoekFout.melding);
            telling.tel(lumaro::TUitkomst::mislukt);
        }
        for (const std::u16string &p : gevonden.paden())
            invoer.basis.emplace(p, map);
        invoer.lijst.add(gevonden.paden());
    } else if (soort == lumaro::TSoort::bestand) {
        const std::u16string p = lumaro::vanPad(*pad);
        invoer.basis.emplace(p, std::u16string());
        invoer.lijst.add(p);
    } else {
        // Reading a pipe or a device would wait or never end.
        meld(gegeven + ": not a regular file");
        telling.tel(lumaro::TUitkomst::mislukt);
    }
}

TInvoer verzamelInvoer(const TOpdracht &opdracht, TWerkMap &werkMap)
{
    const std::u16string_view extensie
        = opdracht.richting == TRichting::naarVTT ? u".srt" : u".vtt";
    TInvoer invoer;
    for (const std::string &gegeven : opdracht.paden)
        neemPad(gegeven, extensie, werkMap, invoer);
    return invoer;
}

// The batch as the workers run it: step r converts input r.
struct TPlan {
    std::vector<std::u16string> paden;
    std::vector<lumaro::TBatchStap> stappen;
    // The inputs' names as the progress line shows them.
    std::vector<std::string> namen;

    int aantal() const { return static_cast<int>(paden.size()); }
};

TPlan maakBatchPlan(const TInvoer &invoer, const lumaro::TBatchKeuzes &keuzes)
{
    const int n = invoer.lijst.count();
    TPlan plan;
    std::vector<std::u16string> zoekMappen;
    plan.paden.reserve(size_t(n));
    zoekMappen.reserve(size_t(n));
    for (int r = 0; r < n; ++r) {
        plan.paden.push_back(invoer.lijst[r]);
        zoekMappen.push_back(invoer.basis.at(invoer.lijst[r]));
    }
    // The plan leaves no two inputs of the batch that touch one file, so the workers take
    // the inputs in any order.
    plan.stappen = lumaro::maakPlan(plan.paden, keuzes, zoekMappen);
    plan.namen.resize(size_t(n));
    for (int r = 0; r < n; ++r)
        plan.namen[size_t(r)] = lumaro::toonbaar(lumaro::padBytes(plan.paden[size_t(r)]));
    return plan;
}

// Runs `werk` on `taken` threads and waits for them all. Two or more workers run with the
// stop signals blocked, so that the handler runs on this thread alone and can wait for a
// temporary file that a worker is creating. Where the system lets fewer threads start (a
// limit of processes, a container's pids.max), those that started do all the work, and this
// thread itself when none did; `minder` is then told how many run and why no more.
void draaiWerkers(int taken, const std::function<void()> &werk,
    const std::function<void(int, const std::string &)> &minder)
{
    // One job runs on this thread. A thread of its own would cost its start and a heap of
    // the allocator's, as much as converting a small file, which scripts do one process at a
    // time. A stop signal is then taken on the thread that writes, which the temporary files
    // allow for: a handler that interrupted the creation of one waits for it only briefly
    // (verwijderTijdelijkeBestanden).
    if (taken == 1) {
        werk();
        return;
    }
    lumaro::stelStopVerzoekenUit();
    std::vector<std::thread> werkers;
    std::string reden;
    try {
        werkers.reserve(size_t(taken));
        for (int t = 0; t < taken; ++t)
            werkers.emplace_back(werk);
    } catch (const std::system_error &fout) {
        reden = fout.code().message();
    } catch (const std::bad_alloc &) {
        reden = "out of memory";
    }
    lumaro::laatStopVerzoekenToe();
    if (int(werkers.size()) < taken)
        minder(std::max(int(werkers.size()), 1), reden);
    if (werkers.empty())
        werk();
    for (auto &w : werkers)
        w.join();
}

// Converts every input of the plan on `taken` workers, showing the progress, and reports
// and counts each outcome.
void voerPlanUit(
    const TPlan &plan, const lumaro::TBatchKeuzes &keuzes, int taken, TVoortgang &voortgang)
{
    const int n = plan.aantal();
    std::vector<std::optional<lumaro::TResultaat>> resultaten(static_cast<size_t>(n));
    int gemeld = 0;
    int klaar = 0;
    std::mutex slot;

    // Called when input r is done: its messages, and those of the inputs after it that are
    // done too, go out in list order, so that the output does not depend on the timing.
    auto klaarMet = [&](int r, lumaro::TResultaat resultaat) {
        const std::lock_guard<std::mutex> vergrendeld(slot);
        wachtBijStop();
        resultaten[size_t(r)] = std::move(resultaat);
        ++klaar;
        for (; gemeld < n && resultaten[size_t(gemeld)]; ++gemeld) {
            lumaro::TResultaat &u = *resultaten[size_t(gemeld)];
            if (!u.gelezenAls.empty()) {
                voortgang.wis();
                meld(lumaro::padBytes(plan.paden[size_t(gemeld)]) + ": read as " + u.gelezenAls);
            }
            if (u.coderingOnbekend)
                u.melding += " (the file is not UTF-8 and its encoding could not be told; name "
                             "it with --encoding)";
            for (const lumaro::TOpmerking &opmerking : u.opmerkingen) {
                voortgang.wis();
                meld(lumaro::padBytes(plan.paden[size_t(gemeld)]) + ":"
                    + std::to_string(opmerking.regel) + ": " + opmerking.tekst);
            }
            u.opmerkingen = {};
            if (!u.melding.empty()) {
                voortgang.wis();
                try {
                    const std::string regel
                        = u.regel != 0 ? ":" + std::to_string(u.regel) + ": " : std::string(": ");
                    meld(lumaro::padBytes(plan.paden[size_t(gemeld)]) + regel + u.melding);
                } catch (const std::bad_alloc &) {
                    // The message itself no longer fits: the file is still named, and counted.
                    const std::string &naam = plan.namen[size_t(gemeld)];
                    std::fwrite(naam.data(), 1, naam.size(), stderr);
                    std::fputs(": out of memory\n", stderr);
                }
            }
            telling.tel(u.uitkomst);
            u.melding = std::string();
        }
    };
    auto begin = [&](int r) {
        const std::lock_guard<std::mutex> vergrendeld(slot);
        wachtBijStop();
        voortgang.toon(klaar, n, plan.namen[size_t(r)]);
    };
    auto minder = [&](int aantal, const std::string &reden) {
        const std::lock_guard<std::mutex> vergrendeld(slot);
        voortgang.wis();
        meld(std::string(programmaNaam) + ": " + std::to_string(aantal)
            + (aantal == 1 ? " job runs" : " jobs run") + ", not " + std::to_string(taken)
            + ": the system lets no more threads start (" + reden + ")");
    };

    std::atomic<int> volgende { 0 };
    draaiWerkers(
        taken,
        [&] {
            // Each worker has its own cue list: tidying keeps its state per list and per
            // thread. Memory that runs out costs only the file it ran out for, wherever in
            // the file's turn that happens.
            std::optional<lumaro::TleesSRTs> deSRTs;
            for (int r = volgende++; r < n; r = volgende++) {
                lumaro::TResultaat resultaat;
                try {
                    begin(r);
                    if (!deSRTs)
                        deSRTs.emplace();
                    resultaat = lumaro::voerStapUit(*deSRTs, plan.stappen[size_t(r)], keuzes);
                } catch (const std::bad_alloc &) {
                    deSRTs.reset();
                    resultaat = { lumaro::TUitkomst::mislukt, "out of memory" };
                }
                klaarMet(r, std::move(resultaat));
            }
        },
        minder);
}

// Prints the summary unless quiet, and gives the exit status of the batch.
int sluitAf(bool stil)
{
    int status = telling.mislukt() > 0 ? 1 : 0;
    if (!stil) {
        char buffer[160];
        const size_t lengte = telling.samenvatting(buffer);
        errno = 0;
        const bool goed
            = std::fwrite(buffer, 1, lengte, stdout) == lengte && std::fflush(stdout) == 0;
        if (!goed) {
            meld(std::string(programmaNaam)
                + ": cannot write the summary: " + std::strerror(errno ? errno : EIO));
            status = 1;
        }
    }
    return status;
}

int voerUit(const TOpdracht &opdracht)
{
    TWerkMap werkMap;
    const std::optional<lumaro::TBatchKeuzes> keuzes = batchKeuzes(opdracht, werkMap);
    if (!keuzes)
        return 1;
    const TPlan plan = maakBatchPlan(verzamelInvoer(opdracht, werkMap), *keuzes);

    TVoortgang voortgang(!opdracht.stil);
    const int taken
        = std::min(plan.aantal(), opdracht.taken > 0 ? opdracht.taken : lumaro::standaardTaken());
    voerPlanUit(plan, *keuzes, taken, voortgang);

    // Everything is done: a stop signal from here on would only print the summary twice.
    lumaro::stelStopVerzoekenUit();
    voortgang.wis();

    return sluitAf(opdracht.stil);
}

} // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t **breed)
#else
int main(int argc, char **argv)
#endif
{
#ifdef _WIN32
    // The arguments come as UTF-16 and are taken as the core's UTF-8; messages go out as
    // UTF-8 to a console set to it.
    ::SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> woorden;
    for (int i = 0; i < argc; ++i)
        woorden.push_back(
            lumaro::padBytes(std::u16string(breed[i], breed[i] + std::wcslen(breed[i]))));
    std::vector<char *> wijzers;
    for (std::string &woord : woorden)
        wijzers.push_back(woord.data());
    wijzers.push_back(nullptr);
    char **argv = wijzers.data();
#endif
    openStandaardKanalen();
    lumaro::vangStopVerzoeken(bijStop);
    TOpdracht opdracht;
    try {
        if (!leesArgumenten(argc, argv, opdracht))
            return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const TGebruiksFout &fout) {
        meld(std::string(programmaNaam) + ": " + fout.melding);
        std::fprintf(stderr, "Try '%s --help' for more information.\n", programmaNaam);
        return 2;
    }
    stilGezet = opdracht.stil;
    try {
        return voerUit(opdracht);
    } catch (const std::bad_alloc &) {
        meld(std::string(programmaNaam) + ": out of memory");
        return 1;
    } catch (const std::exception &e) {
        // Only the search itself gets here; the files each catch their own.
        meld(std::string(programmaNaam) + ": " + e.what());
        return 1;
    }
}
