// The window driven through its menu with scripted dialogs: start state, choosing files and
// directories, batches with their statuses, the preview, the column widths and the guard
// that keeps a running fill or batch from being disturbed.
#include "mainLumaro.h"
#include "scriptedDialogs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

const QByteArray goedeSRT = "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello there\r\n\r\n"
                            "2\r\n00:00:03,000 --> 00:00:04,000\r\nCaf\xC3\xA9 au lait\r\n";
const QByteArray goedeVTT = "WEBVTT\n\n00:00:01.000 --> 00:00:02.500\nHello there\n\n"
                            "00:00:03.000 --> 00:00:04.000\nCaf\xC3\xA9 au lait\n";
const QByteArray fouteSRT = "1\r\n00:00:xx,000 --> 00:00:02,500\r\nBroken\r\n";

QByteArray lees(const QString &pad)
{
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

} // namespace

class TestMainLumaro : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void fileSelection_data();
    void fileSelection();
    void directorySearch_data();
    void directorySearch();
    void directoryEdgeCases();
    void directorySearchListsWhatItCannotTake();
    void batch_data();
    void batch();
    void failingFileStopsBatch();
    void missingLinkedAndSkippedInputs();
    void clearThenConvert();
    void preview();
    void previewEncodings_data();
    void previewEncodings();
    void columnWidths_data();
    void columnWidths();
    void busyGuardDuringBatch();
    void busyGuardDuringFill();
    void closeWhileBusyStopsAfterCurrentFile();
    void exitDestroysCueList();
    void errorMessageFullStop_data();
    void errorMessageFullStop();

private:
    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<TScriptedDialogs> dialogs;
    std::unique_ptr<TformLumaro> window;

    QString pad(const QString &relatief) const { return tmp->filePath(relatief); }
    void schrijf(const QString &relatief, const QByteArray &inhoud) const;
    void maakMap(const QString &relatief) const { QVERIFY(QDir(tmp->path()).mkpath(relatief)); }
    QAction *actie(const char *naam) const;
    void kies(const char *naam) const;
    QString cel(int rij, int kolom) const;
    QStringList kolom(int kolomNr) const;
};

void TestMainLumaro::init()
{
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp->isValid());
    dialogs = std::make_unique<TScriptedDialogs>();
    window = std::make_unique<TformLumaro>(*dialogs);
}

void TestMainLumaro::cleanup()
{
    if (dialogs)
        QCOMPARE(dialogs->fouten, QStringList());
    window.reset();
    dialogs.reset();
    tmp.reset();
}

void TestMainLumaro::schrijf(const QString &relatief, const QByteArray &inhoud) const
{
    QFile f(pad(relatief));
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(relatief));
    f.write(inhoud);
}

QAction *TestMainLumaro::actie(const char *naam) const
{
    auto *a = window->findChild<QAction *>(QLatin1String(naam));
    if (!a)
        qFatal("no action %s", naam);
    return a;
}

// Chooses a menu command as the user would: a disabled command does nothing.
void TestMainLumaro::kies(const char *naam) const
{
    actie(naam)->trigger();
}

QString TestMainLumaro::cel(int rij, int kolomNr) const
{
    const QTableWidgetItem *item = window->sgFiles->item(rij, kolomNr);
    return item ? item->text() : QString();
}

QStringList TestMainLumaro::kolom(int kolomNr) const
{
    QStringList uit;
    for (int r = 0; r < window->sgFiles->rowCount(); ++r)
        uit << cel(r, kolomNr);
    return uit;
}

void TestMainLumaro::startState()
{
    TformLumaro &w = *window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Lumaro"));
    QCOMPARE(w.size(), QSize(1155, 568));
    QCOMPARE(w.laTitel->text(), QStringLiteral("Lumaro V1.1"));
    QCOMPARE(w.laTitel->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0x8B));
    QCOMPARE(w.Rectangle1->palette().color(QPalette::Window), QColor(0xFF, 0xD7, 0x00));
    QCOMPARE(w.edLeesDir->text(), QStringLiteral("Lees Directory"));
    for (const QLabel *regel : { w.laFooter1, w.laFooter2, w.laFooter3 })
        QCOMPARE(regel->text(), QString());

    QCOMPARE(w.sgFiles->rowCount(), 100);
    QCOMPARE(w.sgFiles->columnCount(), 4);
    const QStringList koppen { "#", "Status", "Input-file(s) ()", "Output-file(s) ()" };
    const QList<int> breedtes { 33, 47, 455, 383 };
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(w.sgFiles->horizontalHeaderItem(k)->text(), koppen[k]);
        QCOMPARE(w.sgFiles->columnWidth(k), breedtes[k]);
    }
    QVERIFY(w.sgFiles->editTriggers() != QAbstractItemView::NoEditTriggers);

    const QList<std::pair<const char *, QString>> menu { { "miExit", "Exit" },
        { "miClear", "Clear" }, { "miSRTfiles", "SRT (files)" }, { "miSRTdir", "SRT (dir)" },
        { "miVTTfiles", "VTT (files)" }, { "miVTTdir", "VTT (dir)" }, { "miConvert", "Convert" } };
    for (const auto &[naam, tekst] : menu) {
        QCOMPARE(actie(naam)->text(), tekst);
        QVERIFY(actie(naam)->isEnabled());
    }
    QCOMPARE(w.miOpen->title(), QStringLiteral("Open"));
    for (const char *naam : { "miExit", "miClear", "miConvert" })
        QVERIFY(!actie(naam)->icon().isNull());
    QVERIFY(!w.miOpen->icon().isNull());
    QVERIFY(actie("miSRTfiles")->icon().isNull());

    QCOMPARE(w.tcData->currentWidget(), w.tiConvert);
    QCOMPARE(w.tcData->tabText(0), QStringLiteral("Convert"));
    QCOMPARE(w.tcData->tabText(1), QStringLiteral("View"));
    QCOMPARE(w.pbVoortgang->minimum(), 0);
    QCOMPARE(w.pbVoortgang->maximum(), 100);
    QCOMPARE(w.pbVoortgang->value(), 0);

    QVERIFY(w.teDoen.isEmpty() && w.leesDir.isEmpty() && w.fn.isEmpty() && w.eenTitel.isEmpty());
    QVERIFY(w.deLeesFiles.isEmpty());
    QVERIFY(w.deSRTs);
    QVERIFY(!w.isBezig());

    // A click on one of the empty rows shows nothing.
    emit w.sgFiles->cellClicked(0, 2);
    QCOMPARE(w.tcData->currentWidget(), w.tiConvert);
}

void TestMainLumaro::fileSelection_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("uitExt");
    QTest::addColumn<QByteArray>("bestandenActie");
    QTest::addColumn<QByteArray>("mapActie");
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("richting");
    QTest::addColumn<QString>("gevonden");

    QTest::newRow("SRT") << ".srt"
                         << ".vtt" << QByteArray("miSRTfiles") << QByteArray("miSRTdir") << 1
                         << "Open SRT-Files"
                         << "srt"
                         << "0 SRT file(s) gevonden!";
    QTest::newRow("VTT") << ".vtt"
                         << ".srt" << QByteArray("miVTTfiles") << QByteArray("miVTTdir") << 2
                         << "Open VTT-Files"
                         << "vtt"
                         << "0 VTT file(s)";
}

void TestMainLumaro::fileSelection()
{
    QFETCH(QString, ext);
    QFETCH(QString, uitExt);
    QFETCH(QByteArray, bestandenActie);
    QFETCH(QByteArray, mapActie);
    QFETCH(int, filterIndex);
    QFETCH(QString, titel);
    QFETCH(QString, richting);
    QFETCH(QString, gevonden);
    TformLumaro &w = *window;

    // An empty tree disables Convert; a file selection enables it again.
    maakMap("leeg");
    dialogs->mappen.push_back(pad("leeg"));
    kies(mapActie.constData());
    QCOMPARE(w.sgFiles->rowCount(), 0);
    QCOMPARE(w.laFooter2->text(), gevonden);
    QVERIFY(!w.miConvert->isEnabled());

    maakMap("films");
    const QStringList gekozen { pad("films/b" + ext), pad("films/A" + ext), pad("films/notes"),
        pad("films/a.b" + ext) };
    dialogs->bestanden.push_back(gekozen);
    kies(bestandenActie.constData());

    QCOMPARE(dialogs->bestandVragen.size(), 1);
    QCOMPARE(dialogs->bestandVragen[0].filterIndex, filterIndex);
    QCOMPARE(dialogs->bestandVragen[0].titel, titel);
    QCOMPARE(w.teDoen, richting);
    const QStringList gesorteerd { pad("films/a.b" + ext), pad("films/A" + ext),
        pad("films/b" + ext), pad("films/notes") };
    QCOMPARE(w.deLeesFiles.paden(), gesorteerd);
    QCOMPARE(kolom(TformLumaro::scCaption), QStringList({ "1", "2", "3", "4" }));
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "", "", "", "" }));
    QCOMPARE(
        kolom(TformLumaro::scInput), QStringList({ "a.b" + ext, "A" + ext, "b" + ext, "notes" }));
    QCOMPARE(kolom(TformLumaro::scOutput),
        QStringList({ "a.b" + uitExt, "A" + uitExt, "b" + uitExt, "notes" + uitExt }));
    QCOMPARE(w.leesDir, pad("films") + "/");
    QCOMPARE(w.edLeesDir->text(), w.leesDir);
    QVERIFY(w.miConvert->isEnabled());
    QCOMPARE(w.pbVoortgang->minimum(), 0);
    QCOMPARE(w.pbVoortgang->maximum(), 3);
    QCOMPARE(w.pbVoortgang->value(), 0);
    // The status lines keep what the directory command left there; no message round was needed.
    QCOMPARE(w.laFooter2->text(), gevonden);
    QCOMPARE(dialogs->berichtenRondes, 0);

    // A cancelled dialog changes nothing.
    dialogs->bestanden.push_back(std::nullopt);
    kies(bestandenActie.constData());
    QCOMPARE(w.deLeesFiles.count(), 4);
    QCOMPARE(w.sgFiles->rowCount(), 4);
    QCOMPARE(w.teDoen, richting);
    QCOMPARE(w.leesDir, pad("films") + "/");
}

void TestMainLumaro::directorySearch_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QByteArray>("mapActie");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("eenTitel");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("tijdensVullen");
    QTest::addColumn<QString>("gevonden");
    QTest::addColumn<QString>("richting");

    QTest::newRow("SRT") << ".srt" << QByteArray("miSRTdir")
                         << "Select your basis SRT-reading directory "
                         << "Lees SRT-files"
                         << "SRT -> VTT"
                         << "3 SRT-Files found"
                         << "3 SRT file(s) gevonden!"
                         << "srt";
    QTest::newRow("VTT") << ".vtt" << QByteArray("miVTTdir")
                         << "Select your basis VTT-reading directory "
                         << "Lees VTT-files"
                         << "VTT -> SRT"
                         << "3 VTT-Files found"
                         << "3 VTT file(s)"
                         << "vtt";
}

void TestMainLumaro::directorySearch()
{
    QFETCH(QString, ext);
    QFETCH(QByteArray, mapActie);
    QFETCH(QString, caption);
    QFETCH(QString, eenTitel);
    QFETCH(QString, titel);
    QFETCH(QString, tijdensVullen);
    QFETCH(QString, gevonden);
    QFETCH(QString, richting);
    TformLumaro &w = *window;

    maakMap("basis/sub");
    maakMap("basis/y" + ext);
    maakMap("basis/.verborgen");
    maakMap("elders");
    schrijf("basis/x" + ext, "");
    schrijf("basis/.h" + ext, "");
    schrijf("basis/notes.txt", "");
    schrijf("basis/sub/s" + ext, "");
    schrijf("basis/.verborgen/v" + ext, "");
    schrijf("elders/l" + ext, "");
    QVERIFY(QFile::link(pad("elders"), pad("basis/link")));

    QStringList tijdens;
    dialogs->bijBerichten = [&](int) { tijdens << w.laFooter1->text(); };
    dialogs->mappen.push_back(pad("basis"));
    kies(mapActie.constData());

    QCOMPARE(dialogs->mapVragen.size(), 1);
    QCOMPARE(dialogs->mapVragen[0].titel, caption);
    QCOMPARE(dialogs->mapVragen[0].startMap, QString());
    QCOMPARE(w.teDoen, richting);
    QCOMPARE(w.eenTitel, eenTitel);
    const QStringList gevondenPaden = w.deLeesFiles.paden();
    QCOMPARE(QSet<QString>(gevondenPaden.begin(), gevondenPaden.end()),
        QSet<QString>({ pad("basis/x" + ext), pad("basis/.h" + ext), pad("basis/sub/s" + ext) }));
    QCOMPARE(w.sgFiles->rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        QCOMPARE(cel(r, TformLumaro::scInput), QFileInfo(gevondenPaden[r]).fileName());
    // Messages were processed after each row, while the count showed in the first line.
    QCOMPARE(tijdens, QStringList({ tijdensVullen, tijdensVullen, tijdensVullen }));

    QCOMPARE(w.laTitel->text(), titel);
    QCOMPARE(w.laFooter1->text(), QString());
    QCOMPARE(w.laFooter2->text(), gevonden);
    QCOMPARE(w.laFooter3->text(), eenTitel);
    QCOMPARE(w.edLeesDir->text(), pad("basis") + "/");
    QVERIFY(w.miConvert->isEnabled());
    QCOMPARE(w.pbVoortgang->maximum(), 2);
    QCOMPARE(w.pbVoortgang->value(), 0);

    // A cancelled chooser starts where the last one left leesDir, then empties it; the list,
    // the grid, the direction and the edit box stay.
    const QString vorigeMap = w.leesDir;
    dialogs->mappen.push_back(QString());
    kies(mapActie.constData());
    QCOMPARE(dialogs->mapVragen[1].startMap, vorigeMap);
    QCOMPARE(w.leesDir, QString());
    QCOMPARE(w.deLeesFiles.paden(), gevondenPaden);
    QCOMPARE(w.sgFiles->rowCount(), 3);
    QCOMPARE(w.teDoen, richting);
    QCOMPARE(w.edLeesDir->text(), pad("basis") + "/");
    QCOMPARE(w.laFooter2->text(), gevonden);
    QVERIFY(w.miConvert->isEnabled());
}

void TestMainLumaro::directoryEdgeCases()
{
    TformLumaro &w = *window;

    // At start a cancelled chooser enables Convert: the grid still has its empty rows.
    w.miConvert->setEnabled(false);
    dialogs->mappen.push_back(QString());
    kies("miSRTdir");
    QVERIFY(w.miConvert->isEnabled());
    QCOMPARE(w.teDoen, QString());
    QCOMPARE(w.laFooter2->text(), QStringLiteral("0 SRT file(s) gevonden!"));
    QCOMPARE(w.laFooter3->text(), QStringLiteral("Lees SRT-files"));

    // A tree without SubRip files: empty grid, title set, Convert disabled.
    maakMap("leeg/a");
    schrijf("leeg/a/x.vtt", "");
    dialogs->mappen.push_back(pad("leeg"));
    kies("miSRTdir");
    QCOMPARE(w.sgFiles->rowCount(), 0);
    QCOMPARE(w.laTitel->text(), QStringLiteral("SRT -> VTT"));
    QCOMPARE(w.laFooter2->text(), QStringLiteral("0 SRT file(s) gevonden!"));
    QVERIFY(!w.miConvert->isEnabled());
    QCOMPARE(w.leesDir, pad("leeg") + "/");

    // WebVTT files only in sub-directories: the next chooser opens where the first one lies.
    maakMap("vtt/a");
    maakMap("vtt/b");
    schrijf("vtt/a/1.vtt", "");
    schrijf("vtt/b/2.vtt", "");
    dialogs->mappen.push_back(pad("vtt"));
    kies("miVTTdir");
    QCOMPARE(w.leesDir, pad("vtt/a") + "/");
    QCOMPARE(w.edLeesDir->text(), pad("vtt") + "/");
    dialogs->mappen.push_back(QString());
    kies("miVTTdir");
    QCOMPARE(dialogs->mapVragen.last().startMap, pad("vtt/a") + "/");

    // A WebVTT tree without WebVTT files keeps the chosen directory.
    maakMap("srt");
    schrijf("srt/x.srt", "");
    dialogs->mappen.push_back(pad("srt"));
    kies("miVTTdir");
    QCOMPARE(w.leesDir, pad("srt") + "/");
    QCOMPARE(w.laFooter2->text(), QStringLiteral("0 VTT file(s)"));
}

// A pipe and a dangling link with the extension are no files to convert; the window names
// them in one message after the search (a control character in a name shown escaped) and
// lists the rest.
void TestMainLumaro::directorySearchListsWhatItCannotTake()
{
    TformLumaro &w = *window;
    maakMap("basis");
    schrijf("basis/x.srt", goedeSRT);
    QVERIFY(QFile::link(pad("nergens.srt"), pad("basis/dood.srt")));
    QCOMPARE(mkfifo(QFile::encodeName(pad("basis/pijp\x1b.srt")).constData(), 0600), 0);

    dialogs->mappen.push_back(pad("basis"));
    kies("miSRTdir");

    QCOMPARE(w.deLeesFiles.paden(), QStringList({ pad("basis/x.srt") }));
    QCOMPARE(dialogs->fouten,
        QStringList({ "The search could not take these entries:\n" + pad("basis/dood.srt")
            + ": cannot follow the link: No such file or directory\n" + pad("basis/pijp\\e.srt")
            + ": not a regular file" }));
    dialogs->fouten.clear();
}

void TestMainLumaro::batch_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("uitExt");
    QTest::addColumn<QByteArray>("invoer");
    QTest::addColumn<QByteArray>("bestandenActie");
    QTest::addColumn<QString>("telling");
    QTest::addColumn<QByteArray>("tijdregel");

    QTest::newRow("SRT to VTT") << ".srt"
                                << ".vtt" << goedeSRT << QByteArray("miSRTfiles")
                                << "3 files from SRT to VTT"
                                << QByteArray("00:00:01.000 --> 00:00:02.500");
    QTest::newRow("VTT to SRT") << ".vtt"
                                << ".srt" << goedeVTT << QByteArray("miVTTfiles")
                                << "3 files from VTT to SRT"
                                << QByteArray("00:00:01,000 --> 00:00:02,500");
}

void TestMainLumaro::batch()
{
    QFETCH(QString, ext);
    QFETCH(QString, uitExt);
    QFETCH(QByteArray, invoer);
    QFETCH(QByteArray, bestandenActie);
    QFETCH(QString, telling);
    QFETCH(QByteArray, tijdregel);
    TformLumaro &w = *window;

    const QStringList namen { "een", "twee", "drie.deel" };
    QStringList invoerPaden;
    for (const QString &naam : namen) {
        schrijf(naam + ext, invoer);
        invoerPaden << pad(naam + ext);
    }
    schrijf("twee" + uitExt, "stale output");
    dialogs->bestanden.push_back(invoerPaden);
    kies(bestandenActie.constData());
    // Sorted: drie.deel, een, twee.
    const QString laatsteIn = pad("twee" + ext);
    const QString laatsteUit = pad("twee" + uitExt);

    QStringList statusTijdens;
    dialogs->bijBerichten = [&](int) { statusTijdens << kolom(TformLumaro::scStatus).join('|'); };
    kies("miConvert");

    QCOMPARE(statusTijdens, QStringList({ "Ok||", "Ok|Ok|", "Ok|Ok|Ok" }));
    QCOMPARE(w.laFooter1->text(), telling);
    QCOMPARE(w.laFooter2->text(), laatsteIn);
    QCOMPARE(w.laFooter3->text(), laatsteUit);
    QCOMPARE(w.fn, laatsteIn);
    QCOMPARE(w.pbVoortgang->value(), 2);
    QCOMPARE(w.pbVoortgang->maximum(), 2);
    for (const QString &naam : namen) {
        const QByteArray uit = lees(pad(naam + uitExt));
        QVERIFY2(uit.startsWith("\xEF\xBB\xBF"), qPrintable(naam));
        QVERIFY2(uit.contains(tijdregel), uit.constData());
        QVERIFY(uit.contains("Caf\xC3\xA9 au lait"));
        QCOMPARE(lees(pad(naam + ext)), invoer);
    }
    QVERIFY(!w.isBezig());
    QVERIFY(w.miConvert->isEnabled());
    QCOMPARE(w.teDoen, ext.mid(1));

    // The same list converts again, replacing the earlier outputs.
    QFile::remove(pad("een" + uitExt));
    kies("miConvert");
    QVERIFY(QFile::exists(pad("een" + uitExt)));
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Ok", "Ok", "Ok" }));
}

void TestMainLumaro::failingFileStopsBatch()
{
    TformLumaro &w = *window;
    for (const char *naam : { "a.srt", "b.srt", "c.srt" })
        schrijf(naam, goedeSRT);
    dialogs->bestanden.push_back(QStringList { pad("a.srt"), pad("b.srt"), pad("c.srt") });
    kies("miSRTfiles");
    kies("miConvert");
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Ok", "Ok", "Ok" }));

    schrijf("b.srt", fouteSRT);
    QFile::remove(pad("b.vtt"));
    QFile::remove(pad("c.vtt"));
    kies("miConvert");

    QCOMPARE(dialogs->fouten, QStringList({ "'xx' is not a valid integer value." }));
    dialogs->fouten.clear();
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Ok", "Error", "Ok" }));
    QVERIFY(QFile::exists(pad("a.vtt")));
    QVERIFY(!QFile::exists(pad("b.vtt")));
    QVERIFY(!QFile::exists(pad("c.vtt")));
    QCOMPARE(w.laFooter2->text(), pad("a.srt"));
    QCOMPARE(w.laFooter3->text(), pad("a.vtt"));
    QCOMPARE(w.pbVoortgang->value(), 0);
    QCOMPARE(dialogs->berichtenRondes, 4);
    // The window goes on: its commands are back and it is still shown as before.
    QVERIFY(!w.isBezig());
    QVERIFY(w.miConvert->isEnabled() && w.miClear->isEnabled() && w.miExit->isEnabled());
}

void TestMainLumaro::missingLinkedAndSkippedInputs()
{
    TformLumaro &w = *window;
    schrijf("a.srt", goedeSRT);
    schrijf("c.vtt", goedeVTT);
    schrijf("d.srt", goedeSRT);
    schrijf("e.srt", goedeSRT);
    schrijf("gone.srt", goedeSRT);
    // e.vtt is e.srt under another name: writing it would change the input.
    QVERIFY(QFile::link(pad("e.srt"), pad("e.vtt")));
    dialogs->bestanden.push_back(
        QStringList { pad("a.srt"), pad("c.vtt"), pad("d.srt"), pad("e.srt"), pad("gone.srt") });
    kies("miSRTfiles");
    QCOMPARE(cel(1, TformLumaro::scOutput), QStringLiteral("c.vtt"));
    QVERIFY(QFile::remove(pad("gone.srt")));

    kies("miConvert");

    QCOMPARE(kolom(TformLumaro::scStatus),
        QStringList({ "Ok", "Skipped", "Ok", "Skipped", "Not found" }));
    QCOMPARE(lees(pad("c.vtt")), goedeVTT);
    QCOMPARE(lees(pad("e.srt")), goedeSRT);
    QVERIFY(!QFile::exists(pad("gone.vtt")));
    QCOMPARE(w.laFooter2->text(), pad("gone.srt"));
    QCOMPARE(w.laFooter3->text(), pad("d.vtt"));
    QCOMPARE(w.pbVoortgang->value(), 4);
}

void TestMainLumaro::clearThenConvert()
{
    TformLumaro &w = *window;
    schrijf("a.srt", goedeSRT);
    schrijf("b.srt", goedeSRT);
    dialogs->bestanden.push_back(QStringList { pad("a.srt"), pad("b.srt") });
    kies("miSRTfiles");
    w.laFooter1->setText("one");
    w.laFooter2->setText("two");
    w.laFooter3->setText("three");

    kies("miClear");
    QCOMPARE(w.sgFiles->rowCount(), 0);
    QVERIFY(w.deLeesFiles.isEmpty());
    QCOMPARE(w.teDoen, QString());
    QVERIFY(w.miConvert->isEnabled());
    QCOMPARE(w.laFooter3->text(), QStringLiteral("three"));
    QCOMPARE(w.leesDir, tmp->path() + "/");
    QCOMPARE(w.pbVoortgang->maximum(), 1);

    kies("miConvert");
    QCOMPARE(dialogs->informaties, QStringList({ "teDoen heeft geen goede waarde! " }));
    for (const QLabel *regel : { w.laFooter1, w.laFooter2, w.laFooter3 })
        QCOMPARE(regel->text(), QString());
    QVERIFY(!QFile::exists(pad("a.vtt")));
    QVERIFY(!QFile::exists(pad("b.vtt")));
}

void TestMainLumaro::preview()
{
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    schrijf("film.srt", goedeSRT);
    schrijf("later.srt", goedeSRT);
    dialogs->bestanden.push_back(QStringList { pad("film.srt"), pad("later.srt") });
    kies("miSRTfiles");

    // No output yet: a click shows nothing.
    emit w.sgFiles->cellClicked(0, 0);
    QCOMPARE(w.tcData->currentWidget(), w.tiConvert);

    kies("miConvert");
    QFile::remove(pad("later.vtt"));
    emit w.sgFiles->cellClicked(1, 1);
    QCOMPARE(w.tcData->currentWidget(), w.tiConvert);

    // A real click on the "#" cell of the converted row.
    const QRect vak = w.sgFiles->visualItemRect(w.sgFiles->item(0, TformLumaro::scCaption));
    QTest::mouseClick(w.sgFiles->viewport(), Qt::LeftButton, {}, vak.center());
    QCOMPARE(w.tcData->currentWidget(), w.tiView);
    QCOMPARE(w.meVan->toPlainText(), QString::fromUtf8(goedeSRT).replace("\r\n", "\n").chopped(1));
    const QString uit = w.meNaar->toPlainText();
    QVERIFY2(uit.startsWith("WEBVTT"), qPrintable(uit));
    QVERIFY(uit.contains(QString::fromUtf8("Caf\xC3\xA9 au lait")));
    QVERIFY(!uit.contains('\r'));

    // A name edited in the grid is the one shown; a missing one shows nothing.
    w.tcData->setCurrentWidget(w.tiConvert);
    w.sgFiles->item(0, TformLumaro::scInput)->setText("elsewhere.srt");
    emit w.sgFiles->cellClicked(0, 2);
    QCOMPARE(w.tcData->currentWidget(), w.tiConvert);
}

void TestMainLumaro::previewEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("tekst");

    const QString cafe = QString::fromUtf8("caf\xC3\xA9\nb");
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF"
                                                   "caf\xC3\xA9\r\nb\r\n")
                                     << cafe;
    QTest::newRow("UTF-8 without mark") << QByteArray("caf\xC3\xA9\nb\n") << cafe;
    QTest::newRow("8-bit") << QByteArray("caf\xE9\rb") << cafe;
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE"
                                             "c\0a\0f\0\xE9\0\n\0b\0",
        14) << cafe;
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF"
                                             "\0c\0a\0f\0\xE9\0\n\0b",
        14) << cafe;
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("blank last line kept") << QByteArray("a\n\n") << QStringLiteral("a\n");
}

void TestMainLumaro::previewEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, tekst);
    schrijf("voorbeeld.txt", bytes);
    QCOMPARE(leesVoorbeeld(pad("voorbeeld.txt")), tekst);
}

void TestMainLumaro::columnWidths_data()
{
    QTest::addColumn<int>("breedte");
    QTest::addColumn<int>("kolomBreedte");
    QTest::newRow("1155") << 1155 << 525;
    QTest::newRow("1130 halfway down to even") << 1130 << 512;
    QTest::newRow("1132 halfway up to even") << 1132 << 514;
}

void TestMainLumaro::columnWidths()
{
    QFETCH(int, breedte);
    QFETCH(int, kolomBreedte);
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.sgFiles->resize(breedte, w.sgFiles->height());
    QCOMPARE(w.sgFiles->columnWidth(TformLumaro::scInput), kolomBreedte);
    QCOMPARE(w.sgFiles->columnWidth(TformLumaro::scOutput), kolomBreedte);
    QCOMPARE(w.sgFiles->columnWidth(TformLumaro::scCaption), 33);
    QCOMPARE(w.sgFiles->columnWidth(TformLumaro::scStatus), 47);
}

void TestMainLumaro::busyGuardDuringBatch()
{
    TformLumaro &w = *window;
    for (const char *naam : { "a.srt", "b.srt", "c.srt" })
        schrijf(naam, goedeSRT);
    const QStringList lijst { pad("a.srt"), pad("b.srt"), pad("c.srt") };
    dialogs->bestanden.push_back(lijst);
    kies("miSRTfiles");

    const QList<const char *> commandos { "miExit", "miClear", "miSRTfiles", "miSRTdir",
        "miVTTfiles", "miVTTdir", "miConvert" };
    QList<bool> aanTijdens;
    dialogs->bijBerichten = [&](int ronde) {
        if (ronde != 1)
            return;
        for (const char *naam : commandos)
            aanTijdens << actie(naam)->isEnabled();
        for (const char *naam : commandos)
            kies(naam);
    };
    kies("miConvert");

    QCOMPARE(aanTijdens, QList<bool>(commandos.size(), false));
    QCOMPARE(dialogs->bestandVragen.size(), 1);
    QCOMPARE(dialogs->mapVragen.size(), 0);
    QCOMPARE(dialogs->berichtenRondes, 3);
    QCOMPARE(w.deLeesFiles.paden(), lijst);
    QCOMPARE(w.teDoen, QStringLiteral("srt"));
    QVERIFY(w.deSRTs);
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Ok", "Ok", "Ok" }));
    for (const char *naam : commandos)
        QVERIFY2(actie(naam)->isEnabled(), naam);
}

void TestMainLumaro::busyGuardDuringFill()
{
    TformLumaro &w = *window;
    maakMap("leeg");
    maakMap("vol");
    for (const char *naam : { "vol/a.srt", "vol/b.srt", "vol/c.srt" })
        schrijf(naam, "");
    dialogs->mappen.push_back(pad("leeg"));
    kies("miSRTdir");
    QVERIFY(!w.miConvert->isEnabled());

    QList<bool> aanTijdens;
    dialogs->bijBerichten = [&](int ronde) {
        aanTijdens << (w.miClear->isEnabled() || w.miVTTfiles->isEnabled()
            || w.miConvert->isEnabled());
        if (ronde == 2)
            kies("miClear");
    };
    dialogs->mappen.push_back(pad("vol"));
    kies("miSRTdir");

    QCOMPARE(aanTijdens, QList<bool>({ false, false, false }));
    QCOMPARE(kolom(TformLumaro::scInput), QStringList({ "a.srt", "b.srt", "c.srt" }));
    QCOMPARE(w.teDoen, QStringLiteral("srt"));
    QVERIFY(w.miConvert->isEnabled());
    QVERIFY(w.miClear->isEnabled());
}

void TestMainLumaro::closeWhileBusyStopsAfterCurrentFile()
{
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const char *naam : { "a.srt", "b.srt", "c.srt" })
        schrijf(naam, goedeSRT);
    dialogs->bestanden.push_back(QStringList { pad("a.srt"), pad("b.srt"), pad("c.srt") });
    kies("miSRTfiles");

    dialogs->bijBerichten = [&](int ronde) {
        if (ronde == 2)
            w.close();
        QVERIFY(w.isVisible());
    };
    kies("miConvert");

    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Ok", "Ok", "" }));
    QVERIFY(QFile::exists(pad("b.vtt")));
    QVERIFY(!QFile::exists(pad("c.vtt")));
    QTRY_VERIFY(!w.isVisible());
}

void TestMainLumaro::exitDestroysCueList()
{
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    kies("miExit");
    QVERIFY(!w.deSRTs);
    QVERIFY(!w.isVisible());
}

void TestMainLumaro::errorMessageFullStop_data()
{
    QTest::addColumn<QString>("melding");
    QTest::addColumn<QString>("getoond");
    QTest::newRow("plain") << "Bad value"
                           << "Bad value.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("lower code: space") << "Trailing "
                                       << "Trailing ";
    QTest::newRow("lower code: !") << "Stop!"
                                   << "Stop!";
    QTest::newRow("lower code: -") << "a -"
                                   << "a -";
    QTest::newRow("higher code: /") << "/tmp/"
                                    << "/tmp/.";
    QTest::newRow("non-ASCII") << QString::fromUtf8("caf\xC3\xA9")
                               << QString::fromUtf8("caf\xC3\xA9.");
}

void TestMainLumaro::errorMessageFullStop()
{
    QFETCH(QString, melding);
    QFETCH(QString, getoond);
    QCOMPARE(metPunt(melding), getoond);
}

QTEST_MAIN(TestMainLumaro)
#include "mainLumaro_test.moc"
