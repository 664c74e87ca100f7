// Times the real window, offscreen, through its dialogs interface:
//   window_bench fill DIR    a directory search and grid fill, with and without processing
//                            the pending messages after each row
//   window_bench batch DIR   Convert of every SubRip file under DIR (after the fill)
// Prints one line per measurement: "<name> <seconds>".
#include "dialogs.h"
#include "mainLumaro.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>

namespace {

// Answers every directory chooser with one folder; processing messages is real or skipped.
class TMeetDialogs : public TDialogs {
public:
    QString map;
    bool berichtenVerwerken = true;

    std::optional<QStringList> kiesBestanden(int, const QString &) override { return std::nullopt; }
    QString kiesMap(const QString &, const QString &) override { return map; }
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
    void verwerkBerichten() override
    {
        if (berichtenVerwerken)
            QCoreApplication::processEvents();
    }
};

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

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3 || (std::strcmp(argv[1], "fill") != 0 && std::strcmp(argv[1], "batch") != 0)) {
        std::fprintf(stderr, "usage: window_bench fill|batch DIR\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString map = QString::fromLocal8Bit(argv[2]);

    if (std::strcmp(argv[1], "fill") == 0) {
        int rijen = 0;
        // The first fill warms the file system's caches for both measured ones.
        vul(map, true, rijen);
        for (int ronde = 0; ronde < 3; ++ronde) {
            const double met = vul(map, true, rijen);
            const double zonder = vul(map, false, rijen);
            std::printf("fill_rows %d\nfill_with_messages %.4f\nfill_without_messages %.4f\n",
                        rijen, met, zonder);
        }
        return 0;
    }

    TMeetDialogs dialogs;
    dialogs.map = map;
    TformLumaro venster(dialogs);
    venster.show();
    QCoreApplication::processEvents();
    venster.miSRTdir->trigger();
    const double tijd = meet([&] {
        venster.miConvert->trigger();
        while (venster.isBatchBezig())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    });
    std::printf("batch_files %d\nbatch %.4f\n", venster.deLeesFiles.count(), tijd);
    return 0;
}
