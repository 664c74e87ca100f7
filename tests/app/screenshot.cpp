// Shows the window in one scene of a sample batch and saves a picture of it:
//   lumaro_screenshot [--style NAME] [--dark] [--lang nl|en] [--scene SCENE] OUT.png
// --dark draws the window in a dark palette, --lang in that language instead of the
// locale's. SCENE is one of
//   empty     the window before anything is listed
//   window    the window after the batch (the default)
//   hover     the same, the mouse resting on the menu item Convert
//   menu      the same, the menu Open opened and the mouse on one of its items
//   settings  the same with the menu Settings opened
//   question  the batch waiting on the question about a file that failed
//   summary   the summary at the end of the batch
//   preview   the View tab with a converted file and its output
//   about     the About box over the window
// Under a real X server (xvfb-run) the picture is taken from the screen, window manager
// and dialogs included; offscreen from the window's own drawing. The file dialogs are
// scripted; the question and the summary are the program's own, answered once the picture
// is taken.
#include "mainLumaro.h"
#include "qtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

void wacht(int ms)
{
    QElapsedTimer klok;
    klok.start();
    while (klok.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

QString tijd(int ms)
{
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// A film's subtitles; `kapot` spoils the time of the third cue.
bool schrijfVoorbeeld(const QString &pad, int nummer, bool kapot = false)
{
    QFile f(pad);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QTextStream uit(&f);
    const char *regels[] = { "[door creaks] Who's there?", "It's only me.",
        "I brought the reels you asked for, all twelve of them, in the old tin boxes.",
        "Put them on the table.", "Careful, the top one is still warm from the projector." };
    for (int i = 0; i < 5; ++i) {
        const int begin = 1000 + nummer * 100 + i * 2500;
        const QString start = kapot && i == 2 ? QStringLiteral("00:00:0:,500") : tijd(begin);
        uit << i + 1 << "\n"
            << start << " --> " << tijd(begin + 2000) << "\n"
            << regels[i] << "\n\n";
    }
    return true;
}

bool schrijf(const QString &pad, const QByteArray &inhoud)
{
    QFile f(pad);
    return f.open(QIODevice::WriteOnly) && f.write(inhoud) == inhoud.size();
}

// The program's own question and summary, each answered by `antwoord` a moment after it
// has opened; the file dialogs give the sample's files.
class TToonDialogs : public TQtDialogs {
public:
    QStringList bestanden;
    std::function<void(QWidget *)> bijVraag;
    std::function<void(QWidget *)> bijOverzicht;
    std::function<void(QWidget *)> bijOver;

    std::optional<QStringList> kiesBestanden(int, const QString &, const QString &) override
    {
        return bestanden;
    }

    TFoutKeuze vraagFout(const QString &bestand, const QString &melding) override
    {
        beantwoord(bijVraag);
        return TQtDialogs::vraagFout(bestand, melding);
    }

    void toonOverzicht(const QString &kop, const QList<TOverzichtRegel> &regels) override
    {
        beantwoord(bijOverzicht);
        TQtDialogs::toonOverzicht(kop, regels);
    }

    void toonOver(const QString &titel, const QString &tekst) override
    {
        beantwoord(bijOver);
        TQtDialogs::toonOver(titel, tekst);
    }

private:
    static void beantwoord(const std::function<void(QWidget *)> &antwoord)
    {
        QTimer::singleShot(700, [antwoord] {
            QWidget *dialoog = QApplication::activeModalWidget();
            if (antwoord)
                antwoord(dialoog);
            if (auto *box = qobject_cast<QMessageBox *>(dialoog)) {
                // "Skip all": the other failures go to the summary. The About box has one
                // button.
                for (QAbstractButton *knop : box->buttons())
                    if (knop->text() == QCoreApplication::translate("TQtDialogs", "Skip all"))
                        knop->click();
                if (box->buttons().size() == 1)
                    box->accept();
            } else if (auto *venster = qobject_cast<QDialog *>(dialoog)) {
                venster->accept();
            }
        });
    }
};

QPixmap neemBeeld(QWidget *venster)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // The frame and anything over the window, as a user sees it.
        const QRect vak = venster->frameGeometry().adjusted(-2, -2, 2, 2);
        const QPixmap beeld
            = venster->screen()->grabWindow(0, vak.x(), vak.y(), vak.width(), vak.height());
        if (!beeld.isNull())
            return beeld;
    }
    return venster->grab();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    // The window's settings go to a folder of their own: none are read from the user's, and
    // none are left there.
    QTemporaryDir instellingen;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, instellingen.path());
    QString stijl;
    QString taal;
    bool donker = false;
    QString scene = QStringLiteral("window");
    QString doel;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--style") && i + 1 < args.size())
            stijl = args[++i];
        else if (args[i] == QLatin1String("--scene") && i + 1 < args.size())
            scene = args[++i];
        else if (args[i] == QLatin1String("--lang") && i + 1 < args.size())
            taal = args[++i];
        else if (args[i] == QLatin1String("--dark"))
            donker = true;
        else
            doel = args[i];
    }
    const QStringList scenes { "empty", "window", "hover", "menu", "settings", "question",
        "summary", "preview", "about" };
    if (doel.isEmpty() || !scenes.contains(scene)) {
        std::fprintf(stderr,
            "usage: lumaro_screenshot [--style NAME] [--dark] [--lang nl|en] [--scene %s] "
            "OUT.png\n",
            qPrintable(scenes.join(QLatin1Char('|'))));
        return 2;
    }
    if (!stijl.isEmpty()) {
        if (QStyle *s = QStyleFactory::create(stijl)) {
            QApplication::setStyle(s);
        } else {
            std::fprintf(stderr, "no style %s\n", qPrintable(stijl));
            return 2;
        }
    }

    laadVertaling(taal.isEmpty() ? QLocale() : QLocale(taal));
    if (donker) {
        // As common dark schemes have it.
        QPalette palet;
        palet.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
        palet.setColor(QPalette::WindowText, Qt::white);
        palet.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
        palet.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
        palet.setColor(QPalette::Text, Qt::white);
        palet.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
        palet.setColor(QPalette::ButtonText, Qt::white);
        palet.setColor(QPalette::ToolTipBase, QColor(0x2A, 0x2A, 0x2A));
        palet.setColor(QPalette::ToolTipText, Qt::white);
        palet.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
        palet.setColor(QPalette::HighlightedText, Qt::white);
        palet.setColor(QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA0));
        palet.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        palet.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
        palet.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
        QApplication::setPalette(palet);
    }

    QTemporaryDir tmp;
    const QString basis = tmp.filePath(QStringLiteral("Films"));
    QDir().mkpath(basis);
    const auto pad = [&](const char *naam) { return basis + QLatin1Char('/') + naam; };
    QStringList paden;
    bool goed = true;
    int nummer = 0;
    for (const char *naam : { "Lecture part 2.srt", "Beach day.srt", "harbour at night.srt",
             "Lecture part 1.srt", "Lecture part 3.srt", "Trailer.en.srt", "Festival.srt" }) {
        paden << pad(naam);
        goed = goed && schrijfVoorbeeld(paden.last(), ++nummer);
    }
    // What a real folder holds as well: a file with a broken time, one that is no subtitle
    // file at all, a WebVTT file picked by mistake, and one deleted after it was listed.
    paden << pad("Interview.srt") << pad("Interview (notes).srt") << pad("Credits.vtt")
          << pad("Old cut.srt");
    goed = goed && schrijfVoorbeeld(pad("Interview.srt"), 8, true)
        && schrijf(pad("Interview (notes).srt"), "Ask about the harbour scenes.\n")
        && schrijf(pad("Credits.vtt"), "WEBVTT\n\n00:00:01.000 --> 00:00:03.000\nThe end\n")
        && schrijfVoorbeeld(pad("Old cut.srt"), 9);
    if (!goed) {
        std::fprintf(stderr, "cannot write the sample files in %s\n", qPrintable(basis));
        return 1;
    }

    TToonDialogs dialogs;
    dialogs.bestanden = paden;
    TformLumaro venster(dialogs);
    dialogs.zetOuder(&venster);
    venster.show();
    wacht(500);

    QPixmap beeld;
    const auto neem = [&](QWidget *) { beeld = neemBeeld(&venster); };
    if (scene == QLatin1String("question"))
        dialogs.bijVraag = neem;
    if (scene == QLatin1String("summary"))
        dialogs.bijOverzicht = neem;
    if (scene == QLatin1String("about"))
        dialogs.bijOver = neem;

    if (scene == QLatin1String("empty")) {
        beeld = neemBeeld(&venster);
        return beeld.save(doel) ? 0 : 1;
    }
    venster.miSRTfiles->trigger();
    QFile::remove(pad("Old cut.srt"));
    QEventLoop lus;
    QObject::connect(&venster, &TformLumaro::batchKlaar, &lus, &QEventLoop::quit);
    venster.miConvert->trigger();
    lus.exec();
    wacht(300);

    if (scene == QLatin1String("hover")) {
        const QRect vak = venster.mbFromTo->actionGeometry(venster.miConvert);
        QCursor::setPos(venster.mbFromTo->mapToGlobal(vak.center()));
        wacht(500);
    } else if (scene == QLatin1String("menu")) {
        const QRect vak = venster.mbFromTo->actionGeometry(venster.miOpen->menuAction());
        QCursor::setPos(venster.mbFromTo->mapToGlobal(vak.center()));
        wacht(300);
        venster.mbFromTo->setActiveAction(venster.miOpen->menuAction());
        wacht(500);
        const QRect item = venster.miOpen->actionGeometry(venster.miSRTdir);
        QCursor::setPos(venster.miOpen->mapToGlobal(item.center()));
        wacht(500);
    } else if (scene == QLatin1String("settings")) {
        venster.mbFromTo->setActiveAction(venster.miSettings->menuAction());
        wacht(500);
    } else if (scene == QLatin1String("about")) {
        venster.miAbout->trigger();
    } else if (scene == QLatin1String("preview")) {
        QEventLoop geladen;
        QObject::connect(&venster, &TformLumaro::voorbeeldGeladen, &geladen, &QEventLoop::quit);
        emit venster.sgFiles->cellClicked(0, TformLumaro::scInput);
        geladen.exec();
        wacht(300);
    }
    if (beeld.isNull())
        beeld = neemBeeld(&venster);
    if (!beeld.save(doel)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(doel));
        return 1;
    }
    std::printf("%s (%s, %s)\n", qPrintable(doel), qPrintable(QGuiApplication::platformName()),
        qPrintable(QApplication::style()->name()));
    return 0;
}
