// Times the real window, offscreen, through its dialogs interface:
//   window_bench fill DIR       a directory search and grid fill, with and without processing
//                               the pending messages after each row
//   window_bench batch DIR      Convert of every SubRip file under DIR (after the fill)
//   window_bench stall DIR      the same batch, measuring the longest time the event loop
//                               could not run a zero-timer
//   window_bench large FILE     the conversion and then the preview of one large file, with
//                               the longest stall of the event loop during each
//   window_bench idle SECONDS   the longest stall of an idle window: the share of the
//                               machine's other work in the figures above
// Prints one line per measurement: "<name> <value>".
#include "dialogs.h"
#include "mainLumaro.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Answers every directory chooser with one folder and every file dialog with one list;
// processing messages is real or skipped. A failure is skipped and reported.
class TMeetDialogs : public TDialogs {
public:
    QString map;
    QStringList bestanden;
    bool berichtenVerwerken = true;

    std::optional<QStringList> kiesBestanden(int, const QString &, const QString &) override
    {
        return bestanden;
    }
    QString kiesMap(const QString &, const QString &) override { return map; }
    std::optional<TRichtingKeuze> vraagRichting(const QString &) override
    {
        return TRichtingKeuze::srtNaarVtt;
    }
    void toonOver(const QString &, const QString &) override { }
    void toonInformatie(const QString &tekst) override
    {
        std::fprintf(stderr, "information: %s\n", qPrintable(tekst));
    }
    void toonFout(const QString &tekst) override
    {
        std::fprintf(stderr, "error: %s\n", qPrintable(tekst));
    }
    TFoutKeuze vraagFout(const QString &bestand, const QString &melding) override
    {
        std::fprintf(stderr, "error: %s: %s\n", qPrintable(bestand), qPrintable(melding));
        return TFoutKeuze::overslaan;
    }
    void toonOverzicht(const QString &kop, const QList<TOverzichtRegel> &) override
    {
        std::fprintf(stderr, "summary: %s\n", qPrintable(kop));
    }
    void openMap(const QString &) override { }
    void verwerkBerichten() override
    {
        if (berichtenVerwerken)
            QCoreApplication::processEvents();
    }
};

// The longest gap between two runs of a zero-timer: how long the window could not have
// answered the user. The timer keeps the event loop busy, so it is not used while timing.
class TStilstand {
public:
    TStilstand()
    {
        QObject::connect(&klok, &QTimer::timeout, [this] {
            const qint64 nu = sinds.nsecsElapsed();
            langste = qMax(langste, nu - vorige);
            vorige = nu;
        });
    }
    void begin()
    {
        langste = 0;
        sinds.start();
        vorige = 0;
        klok.start(0);
    }
    double eindeMs()
    {
        klok.stop();
        return static_cast<double>(langste) / 1e6;
    }

private:
    QTimer klok;
    QElapsedTimer sinds;
    qint64 vorige = 0;
    qint64 langste = 0;
};

// Runs `start` from inside an event loop and returns when `klaar` has been emitted: the
// seconds this took.
template <typename Signaal>
double wachtOp(TformLumaro &venster, Signaal klaar, const std::function<void()> &start)
{
    QEventLoop lus;
    QObject::connect(&venster, klaar, &lus, &QEventLoop::quit);
    QElapsedTimer klok;
    QTimer::singleShot(0, [&] {
        klok.start();
        start();
    });
    lus.exec();
    return static_cast<double>(klok.nsecsElapsed()) / 1e9;
}

double meet(const std::function<void()> &werk)
{
    QElapsedTimer klok;
    klok.start();
    werk();
    return static_cast<double>(klok.nsecsElapsed()) / 1e9;
}

double vul(const QString &map, bool berichten, int &rijen)
{
    TMeetDialogs dialogs;
    dialogs.map = map;
    dialogs.berichtenVerwerken = berichten;
    TformLumaro venster(dialogs);
    venster.show();
    QCoreApplication::processEvents();
    const double tijd = meet([&] { venster.miSRTdir->trigger(); });
    rijen = venster.deLeesFiles.count();
    return tijd;
}

// The memory the process holds now.
double nuMB()
{
    long paginas = 0;
    long resident = 0;
    if (std::FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &paginas, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// The processor time of the whole process so far, user and system, in seconds.
double cpuSeconden()
{
    rusage gebruik {};
    getrusage(RUSAGE_SELF, &gebruik);
    const auto sec = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return sec(gebruik.ru_utime) + sec(gebruik.ru_stime);
}

double piekMB()
{
    rusage gebruik {};
    getrusage(RUSAGE_SELF, &gebruik);
    return static_cast<double>(gebruik.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char *argv[])
{
    const char *modus = argc == 3 ? argv[1] : "";
    if (std::strcmp(modus, "fill") != 0 && std::strcmp(modus, "batch") != 0
        && std::strcmp(modus, "stall") != 0 && std::strcmp(modus, "large") != 0
        && std::strcmp(modus, "idle") != 0) {
        std::fprintf(stderr,
            "usage: window_bench fill|batch|stall DIR\n"
            "       window_bench large FILE\n"
            "       window_bench idle SECONDS\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window's settings go to a folder of their own: none are read from the user's, and
    // none are left there.
    QTemporaryDir instellingen;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, instellingen.path());
    const QString pad = QString::fromLocal8Bit(argv[2]);

    if (std::strcmp(modus, "fill") == 0) {
        int rijen = 0;
        // The first fill warms the file system's caches for both measured ones.
        vul(pad, true, rijen);
        for (int ronde = 0; ronde < 3; ++ronde) {
            const double met = vul(pad, true, rijen);
            const double zonder = vul(pad, false, rijen);
            std::printf("fill_rows %d\nfill_with_messages %.4f\nfill_without_messages %.4f\n",
                rijen, met, zonder);
        }
        return 0;
    }

    TMeetDialogs dialogs;
    dialogs.map = pad;
    dialogs.bestanden = QStringList { pad };
    TformLumaro venster(dialogs);
    venster.show();
    QCoreApplication::processEvents();
    TStilstand stilstand;

    if (std::strcmp(modus, "idle") == 0) {
        stilstand.begin();
        QEventLoop lus;
        QTimer::singleShot(int(pad.toDouble() * 1000), &lus, &QEventLoop::quit);
        lus.exec();
        std::printf("idle_stall_ms %.1f\n", stilstand.eindeMs());
        return 0;
    }

    if (std::strcmp(modus, "large") == 0) {
        venster.miSRTfiles->trigger();
        stilstand.begin();
        const double conversie
            = wachtOp(venster, &TformLumaro::batchKlaar, [&] { venster.miConvert->trigger(); });
        const double conversieStil = stilstand.eindeMs();
        const double voor = nuMB();
        stilstand.begin();
        const double voorbeeld = wachtOp(venster, &TformLumaro::voorbeeldGeladen,
            [&] { emit venster.sgFiles->cellClicked(0, TformLumaro::scInput); });
        const double voorbeeldStil = stilstand.eindeMs();
        std::printf("large_status %s\n", qPrintable(venster.laFooter1->text()));
        std::printf("large_convert %.4f\nlarge_convert_stall_ms %.1f\n", conversie, conversieStil);
        std::printf("large_preview %.4f\nlarge_preview_stall_ms %.1f\n", voorbeeld, voorbeeldStil);
        std::printf("large_preview_growth_mb %.1f\n", nuMB() - voor);
        std::printf("large_peak_mb %.1f\n", piekMB());
        return 0;
    }

    venster.miSRTdir->trigger();
    const bool meetStilstand = std::strcmp(modus, "stall") == 0;
    if (meetStilstand)
        stilstand.begin();
    const double cpuVoor = cpuSeconden();
    const double tijd
        = wachtOp(venster, &TformLumaro::batchKlaar, [&] { venster.miConvert->trigger(); });
    std::printf("batch_files %d\n", venster.deLeesFiles.count());
    if (meetStilstand)
        std::printf("batch_stall_ms %.1f\n", stilstand.eindeMs());
    else
        std::printf("batch %.4f\nbatch_cpu %.4f\n", tijd, cpuSeconden() - cpuVoor);
    return 0;
}
