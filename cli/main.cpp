// lumaro-convert: the window's batch conversion for scripts and machines without a display.
// It selects its inputs with the window's directory search and input list and converts each
// file with the same calls of the subtitle core as the window's Convert.

#include "uInputList.h"
#include "uBatch.h"
#include "uPaden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <utility>

#include <sys/ioctl.h>

#ifdef LUMARO_MIMALLOC
#include <mimalloc.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const programmaNaam = "lumaro-convert";

enum class TRichting { naarVTT, naarSRT };

struct TOpdracht {
    bool richtingGekozen = false;
    TRichting richting = TRichting::naarVTT;
    bool stil = false;
    int taken = 0; // 0: one for each core
    QStringList paden;
};

const char *const gebruikTekst =
    "Usage: lumaro-convert --to vtt|srt [--quiet] [--jobs N] [--] PATH...\n"
    "       lumaro-convert --help | --version\n"
    "\n"
    "Converts SubRip (.srt) subtitle files to WebVTT (.vtt) or WebVTT files to SubRip,\n"
    "tidying their cues on the way. Each output is written beside its input with the\n"
    "extension changed; an existing file of that name is replaced. No input is changed: an\n"
    "input whose output would be the input itself is skipped.\n"
    "\n"
    "A PATH that names a file is converted whatever its extension. A PATH that names a\n"
    "directory is searched with all its sub-directories for *.srt files (--to vtt) or *.vtt\n"
    "files (--to srt), letter case ignored. Hidden files are included; hidden directories\n"
    "and directories reached through a symbolic link are passed over. All inputs are\n"
    "converted in one order, that of the user's locale with letter case ignored, each once.\n"
    "\n"
    "Options:\n"
    "  --to vtt    convert SubRip to WebVTT\n"
    "  --to srt    convert WebVTT to SubRip\n"
    "  --quiet     print neither progress nor the summary; errors are still printed\n"
    "  --jobs N    convert N files at once (default: one for each processor core);\n"
    "              messages still come in the order of the inputs\n"
    "  --help      print this help and exit\n"
    "  --version   print the version and exit\n"
    "  --          end of the options: every argument after it is a PATH\n"
    "\n"
    "Exit status: 0 when every input was converted or skipped, 1 when any input was\n"
    "missing or failed, 2 for a usage error.\n";

void schrijf(std::FILE *uit, const QString &tekst)
{
    const QByteArray bytes = tekst.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), uit);
}

// Thrown by the argument parsing; main turns it into exit status 2.
struct TGebruiksFout {
    QString melding;
};

// "--naam" alone or "--naam=waarde".
bool isOptie(const QString &arg, const char *naam)
{
    return arg == QLatin1String(naam) || arg.startsWith(QLatin1String(naam) + QLatin1Char('='));
}

// The value of an option, from behind its "=" or from the next argument.
QString optieWaarde(const QString &arg, const char *naam, const char *soort, int argc, char **argv,
                    int &i)
{
    if (arg != QLatin1String(naam))
        return arg.mid(qsizetype(std::strlen(naam)) + 1);
    if (i + 1 >= argc)
        throw TGebruiksFout{QStringLiteral("option '%1' needs %2").arg(QLatin1String(naam), QLatin1String(soort))};
    return QFile::decodeName(argv[++i]);
}

// Returns false when --help or --version has been answered and nothing is left to do.
bool leesArgumenten(int argc, char **argv, TOpdracht &opdracht)
{
    bool optiesVoorbij = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QFile::decodeName(argv[i]);
        // A lone "-" is an ordinary name: this program reads no standard input.
        if (optiesVoorbij || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            opdracht.paden.append(arg);
        } else if (arg == QLatin1String("--")) {
            optiesVoorbij = true;
        } else if (arg == QLatin1String("--help")) {
            std::fputs(gebruikTekst, stdout);
            return false;
        } else if (arg == QLatin1String("--version")) {
            std::printf("%s %s\n", programmaNaam, LUMARO_VERSION);
            return false;
        } else if (arg == QLatin1String("--quiet")) {
            opdracht.stil = true;
        } else if (isOptie(arg, "--jobs")) {
            const QString waarde = optieWaarde(arg, "--jobs", "a number", argc, argv, i);
            bool goed = false;
            const int taken = waarde.toInt(&goed);
            if (!goed || taken < 1 || taken > 1024)
                throw TGebruiksFout{
                    QStringLiteral("invalid value '%1' for '--jobs': use a number from 1 to 1024")
                        .arg(waarde)};
            opdracht.taken = taken;
        } else if (isOptie(arg, "--to")) {
            const QString waarde = optieWaarde(arg, "--to", "a value: vtt or srt", argc, argv, i);
            TRichting richting;
            if (waarde == QLatin1String("vtt"))
                richting = TRichting::naarVTT;
            else if (waarde == QLatin1String("srt"))
                richting = TRichting::naarSRT;
            else
                throw TGebruiksFout{
                    QStringLiteral("invalid value '%1' for '--to': use vtt or srt").arg(waarde)};
            if (opdracht.richtingGekozen && opdracht.richting != richting)
                throw TGebruiksFout{
                    QStringLiteral("'--to vtt' and '--to srt' cannot both be given")};
            opdracht.richting = richting;
            opdracht.richtingGekozen = true;
        } else {
            throw TGebruiksFout{QStringLiteral("unknown option '%1'").arg(arg)};
        }
    }
    if (!opdracht.richtingGekozen)
        throw TGebruiksFout{QStringLiteral("the option '--to vtt' or '--to srt' is required")};
    if (opdracht.paden.isEmpty())
        throw TGebruiksFout{QStringLiteral("no PATH given")};
    return true;
}

// The absolute form of a path, so that one file given in two ways is listed once. Only "."
// and doubled delimiters go: dropping "x/.." would be wrong when x is a symbolic link.
QString volledig(const QString &pad)
{
    const QString absoluut = QFileInfo(pad).absoluteFilePath();
    QStringList delen;
    for (const QString &deel : absoluut.split(QLatin1Char('/')))
        if (!deel.isEmpty() && deel != QLatin1String("."))
            delen.append(deel);
    return QLatin1Char('/') + delen.join(QLatin1Char('/'));
}

lumaro::TDoel doelVan(TRichting richting)
{
    return richting == TRichting::naarVTT ? lumaro::TDoel::vtt : lumaro::TDoel::srt;
}

// What became of one input, and the message it leaves (empty when it was converted).
struct TUitslag {
    enum Soort { geconverteerd, overgeslagen, mislukt };
    Soort soort = geconverteerd;
    QString melding;
};

TUitslag verwerk(lumaro::TleesSRTs &deSRTs, const lumaro::TBatchStap &stap,
                 const lumaro::TBatchKeuzes &keuzes)
{
    const lumaro::TResultaat resultaat = lumaro::voerStapUit(deSRTs, stap, keuzes);
    const QString melding = QString::fromStdString(resultaat.melding);
    switch (resultaat.uitkomst) {
    case lumaro::TUitkomst::geconverteerd:
    case lumaro::TUitkomst::geenCues:
        return {};
    case lumaro::TUitkomst::overgeslagen:
        return {TUitslag::overgeslagen, melding};
    case lumaro::TUitkomst::nietGevonden:
    case lumaro::TUitkomst::mislukt:
        break;
    }
    return {TUitslag::mislukt, melding};
}

int standaardTaken()
{
    const unsigned kernen = std::thread::hardware_concurrency();
    return kernen > 0 ? static_cast<int>(kernen) : 1;
}

// The one line on a terminal that shows how far the batch has come.
class TVoortgang {
public:
    explicit TVoortgang(bool aan)
        : actief(aan && isatty(STDERR_FILENO))
    {
    }

    void toon(int klaar, int totaal, const QString &pad)
    {
        if (!actief)
            return;
        const QString begin = QStringLiteral("%1/%2 ").arg(klaar).arg(totaal);
        QString naam = pad;
        // A line longer than the terminal wraps, and the carriage return would then only
        // go back to the start of its last part.
        const qsizetype ruimte = breedte() - 1 - begin.size();
        if (ruimte > 1 && naam.size() > ruimte)
            naam = QChar(0x2026) + naam.right(ruimte - 1);
        schrijf(stderr, QStringLiteral("\r\x1b[K") + begin + naam);
        std::fflush(stderr);
        getoond = true;
    }

    void wis()
    {
        if (getoond) {
            std::fputs("\r\x1b[K", stderr);
            std::fflush(stderr);
            getoond = false;
        }
    }

private:
    static int breedte()
    {
        winsize w{};
        if (ioctl(STDERR_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0)
            return w.ws_col;
        return 80;
    }

    bool actief;
    bool getoond = false;
};

struct TTelling {
    int geconverteerd = 0;
    int mislukt = 0;
    int overgeslagen = 0;
};

int voerUit(const TOpdracht &opdracht)
{
    TTelling telling;
    TVoortgang voortgang(!opdracht.stil);
    const QString extensie = opdracht.richting == TRichting::naarVTT ? QStringLiteral(".srt")
                                                                     : QStringLiteral(".vtt");

    TInputList deLeesFiles;
    for (const QString &pad : opdracht.paden) {
        const QFileInfo info(pad);
        if (info.isDir()) {
            zoekBestanden(volledig(pad), extensie, deLeesFiles);
        } else if (info.isFile()) {
            deLeesFiles.add(volledig(pad));
        } else if (info.exists()) {
            // Reading a pipe or a device would wait or never end.
            schrijf(stderr, pad + QStringLiteral(": not a regular file\n"));
            ++telling.mislukt;
        } else {
            schrijf(stderr, pad + QStringLiteral(": not found\n"));
            ++telling.mislukt;
        }
    }

    const int n = deLeesFiles.count();
    std::vector<TUitslag> uitslagen(static_cast<size_t>(n));
    std::vector<char> gereed(static_cast<size_t>(n), 0);
    int gemeld = 0;
    int klaar = 0;
    std::mutex slot;

    // Called when input r is done: its messages, and those of the inputs after it that are
    // done too, go out in list order, so that the output does not depend on the timing.
    auto meld = [&](int r, TUitslag uitslag) {
        const std::lock_guard<std::mutex> vergrendeld(slot);
        uitslagen[size_t(r)] = std::move(uitslag);
        gereed[size_t(r)] = 1;
        ++klaar;
        for (; gemeld < n && gereed[size_t(gemeld)]; ++gemeld) {
            TUitslag &u = uitslagen[size_t(gemeld)];
            if (!u.melding.isEmpty()) {
                voortgang.wis();
                schrijf(stderr, deLeesFiles[gemeld] + QStringLiteral(": ") + u.melding
                                    + QLatin1Char('\n'));
            }
            switch (u.soort) {
            case TUitslag::geconverteerd:
                ++telling.geconverteerd;
                break;
            case TUitslag::overgeslagen:
                ++telling.overgeslagen;
                break;
            case TUitslag::mislukt:
                ++telling.mislukt;
                break;
            }
            u.melding.clear();
        }
    };
    auto begin = [&](int r) {
        const std::lock_guard<std::mutex> vergrendeld(slot);
        voortgang.toon(klaar, n, deLeesFiles[r]);
    };

    const lumaro::TBatchKeuzes keuzes{doelVan(opdracht.richting)};
    std::vector<std::u16string> paden;
    paden.reserve(size_t(n));
    for (int r = 0; r < n; ++r)
        paden.push_back(deLeesFiles[r].toStdU16String());
    const std::vector<lumaro::TBatchStap> plan = lumaro::maakPlan(paden, keuzes);

    // Inputs that share an output path stay in one chain, converted in list order by one
    // worker, so that the last of them wins as it would one by one.
    std::vector<std::vector<int>> ketens;
    {
        std::map<std::u16string, size_t> ketenVan;
        for (int r = 0; r < n; ++r) {
            const auto [plaats, nieuw] = ketenVan.emplace(plan[size_t(r)].uitvoer, ketens.size());
            if (nieuw)
                ketens.emplace_back();
            ketens[plaats->second].push_back(r);
        }
    }

    std::atomic<size_t> volgende{0};
    auto werk = [&] {
        // Each worker has its own cue list: tidying keeps its state per list and per thread.
        lumaro::TleesSRTs deSRTs;
        for (size_t k = volgende++; k < ketens.size(); k = volgende++)
            for (const int r : ketens[k]) {
                begin(r);
                meld(r, verwerk(deSRTs, plan[size_t(r)], keuzes));
            }
    };
    const int taken = static_cast<int>(std::min<size_t>(
        ketens.size(), size_t(opdracht.taken > 0 ? opdracht.taken : standaardTaken())));
    if (taken <= 1) {
        werk();
    } else {
        std::vector<std::thread> werkers;
        werkers.reserve(size_t(taken));
        for (int t = 0; t < taken; ++t)
            werkers.emplace_back(werk);
        for (auto &w : werkers)
            w.join();
    }
    voortgang.wis();

    if (!opdracht.stil)
        std::printf("%d converted, %d failed, %d skipped\n", telling.geconverteerd, telling.mislukt,
                    telling.overgeslagen);
    return telling.mislukt > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
#ifdef LUMARO_MIMALLOC
    // Huge pages, where the system has them, for the memory mimalloc takes from here on.
    mi_option_set_enabled(mi_option_large_os_pages, true);
#endif
    TOpdracht opdracht;
    try {
        if (!leesArgumenten(argc, argv, opdracht))
            return 0;
    } catch (const TGebruiksFout &fout) {
        schrijf(stderr, QStringLiteral("%1: %2\n").arg(QLatin1String(programmaNaam), fout.melding));
        std::fprintf(stderr, "Try '%s --help' for more information.\n", programmaNaam);
        return 2;
    }
    try {
        return voerUit(opdracht);
    } catch (const std::exception &e) {
        // Only the search itself gets here (memory, say); the files each catch their own.
        std::fprintf(stderr, "%s: %s\n", programmaNaam, e.what());
        return 1;
    }
}
