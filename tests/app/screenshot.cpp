// Shows the window after a sample batch and saves a picture of it: lumaro_screenshot OUT.png
// Under a real X server (xvfb-run) the picture is taken from the screen, offscreen from the
// window's own drawing. The dialogs are scripted, so nothing waits for a user.
#include "mainLumaro.h"
#include "scriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

void wacht(int ms)
{
    QElapsedTimer klok;
    klok.start();
    while (klok.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool schrijfVoorbeeld(const QString &pad, int nummer)
{
    QFile f(pad);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QTextStream uit(&f);
    const char *regels[] = { "[door creaks] Who's there?", "It's only me.",
        "I brought the reels you asked for, all twelve of them, in the old tin boxes.",
        "Put them on the table." };
    for (int i = 0; i < 4; ++i) {
        const int begin = 1000 + nummer * 100 + i * 2500;
        const auto tijd = [](int ms) {
            return QStringLiteral("%1:%2:%3,%4")
                .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
                .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
                .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
                .arg(ms % 1000, 3, 10, QLatin1Char('0'));
        };
        uit << i + 1 << "\n"
            << tijd(begin) << " --> " << tijd(begin + 2000) << "\n"
            << regels[i] << "\n\n";
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumaro_screenshot OUT.png\n");
        return 2;
    }
    const QString doel = QString::fromLocal8Bit(argv[1]);

    QTemporaryDir tmp;
    const QString basis = tmp.filePath(QStringLiteral("Films"));
    const QStringList namen { "Lecture part 2.srt", "Beach day.srt", "harbour at night.srt",
        "Interview.srt", "Lecture part 1.srt", "Lecture part 3.srt", "Trailer.en.srt" };
    QDir().mkpath(basis);
    QStringList paden;
    for (const QString &naam : namen) {
        paden << basis + QLatin1Char('/') + naam;
        if (!schrijfVoorbeeld(paden.last(), static_cast<int>(paden.size()))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(paden.last()));
            return 1;
        }
    }

    TScriptedDialogs dialogs;
    dialogs.bijBerichten = [](int) { QApplication::processEvents(); };
    TformLumaro venster(dialogs);
    venster.show();
    wacht(300);

    dialogs.bestanden.push_back(paden);
    venster.miSRTfiles->trigger();
    venster.miConvert->trigger();
    if (!dialogs.fouten.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(dialogs.fouten.join(QLatin1Char('\n'))));
        return 1;
    }
    wacht(500);

    QPixmap beeld;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        beeld = venster.screen()->grabWindow(
            0, venster.x(), venster.y(), venster.width(), venster.height());
    if (beeld.isNull())
        beeld = venster.grab();
    if (!beeld.save(doel)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(doel));
        return 1;
    }
    std::printf("%s (%s)\n", qPrintable(doel), qPrintable(QGuiApplication::platformName()));
    return 0;
}
