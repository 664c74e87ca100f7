// The window driven through its menu with scripted dialogs: start state, choosing files and
// directories, dropping them, batches with their statuses, questions and summaries, stopping
// a batch, the preview, the grid's columns, the keyboard, the About box, the settings that
// survive a restart, and the guard that keeps a running fill or batch from being disturbed.
#include "batchWerk.h"
#include "mainLumaro.h"
#include "scriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <QWindow>

#include <memory>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The window's input list as Qt's strings, to compare with the paths that a test expects.
QStringList lijstVan(const TInputList &lijst)
{
    // The order of the list is kept, so a comparison with a QStringList checks the sorting as well
    // as the contents. Where the order is not the point, directorySearch() turns the result into a
    // QSet first.
    QStringList uit;
    for (const std::u16string &pad : lijst.paden())
        uit.append(QString::fromStdU16String(pad));
    return uit;
}

// Two cues with CR LF line ends. The second text holds a letter outside ASCII as its two UTF-8
// bytes, so that a test can see whether the encoding survived, and batch() looks for the first
// cue's times with a point in the output.
const QByteArray goedeSRT = "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello there\r\n\r\n"
                            "2\r\n00:00:03,000 --> 00:00:04,000\r\nCaf\xC3\xA9 au lait\r\n";
// The same two cues as goedeSRT, with LF line ends and a point before the milliseconds, so that
// batch() can ask the same of both directions.
const QByteArray goedeVTT = "WEBVTT\n\n00:00:01.000 --> 00:00:02.500\nHello there\n\n"
                            "00:00:03.000 --> 00:00:04.000\nCaf\xC3\xA9 au lait\n";
// Fails at "xx", where the seconds of the end time stand; the error message quotes exactly that
// text. The broken timing line is the second line of this file, which matters to the line number
// that errorBoxNamesTheLine() counts out.
const QByteArray fouteSRT = "1\r\n00:00:01,000 --> 00:00:xx,500\r\nBroken\r\n";
// No timing line at all. Such a file does not fail: it gives an empty output and the status "No
// cues", as fileWithoutCues() shows.
const QByteArray zonderCues = "just a line of text\r\nand no timing line\r\n";

// A SubRip file that takes a noticeable time to convert, so that a test can act while it is
// in progress.
QByteArray groteSRT(int cues)
{
    // The text "[noise]" gives the tidying of annotations something to remove from each cue, and
    // it stands in the input pane's lines that previewOfLargeFile() matches. A change of this text
    // has to be made there too.
    QByteArray uit;
    for (int i = 0; i < cues; ++i) {
        // The hour stays 00 and minutes and seconds have two digits each, so the times begin again
        // after 3600 cues, while the cue numbers run on. For i = 3724, s is 124 and the cue
        // numbered 3725 starts at 00:02:04,000.
        const int s = i % 3600;
        uit += QByteArray::number(i + 1)
            + "\r\n00:" + QByteArray::number(s / 60).rightJustified(2, '0') + ":"
            + QByteArray::number(s % 60).rightJustified(2, '0')
            + ",000 --> 00:" + QByteArray::number(s / 60).rightJustified(2, '0') + ":"
            + QByteArray::number(s % 60).rightJustified(2, '0')
            + ",500\r\nA line of some length, [noise] for the tidying\r\n\r\n";
    }
    return uit;
}

QByteArray lees(const QString &pad)
{
    // A file that cannot be opened gives the text "<missing>" instead of empty bytes, so a
    // comparison tells it from an empty file. linkAtOutputKeepsTarget() relies on this to see that
    // the target of a dangling link was not created.
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

} // namespace

// Each test drives a real TformLumaro whose dialogs are replaced by TScriptedDialogs: a test
// queues the answers first, chooses a command, and then reads the questions that were recorded.
// The test also reads and sets the window's own fields, so renaming one of those breaks the build
// here.
class TestMainLumaro : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and for a test with data
    // around each of its rows. A test may therefore leave files, settings and a changed window
    // behind, but not a changed style, palette or translation, which belong to the application.
    void init();
    void cleanup();

    // Qt Test runs the private slots from here on in the order of their declaration. A slot whose
    // name ends in _data is not a test: it fills the table from which the slot of the same name
    // without the ending takes its rows.
    void startState();
    void fileSelection_data();
    void fileSelection();
    void directorySearch_data();
    void directorySearch();
    void directoryEdgeCases();
    void directorySearchListsWhatItCannotTake();
    void batch_data();
    void batch();
    void oneFileBatchEndsFull();
    void failingFileAsks_data();
    void failingFileAsks();
    void errorBoxNamesTheLine();
    void questionHoldsBackNewFiles();
    void fileWithoutCues();
    void badCuesLeftOutWhenChosen();
    void statusOfOutcomes_data();
    void statusOfOutcomes();
    void messageTexts_data();
    void messageTexts();
    void progressText_data();
    void progressText();
    void missingLinkedAndSkippedInputs();
    void linkAtOutputKeepsTarget_data();
    void linkAtOutputKeepsTarget();
    void outputLinkedToOtherInput();
    void clearThenConvert();
    void stopEndsBatchAfterFilesInProgress_data();
    void stopEndsBatchAfterFilesInProgress();
    void workersThatCannotStart();
    void memoryThatRunsOutCostsOnlyItsFile();
    void preview();
    void previewOnlyOfRowsConvertedHere();
    void previewOfLargeFile();
    void previewPanesScrollTogether();
    void previewEncodings_data();
    void previewEncodings();
    void previewCutsWholeLines_data();
    void previewCutsWholeLines();
    void columnWidths_data();
    void columnWidths();
    void columnsFitTheirContents();
    void gridIsNotEditedAndTabLeavesIt();
    void highlightedMenuItemReadable_data();
    void highlightedMenuItemReadable();
    void busyGuardDuringBatch();
    void busyGuardDuringFill();
    void closeWhileBusyStopsAfterCurrentFile();
    void exitDestroysCueList();
    void errorMessageFullStop_data();
    void errorMessageFullStop();
    void namesShownWithoutControlCharacters_data();
    void namesShownWithoutControlCharacters();
    void keyboardShortcuts_data();
    void keyboardShortcuts();
    void altLetterMenus();
    void shortcutsShownOnTheBar();
    void aboutBox();
    void drop_data();
    void drop();
    void dropAnywhereButNotWhileBusy();
    void settingsSurviveRestart();
    void settingsMenu();
    void outputFolder();
    void outputChoicesInTheBatch();
    void inputsInOtherEncodings();
    void encodingSettingSurvivesRestart();
    void tidyingChoices();
    void batchClearsStatusesAndStopSaysWhatWasLeft();
    void timeLeftLeavesOutTheQuestion();
    void emptyGridSaysHowToBegin();
    void selectedRowsRemoveOpenCopy();
    void enterOpensPreviewAndKeysScrollBothPanes();
    void statusAndIconContrast_data();
    void statusAndIconContrast();
    void dutchAndEnglish();

private:
    // The folder in which a test makes its inputs and finds its outputs; pad() turns a relative
    // name into a path in it. It is removed with everything in it when this pointer is reset.
    std::unique_ptr<QTemporaryDir> tmp;
    /// Where the window's settings live in this test: none are read from the user's, and
    /// every test starts without any.
    std::unique_ptr<QTemporaryDir> instellingen;
    // Declared before the window, so that it is destroyed after it: the window is built on a
    // reference to these dialogs and asks them for each file, folder and decision.
    std::unique_ptr<TScriptedDialogs> dialogs;
    std::unique_ptr<TformLumaro> window;

    // Only joins the names; the file or folder need not exist. Tests use it for outputs that must
    // be absent as well.
    QString pad(const QString &relatief) const { return tmp->filePath(relatief); }
    // A QVERIFY that fails in this helper, in maakMap() or in converteer() leaves only the helper:
    // the test is counted as failed, yet its function runs on with the next line.
    void schrijf(const QString &relatief, const QByteArray &inhoud) const;
    void maakMap(const QString &relatief) const { QVERIFY(QDir(tmp->path()).mkpath(relatief)); }
    QAction *actie(const char *naam) const;
    void kies(const char *naam) const;
    /// Chooses Convert and waits until the batch has ended.
    void converteer() const;
    /// Lists the files (relative names) with the SubRip file command.
    void kiesSRTs(const QStringList &namen) const;
    // Gives an empty string both for an empty cell and for a cell without an item, so "" in an
    // expected column means that nothing is shown there.
    QString cel(int rij, int kolom) const;
    QStringList kolom(int kolomNr) const;
    /// Drops the urls on the shown window at the middle of `doel`, through the window's own
    /// delivery of drag events, as a file manager would; returns whether the drop was taken.
    /// The window opens what was dropped once the drop has returned: this waits for that.
    bool laatVallen(QWidget *doel, const QList<QUrl> &urls) const;
};

// Builds the surroundings from the outside in: the folders, the place of the settings, the dialogs
// and last the window, which needs all of them.
void TestMainLumaro::init()
{
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp->isValid());
    instellingen = std::make_unique<QTemporaryDir>();
    QVERIFY(instellingen->isValid());
    // Has to come before the window is made, because the window takes its size and choices from
    // the settings as it is constructed, and setPath() does not change QSettings objects that
    // exist already.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, instellingen->path());
    dialogs = std::make_unique<TScriptedDialogs>();
    window = std::make_unique<TformLumaro>(*dialogs);
}

void TestMainLumaro::cleanup()
{
    // An error that the window reported through the dialogs fails the test, even if the test never
    // looked for one. A test that expects such a report compares it and then clears the list, as
    // directorySearchListsWhatItCannotTake() does. The check is passed over when init() stopped
    // before the dialogs were made.
    if (dialogs)
        QCOMPARE(dialogs->fouten, QStringList());
    // The window goes first, since it was built on the dialogs and works with files in both
    // folders.
    window.reset();
    dialogs.reset();
    tmp.reset();
    instellingen.reset();
}

void TestMainLumaro::schrijf(const QString &relatief, const QByteArray &inhoud) const
{
    // Replaces a file that exists, which tests use to turn a good input into a broken one between
    // two batches. The file is closed as f goes out of scope, so its bytes are on their way to
    // disk before a conversion reads it.
    QFile f(pad(relatief));
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(relatief));
    f.write(inhoud);
}

QAction *TestMainLumaro::actie(const char *naam) const
{
    // Searches by object name through all levels below the window, so it finds commands in
    // submenus as well. An unknown name ends the whole test program through qFatal(), because the
    // callers use the pointer without a check.
    auto *a = window->findChild<QAction *>(QLatin1String(naam));
    if (!a)
        qFatal("no action %s", naam);
    return a;
}

// Chooses a menu command as the user would: a disabled command does nothing.
void TestMainLumaro::kies(const char *naam) const
{
    // The command runs before trigger() returns, including the dialogs it opens. Scripted answers
    // must therefore be queued before this call; what a batch or a preview does afterwards still
    // needs the event loop.
    actie(naam)->trigger();
}

void TestMainLumaro::converteer() const
{
    // Convert returns while the batch still runs. The macro then keeps the event loop going until
    // it has ended, for a minute at most, and it is inside that loop that rows are shown,
    // questions are asked and the handlers of the tests are called. If Convert is disabled no
    // batch is busy, and this returns at once.
    kies("miConvert");
    QTRY_VERIFY_WITH_TIMEOUT(!window->isBatchBezig(), 60000);
}

void TestMainLumaro::kiesSRTs(const QStringList &namen) const
{
    // The names go to the dialog as they are, whatever their extension and whether or not they
    // exist. missingLinkedAndSkippedInputs() uses this to list a .vtt file as SubRip input.
    QStringList paden;
    for (const QString &naam : namen)
        paden << pad(naam);
    dialogs->bestanden.push_back(paden);
    kies("miSRTfiles");
}

QString TestMainLumaro::cel(int rij, int kolomNr) const
{
    // A cell in which nothing was ever set has no item, and item() returns null for it.
    const QTableWidgetItem *item = window->sgFiles->item(rij, kolomNr);
    return item ? item->text() : QString();
}

QStringList TestMainLumaro::kolom(int kolomNr) const
{
    // One string for each row, so the size of the result checks the number of rows along with the
    // texts.
    QStringList uit;
    for (int r = 0; r < window->sgFiles->rowCount(); ++r)
        uit << cel(r, kolomNr);
    return uit;
}

bool TestMainLumaro::laatVallen(QWidget *doel, const QList<QUrl> &urls) const
{
    // The events go to the QWindow and not to the widget, so that Qt itself looks up which widget
    // lies under the point and whether it accepts drops. There is no QWindow before the window is
    // shown, hence the abort: a test must call show() first.
    QWindow *venster = window->windowHandle();
    if (!venster)
        qFatal("the window is not shown");
    QMimeData data;
    data.setUrls(urls);
    // File managers offer the paths as text as well, which an edit box would take.
    QStringList tekst;
    for (const QUrl &url : urls)
        tekst << url.toString();
    data.setText(tekst.join(QLatin1Char('\n')));
    // Drag events sent to the window carry positions in its own coordinates, so the middle of the
    // target is mapped from the widget to the window.
    const QPoint plek = doel->mapTo(window.get(), doel->rect().center());
    // A drag begins with an enter event. If nothing accepts it, the drag is over for the window:
    // it gets a leave event, no drop follows, and the result is false.
    QDragEnterEvent binnen(plek, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(venster, &binnen);
    if (!binnen.isAccepted()) {
        QDragLeaveEvent weg;
        QApplication::sendEvent(venster, &weg);
        return false;
    }
    // Sent between enter and drop as in a real drag, where the pointer passes over the target
    // before the button is let go.
    QDragMoveEvent over(plek, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(venster, &over);
    QDropEvent los(QPointF(plek), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(venster, &los);
    QCoreApplication::processEvents();
    return los.isAccepted();
}

// Pins what a user sees before doing anything. The texts are those written in the code, a mixture
// of Dutch and English, because no translation is loaded here; dutchAndEnglish() checks the
// translated window.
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

    QCOMPARE(w.sgFiles->rowCount(), 0);
    QCOMPARE(w.sgFiles->columnCount(), 4);
    const QStringList koppen { "#", "Status", "Input-file(s) ()", "Output-file(s) ()" };
    for (int k = 0; k < 4; ++k)
        QCOMPARE(w.sgFiles->horizontalHeaderItem(k)->text(), koppen[k]);
    // Lower bounds and not exact widths: the two columns grow with the font and with their
    // contents, which columnsFitTheirContents() measures.
    QVERIFY(w.sgFiles->columnWidth(TformLumaro::scCaption) >= 33);
    QVERIFY(w.sgFiles->columnWidth(TformLumaro::scStatus) >= 47);
    QCOMPARE(w.sgFiles->editTriggers(), QAbstractItemView::NoEditTriggers);

    // The letter after "&" chooses the item with Alt, or in its open menu.
    const QList<std::pair<const char *, QString>> menu { { "miExit", "E&xit" },
        { "miClear", "&Clear" }, { "miSRTfiles", "&SRT (files)" }, { "miSRTdir", "SRT (&dir)" },
        { "miVTTfiles", "&VTT (files)" }, { "miVTTdir", "VTT (d&ir)" },
        { "miAbout", "&About Lumaro" } };
    for (const auto &[naam, tekst] : menu) {
        QCOMPARE(actie(naam)->text(), tekst);
        QVERIFY(actie(naam)->isEnabled());
    }
    // Nothing is listed yet: nothing to convert.
    QCOMPARE(actie("miConvert")->text(), QStringLiteral("Con&vert"));
    QVERIFY(!actie("miConvert")->isEnabled());
    // Stop serves a running batch only.
    QCOMPARE(actie("miStop")->text(), QStringLiteral("&Stop"));
    QVERIFY(!actie("miStop")->isEnabled());
    // Help closes the bar and Settings stands just before it, which settingsMenu() checks.
    QCOMPARE(w.mbFromTo->actions().last(), w.miHelp->menuAction());
    QCOMPARE(w.miOpen->title(), QStringLiteral("&Open"));
    QCOMPARE(w.miHelp->title(), QStringLiteral("&Help"));
    for (const char *naam : { "miExit", "miClear", "miConvert", "miStop" })
        QVERIFY(!actie(naam)->icon().isNull());
    QVERIFY(!w.miOpen->icon().isNull());
    QVERIFY(actie("miSRTfiles")->icon().isNull());

    QCOMPARE(w.tcData->currentWidget(), w.tiConvert);
    QCOMPARE(w.tcData->tabText(0), QStringLiteral("Convert"));
    QCOMPARE(w.tcData->tabText(1), QStringLiteral("View"));
    QCOMPARE(w.pbVoortgang->minimum(), 0);
    // The range 0 to 100 holds only until something is listed. From then on the maximum is the
    // number of rows less one and at least 1, as drop() spells out.
    QCOMPARE(w.pbVoortgang->maximum(), 100);
    QCOMPARE(w.pbVoortgang->value(), 0);

    // Empty texts mean that no direction, no folder, no current file and no title have been chosen
    // yet. The direction, teDoen, becomes "srt" or "vtt", named after the input.
    QVERIFY(w.teDoen.isEmpty() && w.leesDir.isEmpty() && w.fn.isEmpty() && w.eenTitel.isEmpty());
    QVERIFY(w.deLeesFiles.isEmpty());
    // The cue list exists from the start until Exit, which exitDestroysCueList() checks.
    QVERIFY(w.deSRTs);
    QVERIFY(!w.isBezig());
}

// The two rows differ in the texts for an empty result as well: the SubRip one is partly Dutch and
// ends in an exclamation mark, the WebVTT one is short. They are compared letter by letter, so
// neither can be made to match the other without changing this table.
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
    // The search of the empty folder leaves its count in the second status line and Convert
    // disabled, two things that the file selection below is compared with.
    dialogs->mappen.push_back(pad("leeg"));
    kies(mapActie.constData());
    QCOMPARE(w.sgFiles->rowCount(), 0);
    QCOMPARE(w.laFooter2->text(), gevonden);
    QVERIFY(!w.miConvert->isEnabled());

    maakMap("films");
    // The picks are chosen for their names: one with a point inside, one with a capital, one
    // without an extension, and none in sorted order.
    const QStringList gekozen { pad("films/b" + ext), pad("films/A" + ext), pad("films/notes"),
        pad("films/a.b" + ext) };
    dialogs->bestanden.push_back(gekozen);
    kies(bestandenActie.constData());

    QCOMPARE(dialogs->bestandVragen.size(), 1);
    QCOMPARE(dialogs->bestandVragen[0].filterIndex, filterIndex);
    QCOMPARE(dialogs->bestandVragen[0].titel, titel);
    QCOMPARE(w.teDoen, richting);
    // Sorting ignores case and compares letter by letter: "a.b.srt" and "A.srt" agree up to the
    // point, then "b" comes before "s" (or "v" for the other row), so "a.b" is first although "A"
    // is shorter.
    const QStringList gesorteerd { pad("films/a.b" + ext), pad("films/A" + ext),
        pad("films/b" + ext), pad("films/notes") };
    QCOMPARE(lijstVan(w.deLeesFiles), gesorteerd);
    QCOMPARE(kolom(TformLumaro::scCaption), QStringList({ "1", "2", "3", "4" }));
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "", "", "", "" }));
    QCOMPARE(
        kolom(TformLumaro::scInput), QStringList({ "a.b" + ext, "A" + ext, "b" + ext, "notes" }));
    // The last extension is replaced, so "a.b.srt" becomes "a.b.vtt" and keeps its inner point. A
    // name without an extension, "notes", gets one added.
    QCOMPARE(kolom(TformLumaro::scOutput),
        QStringList({ "a.b" + uitExt, "A" + uitExt, "b" + uitExt, "notes" + uitExt }));
    QCOMPARE(w.leesDir, pad("films") + "/");
    QCOMPARE(w.edLeesDir->text(), w.leesDir);
    QVERIFY(w.miConvert->isEnabled());
    QCOMPARE(w.pbVoortgang->minimum(), 0);
    // Four rows give a maximum of 3: the value counts rows from 0, and the last row fills the bar.
    QCOMPARE(w.pbVoortgang->maximum(), 3);
    QCOMPARE(w.pbVoortgang->value(), 0);
    // The status lines keep what the directory command left there; no message round was needed.
    QCOMPARE(w.laFooter2->text(), gevonden);
    // Choosing files fills the grid without letting messages through, unlike the folder search, in
    // which directorySearch() counts a round for each row.
    QCOMPARE(dialogs->berichtenRondes, 0);

    // A cancelled dialog changes nothing.
    dialogs->bestanden.push_back(std::nullopt);
    kies(bestandenActie.constData());
    QCOMPARE(w.deLeesFiles.count(), 4);
    QCOMPARE(w.sgFiles->rowCount(), 4);
    QCOMPARE(w.teDoen, richting);
    QCOMPARE(w.leesDir, pad("films") + "/");
}

// The captions end in a space, which is part of the text that is compared.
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

// Follows one folder command from its dialog to the filled grid, then a second one that is
// cancelled. The status lines change twice on the way: a running count during the fill, the result
// afterwards.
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
    // A folder whose name ends in the extension, to see that it is not taken for a file. The rest
    // of the tree sorts out the other cases: a hidden file is listed, while a hidden folder and a
    // linked folder are not searched, so three files are found.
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
    // Called at each round of messages during the fill; what the first status line shows at that
    // moment is gone again when the command returns.
    dialogs->bijBerichten = [&](int) { tijdens << w.laFooter1->text(); };
    dialogs->mappen.push_back(pad("basis"));
    kies(mapActie.constData());

    QCOMPARE(dialogs->mapVragen.size(), 1);
    QCOMPARE(dialogs->mapVragen[0].titel, caption);
    QCOMPARE(dialogs->mapVragen[0].startMap, QString());
    QCOMPARE(w.teDoen, richting);
    QCOMPARE(w.eenTitel, eenTitel);
    const QStringList gevondenPaden = lijstVan(w.deLeesFiles);
    // Compared as sets, so that this check says nothing about the order. The loop below then ties
    // each row of the grid to the entry of the list with the same index.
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
    QCOMPARE(lijstVan(w.deLeesFiles), gevondenPaden);
    QCOMPARE(w.sgFiles->rowCount(), 3);
    QCOMPARE(w.teDoen, richting);
    QCOMPARE(w.edLeesDir->text(), pad("basis") + "/");
    QCOMPARE(w.laFooter2->text(), gevonden);
    QVERIFY(w.miConvert->isEnabled());
}

// Three cases in one window, each starting from what the case before left: the texts and folders
// compared here depend on their order.
void TestMainLumaro::directoryEdgeCases()
{
    TformLumaro &w = *window;

    // At start a cancelled chooser lists nothing: Convert stays disabled.
    dialogs->mappen.push_back(QString());
    kies("miSRTdir");
    QVERIFY(!w.miConvert->isEnabled());
    QCOMPARE(w.teDoen, QString());
    QCOMPARE(w.laFooter2->text(), QStringLiteral("0 SRT file(s) gevonden!"));
    QCOMPARE(w.laFooter3->text(), QStringLiteral("Lees SRT-files"));

    // A tree without SubRip files: empty grid, title set, Convert disabled.
    maakMap("leeg/a");
    schrijf("leeg/a/x.vtt", "");
    dialogs->mappen.push_back(pad("leeg"));
    kies("miSRTdir");
    QCOMPARE(w.sgFiles->rowCount(), 0);
    // The title follows the direction of the search even if the search finds nothing.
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
    // After a WebVTT search leesDir is the folder of the first file found, while the edit box
    // keeps the folder that was chosen. The two may differ, so the start of the next dialog cannot
    // be read from the edit box.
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
    // With no file found there is no first file whose folder could take the place of the chosen
    // one.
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
    // A named pipe, which would keep a reader waiting for a writer if it were opened like a file.
    // The escape character in its name checks that the message shows it as the two characters
    // "\e".
    QCOMPARE(mkfifo(QFile::encodeName(pad("basis/pijp\x1b.srt")).constData(), 0600), 0);

    dialogs->mappen.push_back(pad("basis"));
    kies("miSRTdir");

    QCOMPARE(lijstVan(w.deLeesFiles), QStringList({ pad("basis/x.srt") }));
    // One message with a line for each entry: its path, a colon and the reason. The good file is
    // listed all the same.
    QCOMPARE(dialogs->fouten,
        QStringList({ "The search could not take these entries:\n" + pad("basis/dood.srt")
            + ": cannot follow the link: No such file or directory\n" + pad("basis/pijp\\e.srt")
            + ": not a regular file" }));
    // Expected here, so taken away again: cleanup() fails a test that leaves an error in this
    // list.
    dialogs->fouten.clear();
}

// The expected timing line differs from the input's only in the sign before the milliseconds, a
// point for WebVTT and a comma for SubRip.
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

// Runs a batch in which everything succeeds, with the number of workers that the window chooses
// itself. What is compared about the order must therefore hold whichever file is finished first.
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
    // An output that exists already is replaced by default; the check of the contents below would
    // find the old text.
    schrijf("twee" + uitExt, "stale output");
    dialogs->bestanden.push_back(invoerPaden);
    kies(bestandenActie.constData());
    // Sorted: drie.deel, een, twee.
    const QString laatsteIn = pad("twee" + ext);
    const QString laatsteUit = pad("twee" + uitExt);

    // The rows come in list order, whichever worker finishes first.
    QStringList statusTijdens;
    QStringList regel1Tijdens;
    // Taken at the moment each row is shown. The joined statuses "Ok||", "Ok|Ok|" and "Ok|Ok|Ok"
    // prove both the order and that no later row was filled in early. The first status line still
    // has the direction at that time; the totals come after the last row.
    connect(&w, &TformLumaro::rijGetoond, this, [&](int) {
        statusTijdens << kolom(TformLumaro::scStatus).join('|');
        regel1Tijdens << w.laFooter1->text();
    });
    converteer();

    QCOMPARE(statusTijdens, QStringList({ "Ok||", "Ok|Ok|", "Ok|Ok|Ok" }));
    QCOMPARE(regel1Tijdens, QStringList(3, telling));
    QCOMPARE(
        w.laFooter1->text(), QStringLiteral("3 converted, 0 failed, 0 skipped, 0 without cues"));
    QCOMPARE(w.laFooter2->text(), laatsteIn);
    QCOMPARE(w.laFooter3->text(), laatsteUit);
    QCOMPARE(w.fn, laatsteIn);
    QCOMPARE(w.pbVoortgang->value(), w.pbVoortgang->maximum());
    QCOMPARE(w.pbVoortgang->text(), QStringLiteral("3 of 3"));
    for (const QString &naam : namen) {
        const QByteArray uit = lees(pad(naam + uitExt));
        // A byte-order mark begins each output, in both directions, since the setting for it is on
        // by default.
        QVERIFY2(uit.startsWith("\xEF\xBB\xBF"), qPrintable(naam));
        QVERIFY2(uit.contains(tijdregel), uit.constData());
        QVERIFY(uit.contains("Caf\xC3\xA9 au lait"));
        QCOMPARE(lees(pad(naam + ext)), invoer);
    }
    // Nothing to report: no question, no summary.
    QVERIFY(dialogs->foutVragen.isEmpty());
    QVERIFY(dialogs->overzichten.isEmpty());
    QVERIFY(!w.isBezig());
    QVERIFY(w.miConvert->isEnabled());
    QCOMPARE(w.teDoen, ext.mid(1));

    // The same list converts again, replacing the earlier outputs.
    QFile::remove(pad("een" + uitExt));
    converteer();
    QVERIFY(QFile::exists(pad("een" + uitExt)));
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Ok", "Ok", "Ok" }));
}

void TestMainLumaro::oneFileBatchEndsFull()
{
    // A single row is the edge of the rule for the maximum: one row less one would make it 0, and
    // a QProgressBar whose minimum and maximum are both 0 shows a busy indicator instead of a
    // value. The maximum stays 1, and the bar must reach it.
    TformLumaro &w = *window;
    schrijf("een.srt", goedeSRT);
    kiesSRTs({ "een.srt" });
    converteer();
    QCOMPARE(w.pbVoortgang->value(), w.pbVoortgang->maximum());
    QCOMPARE(w.pbVoortgang->text(), QStringLiteral("1 of 1"));
}

void TestMainLumaro::failingFileAsks_data()
{
    // The column "vragen" is the number of questions expected. Two of the five files fail: Skip is
    // asked for each of them, Skip all answers for the later one too, and Stop ends the batch
    // before the later one is reached.
    QTest::addColumn<TFoutKeuze>("antwoord");
    QTest::addColumn<int>("vragen");
    QTest::addColumn<QStringList>("statussen");
    QTest::addColumn<QString>("telling");
    QTest::addColumn<QString>("kop");

    const QString fout = QStringLiteral("Error");
    QTest::newRow("Skip") << TFoutKeuze::overslaan << 2
                          << QStringList { "Ok", fout, "Ok", fout, "Ok" }
                          << "3 converted, 2 failed, 0 skipped, 0 without cues"
                          << "3 converted, 2 failed, 0 skipped, 0 without cues";
    QTest::newRow("Skip all") << TFoutKeuze::allesOverslaan << 1
                              << QStringList { "Ok", fout, "Ok", fout, "Ok" }
                              << "3 converted, 2 failed, 0 skipped, 0 without cues"
                              << "3 converted, 2 failed, 0 skipped, 0 without cues";
    // One worker: nothing after the failing file had started when it failed.
    const QString niet = QStringLiteral("Not converted");
    QTest::newRow("Stop") << TFoutKeuze::stoppen << 1
                          << QStringList { "Ok", fout, niet, niet, niet }
                          << "Stopped: 1 converted, 1 failed, 0 skipped, 0 without cues, 3 not "
                             "converted"
                          << "Stopped: 1 converted, 1 failed, 0 skipped, 0 without cues, 3 not "
                             "converted";
}

void TestMainLumaro::failingFileAsks()
{
    QFETCH(TFoutKeuze, antwoord);
    QFETCH(int, vragen);
    QFETCH(QStringList, statussen);
    QFETCH(QString, telling);
    QFETCH(QString, kop);
    TformLumaro &w = *window;
    // With one worker the files are converted strictly one after the other, so it is certain which
    // of them had started when b.srt failed.
    w.aantalTaken = 1;
    for (const char *naam : { "a.srt", "c.srt", "e.srt" })
        schrijf(naam, goedeSRT);
    schrijf("b.srt", fouteSRT);
    schrijf("d.srt", fouteSRT);
    kiesSRTs({ "a.srt", "b.srt", "c.srt", "d.srt", "e.srt" });

    // While the question is open its row already shows "Error".
    QStringList statusBijVraag;
    dialogs->bijFoutVraag = [&](const TScriptedDialogs::TFoutVraag &) {
        statusBijVraag << kolom(TformLumaro::scStatus).join('|');
    };
    // Two answers are queued for each row of the table, though only Skip uses both; one left over
    // does no harm.
    dialogs->foutAntwoorden = { antwoord, antwoord };
    converteer();

    QCOMPARE(dialogs->foutVragen.size(), vragen);
    QCOMPARE(dialogs->foutVragen[0].bestand, pad("b.srt"));
    const QString melding = dialogs->foutVragen[0].melding;
    QVERIFY2(melding.startsWith("'xx' is not a valid integer value."), qPrintable(melding));
    // Five statuses joined by four bars: a is done, b shows its error, and c, d and e are still
    // empty.
    QCOMPARE(statusBijVraag[0], QStringLiteral("Ok|Error|||"));
    QCOMPARE(kolom(TformLumaro::scStatus), statussen);
    for (int r = 0; r < 5; ++r) {
        const QString uit = pad(QString(QChar('a' + r)) + ".vtt");
        QCOMPARE(QFile::exists(uit), statussen[r] == "Ok");
    }
    QCOMPARE(w.laFooter1->text(), telling);

    // The summary lists every failure, whether it was asked about or not.
    QCOMPARE(dialogs->overzichten.size(), 1);
    QCOMPARE(dialogs->overzichten[0].kop, kop);
    // Both broken files have the same contents, so both have the same message, with the same line
    // number. After Stop the file d.srt was never converted and does not appear.
    QList<TOverzichtRegel> regels { { pad("b.srt"), "Error", melding } };
    if (antwoord != TFoutKeuze::stoppen)
        regels.append({ pad("d.srt"), "Error", melding });
    QCOMPARE(dialogs->overzichten[0].regels, regels);

    QVERIFY(!w.isBezig());
    QVERIFY(w.miConvert->isEnabled() && w.miClear->isEnabled() && w.miExit->isEnabled());
    QVERIFY(!w.miStop->isEnabled());
}

void TestMainLumaro::errorBoxNamesTheLine()
{
    schrijf("a.srt", QByteArray("\r\n\n\r") + goedeSRT + "\r\n" + fouteSRT);
    kiesSRTs({ "a.srt" });
    dialogs->foutAntwoorden = { TFoutKeuze::overslaan };
    converteer();
    // CR LF, LF and CR each end a line: the broken timing line is line 13.
    QCOMPARE(dialogs->foutVragen.size(), 1);
    QCOMPARE(dialogs->foutVragen[0].melding,
        QStringLiteral("'xx' is not a valid integer value. Line 13."));
    QCOMPARE(dialogs->overzichten[0].regels[0].melding, dialogs->foutVragen[0].melding);
}

void TestMainLumaro::questionHoldsBackNewFiles()
{
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Two workers, so that one of them is free to go on while the other's failure is being
    // reported. Holding that one back is what this test is about.
    w.aantalTaken = 2;
    QStringList namen;
    for (int i = 0; i < 40; ++i) {
        // Two digits for each number keep the sorted order equal to the order of the numbers, so
        // row 30 of the grid is the file that fails.
        const QString naam = QStringLiteral("f%1.srt").arg(i, 2, 10, QLatin1Char('0'));
        // The files after the failing one take a few milliseconds each, so that the other
        // worker cannot run through several of them while the failure is being reported.
        schrijf(naam, i == 30 ? fouteSRT : i > 30 ? groteSRT(3000) : goedeSRT);
        namen << naam;
    }
    kiesSRTs(namen);

    // Gives the numbers of the files whose output exists at the moment of the call. Two calls with
    // a pause between them show whether anything was written in that time.
    const auto uitvoer = [&] {
        QStringList gevonden;
        for (int i = 0; i < 40; ++i)
            if (QFile::exists(pad(QStringLiteral("f%1.vtt").arg(i, 2, 10, QLatin1Char('0')))))
                gevonden << QString::number(i);
        return gevonden;
    };
    QStringList eerst;
    QStringList later;
    bool zichtbaar = false;
    // The handler sleeps in the window's thread, which does not stop the workers in their own
    // threads: if they took new files, outputs would appear between the two looks.
    dialogs->bijFoutVraag = [&](const TScriptedDialogs::TFoutVraag &) {
        // The failing row is scrolled into view.
        const QRect rij = w.sgFiles->visualItemRect(w.sgFiles->item(30, TformLumaro::scStatus));
        zichtbaar = w.sgFiles->viewport()->rect().contains(rij);
        // A file in progress may still finish; after that nothing new starts.
        QThread::msleep(200);
        eerst = uitvoer();
        QThread::msleep(300);
        later = uitvoer();
    };
    dialogs->foutAntwoorden = { TFoutKeuze::overslaan };
    converteer();

    QVERIFY(zichtbaar);
    QCOMPARE(later, eerst);
    // The files after the failing one waited for the answer (the other worker may have
    // started one or two of them before the failure was known).
    QVERIFY2(eerst.size() <= 33, qPrintable(eerst.join(' ')));
    // When the question has been answered the other files follow: forty less the one that failed.
    QCOMPARE(uitvoer().size(), 39);
    QCOMPARE(
        w.laFooter1->text(), QStringLiteral("39 converted, 1 failed, 0 skipped, 0 without cues"));
}

// Settings › Leave out cues whose time cannot be read (off by default): such a cue is left
// out, its file converts, and the summary names the cue by its line.
void TestMainLumaro::badCuesLeftOutWhenChosen()
{
    TformLumaro &w = *window;
    QVERIFY(!w.slaFouteCuesOver && !w.miSlaCuesOver->isChecked());
    QCOMPARE(w.miSlaCuesOver->text(), QStringLiteral("&Leave out cues whose time cannot be read"));
    schrijf(
        "a.srt", "1\n00:00:01,000 --> 00:00:02,000\nfine\n\n2\n0:03,000 --> 00:00:04,000\nbad\n");
    kies("miSlaCuesOver");
    kiesSRTs({ "a.srt" });
    converteer();

    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Ok" }));
    QVERIFY(dialogs->foutVragen.isEmpty());
    QCOMPARE(
        w.laFooter1->text(), QStringLiteral("1 converted, 0 failed, 0 skipped, 0 without cues"));
    // A file that converts "Ok" still gets a line in the summary if a cue of it was left out,
    // although no failure is counted.
    QCOMPARE(dialogs->overzichten.size(), 1);
    QCOMPARE(dialogs->overzichten[0].regels,
        QList<TOverzichtRegel>({ { pad("a.srt"), QStringLiteral("Ok"),
            QStringLiteral("Cue left out: '0:' is not a valid integer value. Line 6.") } }));

    // Off again, the cue fails its file.
    kies("miSlaCuesOver");
    QVERIFY(!w.slaFouteCuesOver);
    dialogs->foutAntwoorden.push_back(TFoutKeuze::overslaan);
    converteer();
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Error" }));
}

void TestMainLumaro::fileWithoutCues()
{
    TformLumaro &w = *window;
    schrijf("a.srt", goedeSRT);
    schrijf("leeg.srt", zonderCues);
    kiesSRTs({ "a.srt", "leeg.srt" });
    converteer();

    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Ok", "No cues" }));
    // An empty output is written all the same, and nothing is asked.
    QVERIFY(QFile::exists(pad("leeg.vtt")));
    QVERIFY(dialogs->foutVragen.isEmpty());
    QCOMPARE(
        w.laFooter1->text(), QStringLiteral("1 converted, 0 failed, 0 skipped, 1 without cues"));
    // The third status line names the last output that was written, and an empty one counts as
    // written.
    QCOMPARE(w.laFooter3->text(), pad("leeg.vtt"));
    QCOMPARE(dialogs->overzichten.size(), 1);
    QCOMPARE(dialogs->overzichten[0].regels.size(), 1);
    QCOMPARE(dialogs->overzichten[0].regels[0].bestand, pad("leeg.srt"));
    QCOMPARE(dialogs->overzichten[0].regels[0].status, QStringLiteral("No cues"));
    // Only a row converted "Ok" opens the preview.
    emit w.sgFiles->cellClicked(1, 2);
    QCOMPARE(w.tcData->currentWidget(), w.tiConvert);
}

void TestMainLumaro::statusOfOutcomes_data()
{
    QTest::addColumn<int>("uitkomst");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("fout");

    QTest::newRow("converted") << int(lumaro::TUitkomst::geconverteerd) << "Ok" << false;
    QTest::newRow("no cues") << int(lumaro::TUitkomst::geenCues) << "No cues" << false;
    QTest::newRow("skipped") << int(lumaro::TUitkomst::overgeslagen) << "Skipped" << false;
    // Not an error that the window asks about, yet the totals count it as failed: the missing file
    // in missingLinkedAndSkippedInputs() gives "1 failed" and no question.
    QTest::newRow("not found") << int(lumaro::TUitkomst::nietGevonden) << "Not found" << false;
    QTest::newRow("failed") << int(lumaro::TUitkomst::mislukt) << "Error" << true;
    // An outcome that a newer core may add is shown as an error, and asked about.
    QTest::newRow("unknown") << 99 << "Error" << true;
}

void TestMainLumaro::statusOfOutcomes()
{
    QFETCH(int, uitkomst);
    QFETCH(QString, tekst);
    QFETCH(bool, fout);
    const auto u = static_cast<lumaro::TUitkomst>(uitkomst);
    QCOMPARE(statusTekst(statusVan(u)), tekst);
    QCOMPARE(isFout(u), fout);
}

void TestMainLumaro::messageTexts_data()
{
    QTest::addColumn<int>("uitkomst");
    QTest::addColumn<QString>("melding");
    QTest::addColumn<int>("regel");
    QTest::addColumn<QString>("getoond");

    QTest::newRow("time with its line")
        << int(lumaro::TUitkomst::mislukt) << "'0:' is not a valid integer value" << 12
        << "'0:' is not a valid integer value. Line 12.";
    QTest::newRow("no line") << int(lumaro::TUitkomst::mislukt)
                             << "Cannot create file \"/x/a.vtt\"." << 0
                             << "Cannot create file \"/x/a.vtt\".";
    // The status cell already says "Skipped", so the word and its colon are taken off the front,
    // and the rest begins with a capital.
    QTest::newRow("skip said once")
        << int(lumaro::TUitkomst::overgeslagen) << "skipped: the output would replace the input"
        << 0 << "The output would replace the input.";
    QTest::newRow("not found") << int(lumaro::TUitkomst::nietGevonden) << "not found" << 0
                               << "Not found.";
    // An outcome without a message still gets a sentence of its own, so no line of the summary is
    // left blank.
    QTest::newRow("no cues, no message")
        << int(lumaro::TUitkomst::geenCues) << "" << 0 << "No cues found; the output is empty.";
    QTest::newRow("failure without a message")
        << int(lumaro::TUitkomst::mislukt) << "" << 0 << "The conversion failed.";
}

void TestMainLumaro::messageTexts()
{
    QFETCH(int, uitkomst);
    QFETCH(QString, melding);
    QFETCH(int, regel);
    QFETCH(QString, getoond);
    const lumaro::TResultaat resultaat { static_cast<lumaro::TUitkomst>(uitkomst),
        melding.toStdString(), regel };
    QCOMPARE(meldingTekst(resultaat), getoond);
}

void TestMainLumaro::progressText_data()
{
    QTest::addColumn<int>("getoond");
    QTest::addColumn<int>("aantal");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<bool>("klaar");
    QTest::addColumn<QString>("tekst");

    // Without a finished file there is no speed to go by, however much time has passed, so the
    // text has only the counts.
    QTest::newRow("start") << 0 << 2000 << qint64(3000) << false << "0 of 2000";
    QTest::newRow("too early to tell") << 10 << 2000 << qint64(400) << false << "10 of 2000";
    // The time left is the time per finished file times the files still to do: 12 s for 100 files
    // leaves 100 files, and so 12 s again.
    QTest::newRow("seconds") << 100 << 200 << qint64(12000) << false
                             << "100 of 200, about 12 s left";
    // 1000 ms for three files is about 333 ms for the last one, and a part of a second is shown as
    // a whole one.
    QTest::newRow("rounded up") << 3 << 4 << qint64(1000) << false << "3 of 4, about 1 s left";
    // 1000 ms for 10 files is 100 ms each; the 1990 files left need 199 s, which is 3 min 19 s.
    QTest::newRow("minutes") << 10 << 2000 << qint64(1000) << false
                             << "10 of 2000, about 3 min 19 s left";
    // 2 s each for the 9999 files left is 19998 s, or 5 h 33 min 18 s. Once hours are shown the
    // seconds are dropped.
    QTest::newRow("hours") << 1 << 10000 << qint64(2000) << false
                           << "1 of 10000, about 5 h 33 min left";
    QTest::newRow("all done") << 2000 << 2000 << qint64(9000) << false << "2000 of 2000";
    // The flag "klaar" says that the batch is over, so no time is left to show even though files
    // are.
    QTest::newRow("stopped") << 5 << 2000 << qint64(9000) << true << "5 of 2000";
}

void TestMainLumaro::progressText()
{
    QFETCH(int, getoond);
    QFETCH(int, aantal);
    QFETCH(qint64, ms);
    QFETCH(bool, klaar);
    QFETCH(QString, tekst);
    QCOMPARE(voortgangTekst(getoond, aantal, ms, klaar), tekst);
}

void TestMainLumaro::missingLinkedAndSkippedInputs()
{
    TformLumaro &w = *window;
    schrijf("a.srt", goedeSRT);
    // Listed as SubRip input, c.vtt would get c.vtt as its output. The conversion skips it, and
    // the file must come out as it went in.
    schrijf("c.vtt", goedeVTT);
    schrijf("d.srt", goedeSRT);
    schrijf("e.srt", goedeSRT);
    schrijf("gone.srt", goedeSRT);
    // e.vtt is e.srt under another name: writing it would change the input.
    QVERIFY(QFile::link(pad("e.srt"), pad("e.vtt")));
    kiesSRTs({ "a.srt", "c.vtt", "d.srt", "e.srt", "gone.srt" });
    QCOMPARE(cel(1, TformLumaro::scOutput), QStringLiteral("c.vtt"));
    // Taken away after it was listed, so that it is the batch and not the selection that finds it
    // missing.
    QVERIFY(QFile::remove(pad("gone.srt")));

    converteer();

    QCOMPARE(kolom(TformLumaro::scStatus),
        QStringList({ "Ok", "Skipped", "Ok", "Skipped", "Not found" }));
    QCOMPARE(lees(pad("c.vtt")), goedeVTT);
    QCOMPARE(lees(pad("e.srt")), goedeSRT);
    QVERIFY(!QFile::exists(pad("gone.vtt")));
    QCOMPARE(
        w.laFooter1->text(), QStringLiteral("2 converted, 1 failed, 2 skipped, 0 without cues"));
    // The second line names the last row's input although that file was missing; the third still
    // names the last output written, which belongs to d.srt, two rows earlier.
    QCOMPARE(w.laFooter2->text(), pad("gone.srt"));
    QCOMPARE(w.laFooter3->text(), pad("d.vtt"));
    // Neither a skip nor a missing file is a question; the summary names all three.
    QVERIFY(dialogs->foutVragen.isEmpty());
    QCOMPARE(dialogs->overzichten.size(), 1);
    QStringList samenvatting;
    for (const TOverzichtRegel &regel : dialogs->overzichten[0].regels)
        samenvatting << QFileInfo(regel.bestand).fileName() + ' ' + regel.status;
    QCOMPARE(samenvatting, QStringList({ "c.vtt Skipped", "e.srt Skipped", "gone.srt Not found" }));
}

// Three ways in which the output name can already lead to a file elsewhere. In each the name must
// be given a new file, not the file behind it new contents.
void TestMainLumaro::linkAtOutputKeepsTarget_data()
{
    QTest::addColumn<QString>("soort");
    QTest::newRow("symbolic link") << "symbolic";
    QTest::newRow("dangling symbolic link") << "dangling";
    QTest::newRow("hard link") << "hard";
}

void TestMainLumaro::linkAtOutputKeepsTarget()
{
    QFETCH(QString, soort);
    TformLumaro &w = *window;
    maakMap("films");
    maakMap("elders");
    schrijf("films/a.srt", goedeSRT);
    const QByteArray vreemd = "a file of someone else\n";
    const QString doel = pad("elders/doel.txt");
    if (soort == "symbolic") {
        schrijf("elders/doel.txt", vreemd);
        QVERIFY(QFile::link(doel, pad("films/a.vtt")));
    } else if (soort == "dangling") {
        // The target is never made here, so after the batch it must still be missing; a writer
        // that followed the link would create it.
        QVERIFY(QFile::link(doel, pad("films/a.vtt")));
    } else {
        schrijf("elders/doel.txt", vreemd);
        // Qt's own link() makes symbolic links on Unix, so the hard link is made with the system
        // call, which takes the names as encoded bytes. It returns 0 on success.
        QCOMPARE(::link(QFile::encodeName(doel).constData(),
                     QFile::encodeName(pad("films/a.vtt")).constData()),
            0);
    }
    kiesSRTs({ "films/a.srt" });
    converteer();

    // The output name now holds a file of its own; what the link led to is as it was.
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Ok" }));
    QCOMPARE(lees(doel), soort == "dangling" ? QByteArray("<missing>") : vreemd);
    const QFileInfo uit(pad("films/a.vtt"));
    QVERIFY(!uit.isSymLink());
    QVERIFY(lees(pad("films/a.vtt")).startsWith("\xEF\xBB\xBFWEBVTT"));
    QCOMPARE(lees(pad("films/a.srt")), goedeSRT);
    QCOMPARE(
        w.laFooter1->text(), QStringLiteral("1 converted, 0 failed, 0 skipped, 0 without cues"));
}

// The counterpart of linkAtOutputKeepsTarget(): a link that leads to a file outside the list is
// replaced, but one that leads to a listed input makes the conversion skip its row.
void TestMainLumaro::outputLinkedToOtherInput()
{
    TformLumaro &w = *window;
    const QByteArray andereSRT = "1\r\n00:00:05,000 --> 00:00:06,000\r\nOther\r\n";
    schrijf("a.srt", goedeSRT);
    schrijf("b.srt", andereSRT);
    // a's output is b.srt under another name.
    QVERIFY(QFile::link(pad("b.srt"), pad("a.vtt")));
    kiesSRTs({ "a.srt", "b.srt" });
    converteer();

    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Skipped", "Ok" }));
    QCOMPARE(lees(pad("b.srt")), andereSRT);
    QCOMPARE(lees(pad("a.srt")), goedeSRT);
    QVERIFY(lees(pad("b.vtt")).contains("Other"));
    QCOMPARE(
        w.laFooter1->text(), QStringLiteral("1 converted, 0 failed, 1 skipped, 0 without cues"));
    QCOMPARE(dialogs->overzichten.size(), 1);
    QCOMPARE(dialogs->overzichten[0].regels.size(), 1);
    QCOMPARE(dialogs->overzichten[0].regels[0].bestand, pad("a.srt"));
    QCOMPARE(dialogs->overzichten[0].regels[0].status, QStringLiteral("Skipped"));
}

void TestMainLumaro::clearThenConvert()
{
    TformLumaro &w = *window;
    schrijf("a.srt", goedeSRT);
    schrijf("b.srt", goedeSRT);
    kiesSRTs({ "a.srt", "b.srt" });
    // Texts that the program never writes, to see that Clear leaves the status lines alone.
    w.laFooter1->setText("one");
    w.laFooter2->setText("two");
    w.laFooter3->setText("three");

    kies("miClear");
    QCOMPARE(w.sgFiles->rowCount(), 0);
    QVERIFY(w.deLeesFiles.isEmpty());
    QCOMPARE(w.teDoen, QString());
    QVERIFY(!w.miConvert->isEnabled());
    QCOMPARE(w.laFooter3->text(), QStringLiteral("three"));
    // Clear empties the list but not the folder, so the next folder dialog still opens there.
    QCOMPARE(w.leesDir, tmp->path() + "/");
    // No rows would make the maximum -1; it is never put below 1.
    QCOMPARE(w.pbVoortgang->maximum(), 1);

    // Nothing is listed: Convert does nothing, and asks nothing.
    kies("miConvert");
    QVERIFY(!w.isBatchBezig());
    QCOMPARE(dialogs->informaties, QStringList());
    QCOMPARE(w.laFooter3->text(), QStringLiteral("three"));
    QVERIFY(!QFile::exists(pad("a.vtt")));
    QVERIFY(!QFile::exists(pad("b.vtt")));
}

// Escape is the shortcut of Stop, so both rows must end the batch in the same way.
void TestMainLumaro::stopEndsBatchAfterFilesInProgress_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Stop command") << false;
    QTest::newRow("Escape") << true;
}

// A user may have only so many processes (ulimit -u, a container's pids.max). The batch then
// converts with the workers that started, its own thread when no other did, and the first
// status line says how many ran; when not even its own thread starts, every row fails with
// the reason. The limit binds a user other than root: this test runs itself again as such a
// user, which sets the limit in that process just before the batch.
void TestMainLumaro::workersThatCannotStart()
{
    // Set only in the process that this test starts itself; it tells that process which of the two
    // cases to run. In the first process it is empty, and that one only starts the others and
    // judges their results.
    const QByteArray geval = qgetenv("LUMARO_TEST_DRADEN");
    if (geval.isEmpty()) {
        if (geteuid() != 0)
            QSKIP("a limit of processes binds a user of its own, which only root can run the "
                  "test as");
        // A user number from 61000 to 61999 taken from the process number, 61321 for process 4321.
        // The limit counts all the processes of a user, so the test needs a user that is unlikely
        // to have others running.
        const uid_t gebruiker = 61000 + uid_t(getpid() % 1000);
        for (const char *soort : { "geen", "enkele" }) {
            const QString verslag = pad(QStringLiteral("verslag-%1.txt").arg(soort));
            // Between fork() and execl() the child only redirects its output, changes its user and
            // sets its environment. Each failure ends it with _exit(), which does not run the exit
            // handlers or destructors that belong to the parent.
            const pid_t kind = fork();
            if (kind == 0) {
                // Opened while the child is still root, because the temporary folder belongs to
                // root and is closed to the new user. The open descriptor stays usable after the
                // change of user and carries what the test prints.
                const int fd = ::open(qPrintable(verslag), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0)
                    _exit(127);
                // The order matters: the groups go first and the user last, since a process that
                // has given up root may no longer change its groups.
                if (setgroups(0, nullptr) != 0 || setgid(gebruiker) != 0 || setuid(gebruiker) != 0)
                    _exit(127);
                setenv("LUMARO_TEST_DRADEN", soort, 1);
                // The home folder of root is closed to the new user; anything that looks for a
                // home gets a folder it can write to.
                setenv("HOME", "/tmp", 1);
                // Starts this same program again, with the name of this test as its argument, so
                // that only this test runs in the new process. The line after it is reached only
                // if the start fails.
                execl("/proc/self/exe", "mainLumaro_test", "workersThatCannotStart",
                    static_cast<char *>(nullptr));
                _exit(127);
            }
            int status = 0;
            QCOMPARE(waitpid(kind, &status, 0), kind);
            QFile f(verslag);
            const QByteArray uitvoer = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            // Success means that the process ended by itself with status 0. A signal counts as
            // failure, and the output that was caught is added to the message, since it appears
            // nowhere else.
            QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0,
                qPrintable(QStringLiteral("%1: status %2\n").arg(soort).arg(status) + uitvoer));
        }
        return;
    }

    TformLumaro &w = *window;
    w.aantalTaken = 4;
    for (const char *naam : { "a.srt", "b.srt", "c.srt", "d.srt" })
        schrijf(naam, goedeSRT);
    kiesSRTs({ "a.srt", "b.srt", "c.srt", "d.srt" });
    // Counted in processes, the threads of this program among them; whether the thread being
    // started counts too differs with the kernel. Below what runs, nothing starts; one above
    // it, one or two threads.
    const rlim_t draden = rlim_t(QDir(QStringLiteral("/proc/self/task"))
                                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                     .size());
    const bool geen = geval == "geen";
    // With three threads running, the limit is 2 for "geen" and 4 for "enkele". The count is taken
    // as late as possible, after the window exists, because threads that start in between would
    // spoil it.
    const rlim_t grens = geen ? draden - 1 : draden + 1;
    // The hard limit is lowered too, so it cannot be raised again. This process ends after the
    // test and needs nothing more.
    const rlimit limiet { grens, grens };
    QCOMPARE(setrlimit(RLIMIT_NPROC, &limiet), 0);
    // In the "geen" case all four rows fail for the same reason; one answer covers them, and one
    // question is expected.
    dialogs->foutAntwoorden = { TFoutKeuze::allesOverslaan };
    converteer();
    if (geen) {
        QCOMPARE(kolom(TformLumaro::scStatus), QStringList(4, QStringLiteral("Error")));
        QCOMPARE(dialogs->foutVragen.size(), 1);
        // The system's text for EAGAIN, the error with which a thread is refused when the limit is
        // reached, with the full stop that the window adds.
        QCOMPARE(
            dialogs->foutVragen[0].melding, QStringLiteral("Resource temporarily unavailable."));
        QCOMPARE(w.laFooter1->text(),
            QStringLiteral("0 converted, 4 failed, 0 skipped, 0 without cues; 0 of 4 workers ran"));
        QVERIFY(!QFile::exists(pad("a.vtt")));
    } else {
        QCOMPARE(kolom(TformLumaro::scStatus), QStringList(4, QStringLiteral("Ok")));
        QVERIFY2(
            QRegularExpression(
                QStringLiteral(
                    "^4 converted, 0 failed, 0 skipped, 0 without cues; [12] of 4 workers ran$"))
                .match(w.laFooter1->text())
                .hasMatch(),
            qPrintable(w.laFooter1->text()));
        for (const char *naam : { "a.vtt", "b.vtt", "c.vtt", "d.vtt" })
            QVERIFY2(QFile::exists(pad(naam)), naam);
    }
    QVERIFY(!w.isBezig());
}

// A file for which memory runs out fails with "out of memory", and the next one converts:
// the batch runs under a limit of the address space that leaves room for small files only.
void TestMainLumaro::memoryThatRunsOutCostsOnlyItsFile()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Under these sanitizers the address space in use is far greater than the memory, so a limit
    // based on it would say nothing about the conversion.
    QSKIP("the sanitizers reserve address space of their own");
#endif
    QByteArray groot;
    for (int i = 0; i < 800000; ++i)
        groot += QByteArray::number(i + 1) + "\n00:00:01,000 --> 00:00:02,000\nline "
            + QByteArray::number(i) + " of a long file\n\n";
    schrijf("a.srt", groot);
    // Clearing alone may keep the buffer for later use; squeeze() gives it back, so that this copy
    // of the large file does not count as room the batch could use.
    groot.clear();
    groot.squeeze();
    schrijf("b.srt", goedeSRT);
    kiesSRTs({ "a.srt", "b.srt" });
    TformLumaro &w = *window;
    w.aantalTaken = 1;

    // Room beyond what the process has now for the batch's thread and a small file, up to
    // nearly what the large one needs: where it runs out decides which step of the
    // conversion fails, reading, building the cues or writing.
    int zonderGeheugen = 0;
    // Amounts in MiB on top of what is in use, and shifted by 20 bits to bytes below. Several are
    // tried because the point at which memory runs out depends on the machine.
    for (const rlim_t extra : { 48, 96, 144, 192, 240 }) {
        const QString spoor = QStringLiteral("%1 MiB more").arg(extra);
        // Outputs of the round before would make the checks on whether the files exist
        // meaningless.
        QFile::remove(pad("a.vtt"));
        QFile::remove(pad("b.vtt"));
        dialogs->foutVragen.clear();
        dialogs->foutAntwoorden = { TFoutKeuze::overslaan };
        QFile status(QStringLiteral("/proc/self/status"));
        QVERIFY(status.open(QIODevice::ReadOnly));
        // VmSize is the address space in use in kB, the same quantity that RLIMIT_AS bounds.
        // 500000 kB with 48 MiB more gives a limit of 512000000 + 50331648 = 562331648 bytes. It
        // is read anew in each round, as the process may have grown.
        const QRegularExpressionMatch vm
            = QRegularExpression(QStringLiteral("VmSize:\\s*(\\d+) kB")).match(status.readAll());
        QVERIFY(vm.hasMatch());
        rlimit oud {};
        QCOMPARE(getrlimit(RLIMIT_AS, &oud), 0);
        // Only the soft limit is lowered. The hard one keeps its value, which is what allows the
        // old limit to be put back after the batch.
        const rlimit krap { rlim_t(vm.captured(1).toLongLong()) * 1024 + (extra << 20),
            oud.rlim_max };
        QCOMPARE(setrlimit(RLIMIT_AS, &krap), 0);
        kies("miConvert");
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBatchBezig(), 60000);
        // Put back before anything is compared, because the checks and their messages need memory
        // themselves.
        setrlimit(RLIMIT_AS, &oud);

        QVERIFY2(QFile::exists(pad("b.vtt")), qPrintable(spoor));
        // At this limit the large file fitted, so there is no failure to look at. Such a round is
        // not counted, and the check after the loop sees to it that enough rounds did fail.
        if (cel(0, TformLumaro::scStatus) == QLatin1String("Ok"))
            continue;
        ++zonderGeheugen;
        QCOMPARE(kolom(TformLumaro::scStatus), (QStringList { "Error", "Ok" }));
        QCOMPARE(dialogs->foutVragen.size(), 1);
        QCOMPARE(dialogs->foutVragen[0].melding, QStringLiteral("Out of memory."));
        QVERIFY2(!QFile::exists(pad("a.vtt")), qPrintable(spoor));
        QCOMPARE(w.laFooter1->text(),
            QStringLiteral("1 converted, 1 failed, 0 skipped, 0 without cues"));
    }
    // At least three of the five limits must have made the large file fail; otherwise the test
    // would pass without having tested much.
    QVERIFY2(zonderGeheugen >= 3, "the large file fitted at nearly every limit");
}

void TestMainLumaro::stopEndsBatchAfterFilesInProgress()
{
    QFETCH(bool, escape);
    TformLumaro &w = *window;
    w.show();
    // Active and not only visible, because the Escape key reaches the shortcut of Stop only in an
    // active window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.aantalTaken = 1;
    // b takes long enough to be in progress when a's row is shown.
    schrijf("a.srt", goedeSRT);
    schrijf("b.srt", groteSRT(300000));
    for (const char *naam : { "c.srt", "d.srt", "e.srt" })
        schrijf(naam, goedeSRT);
    kiesSRTs({ "a.srt", "b.srt", "c.srt", "d.srt", "e.srt" });

    bool stopAan = false;
    // The row of a.srt is shown while the only worker is already busy with b.srt. Stopping at that
    // moment must let b finish and keep c, d and e from starting.
    connect(&w, &TformLumaro::rijGetoond, this, [&](int rij) {
        if (rij != 0)
            return;
        stopAan = w.miStop->isEnabled();
        if (escape)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            kies("miStop");
        // Stop is used up at once, so a second press has no effect while the last file is being
        // finished.
        QVERIFY(!w.miStop->isEnabled());
    });
    converteer();

    QVERIFY(stopAan);
    const QString niet = QStringLiteral("Not converted");
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Ok", "Ok", niet, niet, niet }));
    QVERIFY(QFile::exists(pad("b.vtt")));
    for (const char *naam : { "c.vtt", "d.vtt", "e.vtt" })
        QVERIFY2(!QFile::exists(pad(naam)), naam);
    QCOMPARE(w.laFooter1->text(),
        QStringLiteral(
            "Stopped: 2 converted, 0 failed, 0 skipped, 0 without cues, 3 not converted"));
    // The bar keeps the number of rows that were converted; it is not filled up when a batch is
    // stopped.
    QCOMPARE(w.pbVoortgang->text(), QStringLiteral("2 of 5"));
    // Nothing failed: no summary, and the window is ready for the next batch.
    QVERIFY(dialogs->overzichten.isEmpty());
    QVERIFY(w.miConvert->isEnabled());
    QVERIFY(!w.miStop->isEnabled());
}

void TestMainLumaro::preview()
{
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    schrijf("film.srt", goedeSRT);
    schrijf("later.srt", goedeSRT);
    kiesSRTs({ "film.srt", "later.srt" });

    // No output yet: a click shows nothing.
    emit w.sgFiles->cellClicked(0, 0);
    QCOMPARE(w.tcData->currentWidget(), w.tiConvert);

    converteer();
    // The row keeps its "Ok", but without an output file there is nothing to show, and the click
    // must not leave the Convert tab or start loading.
    QFile::remove(pad("later.vtt"));
    emit w.sgFiles->cellClicked(1, 1);
    QCOMPARE(w.tcData->currentWidget(), w.tiConvert);
    QVERIFY(!w.isVoorbeeldBezig());

    // A real click on the "#" cell of the converted row.
    QSignalSpy geladen(&w, &TformLumaro::voorbeeldGeladen);
    const QRect vak = w.sgFiles->visualItemRect(w.sgFiles->item(0, TformLumaro::scCaption));
    // Item rectangles are in the coordinates of the viewport, the widget inside the scroll area,
    // so the click goes there and not to the table itself.
    QTest::mouseClick(w.sgFiles->viewport(), Qt::LeftButton, {}, vak.center());
    QVERIFY(geladen.wait(10000));
    QCOMPARE(w.tcData->currentWidget(), w.tiView);
    // The pane has LF line ends, and the line end that closes the file is not shown as an empty
    // last line: hence the replacement and the one character taken off.
    QCOMPARE(w.meVan->toPlainText(), QString::fromUtf8(goedeSRT).replace("\r\n", "\n").chopped(1));
    const QString uit = w.meNaar->toPlainText();
    QVERIFY2(uit.startsWith("WEBVTT"), qPrintable(uit));
    QVERIFY(uit.contains(QString::fromUtf8("Caf\xC3\xA9 au lait")));
    QVERIFY(!uit.contains('\r'));
    // Each pane names its file.
    QCOMPARE(w.laVan->text(), pad("film.srt"));
    QCOMPARE(w.laNaar->text(), pad("film.vtt"));
    // The memos can still be edited, and undo works again once they are filled.
    QVERIFY(!w.meVan->isReadOnly());
    QVERIFY(w.meVan->document()->isUndoRedoEnabled());
}

void TestMainLumaro::previewOnlyOfRowsConvertedHere()
{
    TformLumaro &w = *window;
    schrijf("a.srt", goedeSRT);
    schrijf("b.srt", fouteSRT);
    schrijf("c.srt", goedeSRT);
    // Older files at every output path.
    for (const char *naam : { "a.vtt", "b.vtt", "c.vtt" })
        schrijf(naam, "WEBVTT\n\nold\n");
    // All three outputs exist before the batch, and still no row may open: what counts is that the
    // row was converted in this window, not that a file lies at its output path.
    kiesSRTs({ "a.srt", "b.srt", "c.srt" });
    for (int r = 0; r < 3; ++r) {
        emit w.sgFiles->cellClicked(r, 2);
        QCOMPARE(w.tcData->currentWidget(), w.tiConvert);
    }
    QVERIFY(!w.isVoorbeeldBezig());

    dialogs->foutAntwoorden = { TFoutKeuze::overslaan };
    converteer();
    // The failed row keeps its old output, which is not this input's.
    emit w.sgFiles->cellClicked(1, 2);
    QCOMPARE(w.tcData->currentWidget(), w.tiConvert);
    QVERIFY(!w.isVoorbeeldBezig());
    emit w.sgFiles->cellClicked(2, 2);
    QTRY_VERIFY(!w.isVoorbeeldBezig());
    QCOMPARE(w.tcData->currentWidget(), w.tiView);
    QCOMPARE(w.laVan->text(), pad("c.srt"));

    // A new selection forgets what was converted.
    w.tcData->setCurrentWidget(w.tiConvert);
    kiesSRTs({ "a.srt", "c.srt" });
    emit w.sgFiles->cellClicked(1, 2);
    QCOMPARE(w.tcData->currentWidget(), w.tiConvert);
}

// Shows a file over the limit of the preview. Both the input and the output must be over it, or
// one of the panes would have no closing line to check; the two size checks guard that when
// groteSRT() changes.
void TestMainLumaro::previewOfLargeFile()
{
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QByteArray groot = groteSRT(60000);
    QVERIFY(groot.size() > voorbeeldLimiet);
    schrijf("groot.srt", groot);
    kiesSRTs({ "groot.srt" });
    converteer();
    const qint64 uitGrootte = QFileInfo(pad("groot.vtt")).size();
    QVERIFY(uitGrootte > voorbeeldLimiet);

    QSignalSpy geladen(&w, &TformLumaro::voorbeeldGeladen);
    emit w.sgFiles->cellClicked(0, 2);
    QVERIFY(geladen.wait(30000));
    QCOMPARE(w.tcData->currentWidget(), w.tiView);

    // The beginning of each file, in whole lines, and a last line that says how much.
    const QString van = w.meVan->toPlainText();
    const QString eersteLijn = QString::fromUtf8(groot.left(groot.indexOf('\r')));
    QVERIFY(van.startsWith(eersteLijn + "\n00:00:00,000 --> 00:00:00,500\n"));
    const QStringList vanRegels = van.split('\n');
    // Sizes are given in millions of bytes with one decimal, so the limit appears as 2.0 MB and
    // the test divides by 1e6 for the total.
    QVERIFY(vanRegels.last().startsWith("[Only the first 2.0 MB of "));
    QVERIFY(vanRegels.last().endsWith(
        QStringLiteral("of %1 MB are shown.]").arg(groot.size() / 1e6, 0, 'f', 1)));
    // Matches each kind of line that groteSRT() writes, from begin to end: a number, a line of
    // times, the text, or nothing. A line cut halfway through its times or text would not match.
    static const QRegularExpression heleRegel(
        QStringLiteral("^(\\d+|\\d\\d:\\d\\d:\\d\\d,\\d{3} --> \\d\\d:\\d\\d:\\d\\d,\\d{3}|"
                       "A line of some length, \\[noise\\] for the tidying|)$"));
    // The last line is the notice, so the one before it is where the file was cut.
    QVERIFY2(heleRegel.match(vanRegels[vanRegels.size() - 2]).hasMatch(),
        qPrintable(vanRegels[vanRegels.size() - 2]));
    // The notice comes on top of the limit; 200 characters are ample room for it.
    QVERIFY(van.size() < voorbeeldLimiet + 200);
    const QStringList naarRegels = w.meNaar->toPlainText().split('\n');
    QCOMPARE(naarRegels.first(), QStringLiteral("WEBVTT"));
    QVERIFY(naarRegels.last().startsWith("[Only the first "));
    QVERIFY(naarRegels.last().endsWith(
        QStringLiteral("of %1 MB are shown.]").arg(uitGrootte / 1e6, 0, 'f', 1)));
}

void TestMainLumaro::previewPanesScrollTogether()
{
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    schrijf("lang.srt", groteSRT(2000));
    kiesSRTs({ "lang.srt" });
    converteer();
    QSignalSpy geladen(&w, &TformLumaro::voorbeeldGeladen);
    emit w.sgFiles->cellClicked(0, 2);
    QVERIFY(geladen.wait(10000));

    QScrollBar *links = w.meVan->verticalScrollBar();
    QScrollBar *rechts = w.meNaar->verticalScrollBar();
    // Both ranges must be long enough for the half, the end and the beginning to be different
    // positions.
    QVERIFY(links->maximum() > 100 && rechts->maximum() > 100);
    links->setValue(links->maximum());
    QCOMPARE(rechts->value(), rechts->maximum());
    // The panes need not have the same number of lines, so what is passed on is the share of the
    // range. Rounding may put the other pane one line off.
    links->setValue(links->maximum() / 2);
    QVERIFY(qAbs(rechts->value() - rechts->maximum() / 2) <= 1);
    // The other direction: moving the right pane takes the left one along as well.
    rechts->setValue(0);
    QCOMPARE(links->value(), 0);
}

void TestMainLumaro::previewEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("tekst");

    const QString cafe = QString::fromUtf8("caf\xC3\xA9\nb");
    // The literal is split after the mark because a hexadecimal escape takes as many digits as
    // follow it: "\xBFcaf" would read c, a and f as digits.
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF"
                                                   "caf\xC3\xA9\r\nb\r\n")
                                     << cafe;
    QTest::newRow("UTF-8 without mark") << QByteArray("caf\xC3\xA9\nb\n") << cafe;
    // The byte E9 alone is not valid UTF-8, so the file is read with one byte for each character.
    // A CR by itself ends the line here.
    QTest::newRow("8-bit") << QByteArray("caf\xE9\rb") << cafe;
    // The text holds zero bytes, so its length must be given: two for the mark and two for each of
    // the six characters makes 14.
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE"
                                             "c\0a\0f\0\xE9\0\n\0b\0",
        14) << cafe;
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF"
                                             "\0c\0a\0f\0\xE9\0\n\0b",
        14) << cafe;
    QTest::newRow("empty") << QByteArray() << QString();
    // Only one line end is dropped from the end of the text. Of the two here, the first stays,
    // which keeps the blank line visible.
    QTest::newRow("blank last line kept") << QByteArray("a\n\n") << QStringLiteral("a\n");
}

void TestMainLumaro::previewEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, tekst);
    schrijf("voorbeeld.txt", bytes);
    const TVoorbeeld voorbeeld = leesVoorbeeld(pad("voorbeeld.txt"));
    QCOMPARE(voorbeeld.tekst, tekst);
    // Both numbers count the bytes of the file, with the mark and the line ends, not the
    // characters shown; they are equal because the file fits.
    QCOMPARE(voorbeeld.getoond, qint64(bytes.size()));
    QCOMPARE(voorbeeld.grootte, qint64(bytes.size()));
}

void TestMainLumaro::previewCutsWholeLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("limiet");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("getoond");

    // The first 10 bytes are two lines and the "d" of the third. The cut goes back to just after
    // the last line end, at 9, and that line end itself is not shown.
    QTest::newRow("LF") << QByteArray("een\ntwee\ndrie\n") << 10 << "een\ntwee" << 9;
    // A CR at the limit ends its line; the LF after it is left unread.
    QTest::newRow("CR LF at the limit")
        << QByteArray("een\r\ntwee\r\ndrie") << 10 << "een\ntwee" << 10;
    // Here the limit falls just before the CR of the second line, so that line does not count as
    // whole and the cut goes back to byte 5.
    QTest::newRow("CR LF before the limit") << QByteArray("een\r\ntwee\r\ndrie") << 9 << "een" << 5;
    QTest::newRow("CR") << QByteArray("een\rtwee\rdrie") << 9 << "een\ntwee" << 9;
    // The limit of 8 covers the mark's three bytes, "ab", its line end and "cd". The line of "cd"
    // has no end within it, so 3 + 3 = 6 bytes are used.
    QTest::newRow("UTF-8 mark counts") << QByteArray("\xEF\xBB\xBF"
                                                     "ab\ncd\nef")
                                       << 8 << "ab" << 6;
    // Without a line end there is no whole line to cut back to, so the cut falls before a
    // character instead: of the bytes of "caf" and the two of the accented letter, the first three
    // are kept.
    QTest::newRow("one long line, no character cut")
        << QByteArray("caf\xC3\xA9 caf\xC3\xA9") << 5 << "caf" << 3;
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE"
                                             "a\0\n\0b\0\n\0c\0",
        12) << 10 << "a\nb" << 10;
    // The ninth byte is the first half of a line end, which does not count. The cut goes back to
    // the end of the first line: two for the mark and four for "a" and its line end.
    QTest::newRow("UTF-16 LE, half a line end") << QByteArray("\xFF\xFE"
                                                              "a\0\n\0b\0\n\0c\0",
        12) << 9 << "a" << 6;
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF"
                                             "\0a\0\n\0b\0\n\0c",
        12) << 10 << "a\nb" << 10;
    // The limit of 7 falls inside the third character. Two bytes for the mark and two for each of
    // "a" and "b" make 6.
    QTest::newRow("UTF-16 LE without a line end") << QByteArray("\xFF\xFE"
                                                                "a\0b\0c\0d\0",
        10) << 7 << "ab" << 6;
    // A file that fits is not cut, even though its last line has no line end.
    QTest::newRow("exactly the limit") << QByteArray("een\ntwee") << 8 << "een\ntwee" << 8;
}

void TestMainLumaro::previewCutsWholeLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, limiet);
    QFETCH(QString, tekst);
    QFETCH(int, getoond);
    schrijf("voorbeeld.txt", bytes);
    const TVoorbeeld voorbeeld = leesVoorbeeld(pad("voorbeeld.txt"), limiet);
    QCOMPARE(voorbeeld.tekst, tekst);
    QCOMPARE(voorbeeld.getoond, qint64(getoond));
    QCOMPARE(voorbeeld.grootte, qint64(bytes.size()));
}

void TestMainLumaro::columnWidths_data()
{
    QTest::addColumn<int>("breedte");
    QTest::newRow("1155") << 1155;
    // Three widths in a row, so that at least one of them leaves an odd number of pixels to share,
    // whatever the font makes of the first two columns.
    QTest::newRow("1130") << 1130;
    QTest::newRow("1131") << 1131;
    QTest::newRow("1132") << 1132;
}

void TestMainLumaro::columnWidths()
{
    QFETCH(int, breedte);
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.sgFiles->resize(breedte, w.sgFiles->height());
    // The file names share what the number and status columns leave, less 25; halfway
    // goes to the even neighbour.
    const int rest = breedte - w.sgFiles->columnWidth(TformLumaro::scCaption)
        - w.sgFiles->columnWidth(TformLumaro::scStatus) - 25;
    // An odd rest of 1001 gives 500.5 and so 500; 1003 gives 501.5 and so 502. Adding a half and
    // cutting off would give 501 for the first.
    const int helft = rest % 2 == 0 ? rest / 2 : (rest / 2) % 2 == 0 ? rest / 2 : rest / 2 + 1;
    QCOMPARE(w.sgFiles->columnWidth(TformLumaro::scInput), helft);
    QCOMPARE(w.sgFiles->columnWidth(TformLumaro::scOutput), helft);
}

void TestMainLumaro::columnsFitTheirContents()
{
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QStringList veel;
    for (int i = 0; i < 10000; ++i)
        veel << pad(QStringLiteral("f%1.srt").arg(i));
    // None of these files exists: a selection lists names without looking at the files, which
    // makes 10000 rows cheap here.
    dialogs->bestanden.push_back(veel);
    kies("miSRTfiles");

    // The widest number and the widest status fit their cells beside the cell's margins
    // (and the status picture).
    const QFontMetrics maat = w.sgFiles->fontMetrics();
    // The margin that an item view leaves on both sides of a cell's text: the style's focus margin
    // and one pixel more, twice.
    const int marge = 2 * (w.sgFiles->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    QVERIFY(w.sgFiles->columnWidth(TformLumaro::scCaption)
        >= maat.horizontalAdvance(QStringLiteral("10000")) + marge);
    int status = 0;
    for (const char *tekst : { "Ok", "Error", "Skipped", "Not found", "No cues" })
        status = qMax(status, maat.horizontalAdvance(QLatin1String(tekst)));
    const int plaatje = w.sgFiles->style()->pixelMetric(QStyle::PM_SmallIconSize);
    QVERIFY(w.sgFiles->columnWidth(TformLumaro::scStatus) >= status + plaatje + 2 * marge);
    // The file columns still fill the grid.
    const int samen = w.sgFiles->columnWidth(TformLumaro::scCaption)
        + w.sgFiles->columnWidth(TformLumaro::scStatus)
        + w.sgFiles->columnWidth(TformLumaro::scInput)
        + w.sgFiles->columnWidth(TformLumaro::scOutput);
    // Both file columns get the same whole number of pixels, so together they may be one off the
    // space there is.
    QVERIFY(qAbs(samen + 25 - w.sgFiles->width()) <= 1);

    // Clear narrows the number column again.
    const int breed = w.sgFiles->columnWidth(TformLumaro::scCaption);
    kies("miClear");
    QVERIFY(w.sgFiles->columnWidth(TformLumaro::scCaption) < breed);
}

void TestMainLumaro::gridIsNotEditedAndTabLeavesIt()
{
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    schrijf("a.srt", goedeSRT);
    kiesSRTs({ "a.srt" });

    const QRect vak = w.sgFiles->visualItemRect(w.sgFiles->item(0, TformLumaro::scInput));
    // A double click, F2 and typing a letter are the usual ways to start editing in an item view;
    // none of them may open an editor or change the name.
    QTest::mouseDClick(w.sgFiles->viewport(), Qt::LeftButton, {}, vak.center());
    w.sgFiles->setFocus();
    QTest::keyClick(w.sgFiles, Qt::Key_F2);
    QTest::keyClick(w.sgFiles, Qt::Key_X);
    const QLineEdit *editor = w.sgFiles->viewport()->findChild<QLineEdit *>();
    QVERIFY(!editor || !editor->isVisible());
    QCOMPARE(cel(0, TformLumaro::scInput), QStringLiteral("a.srt"));

    QVERIFY(w.sgFiles->hasFocus());
    // In a table Tab normally goes to the next cell. Here it must leave the grid, so that the
    // keyboard can reach the other controls.
    QTest::keyClick(w.sgFiles, Qt::Key_Tab);
    QVERIFY(!w.sgFiles->hasFocus());
}

void TestMainLumaro::highlightedMenuItemReadable_data()
{
    QTest::addColumn<QString>("stijl");
    QTest::newRow("Fusion") << "Fusion";
    QTest::newRow("Windows") << "Windows";
}

// The text of a hovered menu item must stand out from what lies under it, whether the style
// highlights the item or not.
void TestMainLumaro::highlightedMenuItemReadable()
{
    QFETCH(QString, stijl);
    QStyle *vorige = QApplication::style();
    // The name is kept and not the style, because setStyle() deletes the style that was in use. At
    // the end a new one is made from the name.
    const QString vorigeNaam = vorige->name();
    QApplication::setStyle(QStyleFactory::create(stijl));
    // A window of its own under the new style. The old one is destroyed only after the new one has
    // been built.
    window = std::make_unique<TformLumaro>(*dialogs);
    TformLumaro &w = *window;
    // Convert, enabled, as a user sees it with files listed.
    schrijf("a.srt", goedeSRT);
    kiesSRTs({ "a.srt" });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    for (QAction *item : { w.miConvert, w.miOpen->menuAction() }) {
        const QRect vak = w.mbFromTo->actionGeometry(item);
        // A mouse move sent to the bar makes the item under it the active one, as hovering does;
        // no button is down, so nothing opens.
        QMouseEvent beweging(QEvent::MouseMove, vak.center(), w.mbFromTo->mapToGlobal(vak.center()),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.mbFromTo, &beweging);
        QCOMPARE(w.mbFromTo->activeAction(), item);
        const QImage beeld = w.mbFromTo->grab(vak).toImage();
        // The text lies right of the picture; its left margin shows the background.
        const int tekstBegin = beeld.width() / 2 - 4;
        // The grey value of the left margin stands for the background, and the largest difference
        // from it in the right half, where the text lies, for the contrast of the letters. It must
        // be over 100 on a scale of 255.
        const QColor achtergrond = beeld.pixelColor(2, beeld.height() / 2);
        int verschil = 0;
        for (int y = 2; y < beeld.height() - 4; ++y)
            for (int x = tekstBegin; x < beeld.width() - 2; ++x)
                verschil
                    = qMax(verschil, qAbs(qGray(beeld.pixel(x, y)) - qGray(achtergrond.rgb())));
        QVERIFY2(verschil > 100,
            qPrintable(QStringLiteral("%1: contrast %2").arg(item->text()).arg(verschil)));
    }
    // The window goes while its style still exists. cleanup() then resets an empty pointer, which
    // does nothing.
    window.reset();
    QApplication::setStyle(QStyleFactory::create(vorigeNaam));
}

void TestMainLumaro::busyGuardDuringBatch()
{
    TformLumaro &w = *window;
    for (const char *naam : { "a.srt", "b.srt", "c.srt" })
        schrijf(naam, goedeSRT);
    const QStringList lijst { pad("a.srt"), pad("b.srt"), pad("c.srt") };
    dialogs->bestanden.push_back(lijst);
    kies("miSRTfiles");

    // Stop is missing from this list on purpose: it is the one command that is enabled during a
    // batch, and it is checked apart.
    const QList<const char *> commandos { "miExit", "miClear", "miSRTfiles", "miSRTdir",
        "miVTTfiles", "miVTTdir", "miConvert", "miVerwijder", "miAnnotaties", "miOverzicht" };
    QList<bool> aanTijdens;
    bool stopAan = false;
    // At the first row the states are recorded, and then each command is chosen all the same. If
    // one got through, the dialogs would record a question, or the list, the direction or a status
    // would differ afterwards.
    connect(&w, &TformLumaro::rijGetoond, this, [&](int rij) {
        if (rij != 0)
            return;
        for (const char *naam : commandos)
            aanTijdens << actie(naam)->isEnabled();
        stopAan = w.miStop->isEnabled();
        for (const char *naam : commandos)
            kies(naam);
    });
    converteer();

    QCOMPARE(aanTijdens, QList<bool>(commandos.size(), false));
    QVERIFY(stopAan);
    // The one question is the selection at the beginning of this test.
    QCOMPARE(dialogs->bestandVragen.size(), 1);
    QCOMPARE(dialogs->mapVragen.size(), 0);
    QCOMPARE(lijstVan(w.deLeesFiles), lijst);
    QCOMPARE(w.teDoen, QStringLiteral("srt"));
    QVERIFY(w.deSRTs);
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Ok", "Ok", "Ok" }));
    for (const char *naam : commandos)
        QVERIFY2(actie(naam)->isEnabled(), naam);
    QVERIFY(!w.miStop->isEnabled());
}

void TestMainLumaro::busyGuardDuringFill()
{
    TformLumaro &w = *window;
    maakMap("leeg");
    maakMap("vol");
    for (const char *naam : { "vol/a.srt", "vol/b.srt", "vol/c.srt" })
        schrijf(naam, "");
    // A search without results first disables Convert. The fill that follows must enable it at its
    // end, and not before, which the rounds check.
    dialogs->mappen.push_back(pad("leeg"));
    kies("miSRTdir");
    QVERIFY(!w.miConvert->isEnabled());

    QList<bool> aanTijdens;
    // "ronde" numbers the rounds of messages, one for each of the three rows. In the second, with
    // the grid half filled, Clear is chosen and must do nothing.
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
    w.aantalTaken = 1;
    schrijf("a.srt", fouteSRT);
    schrijf("b.srt", goedeSRT);
    schrijf("c.srt", groteSRT(300000));
    for (const char *naam : { "d.srt", "e.srt" })
        schrijf(naam, goedeSRT);
    // No answer is queued for the failure of a.srt, and the batch goes on past it, so the scripted
    // dialogs do not stop a batch of their own accord.
    kiesSRTs({ "a.srt", "b.srt", "c.srt", "d.srt", "e.srt" });

    // The window is closed while c is in progress.
    bool zichtbaarNaSluiten = false;
    connect(&w, &TformLumaro::rijGetoond, this, [&](int rij) {
        if (rij != 1)
            return;
        // close() is refused for the moment: the window stays visible until the file in progress
        // is done, and it then closes by itself, which the last check waits for.
        w.close();
        zichtbaarNaSluiten = w.isVisible();
    });
    kies("miConvert");
    QTRY_VERIFY_WITH_TIMEOUT(!w.isBatchBezig(), 60000);

    QVERIFY(zichtbaarNaSluiten);
    QCOMPARE(kolom(TformLumaro::scStatus),
        QStringList({ "Error", "Ok", "Ok", "Not converted", "Not converted" }));
    QVERIFY(QFile::exists(pad("c.vtt")));
    QVERIFY(!QFile::exists(pad("d.vtt")));
    // Closing is no time for a summary.
    QCOMPARE(dialogs->foutVragen.size(), 1);
    QVERIFY(dialogs->overzichten.isEmpty());
    QTRY_VERIFY(!w.isVisible());
}

void TestMainLumaro::exitDestroysCueList()
{
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Without a batch running, Exit takes effect at once: the cue list is gone and the window
    // hidden before the command returns.
    kies("miExit");
    QVERIFY(!w.deSRTs);
    QVERIFY(!w.isVisible());
}

// The full stop is added when the last character's code is higher than that of the full stop
// itself, 0x2E. Space (0x20), "!" (0x21) and "-" (0x2D) are below it and stay as they are; "/"
// (0x2F) is just above it and gets one. An empty text stays empty.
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

void TestMainLumaro::namesShownWithoutControlCharacters_data()
{
    QTest::addColumn<QString>("naam");
    QTest::addColumn<QString>("getoond");
    // A backslash in a name is not doubled, so a name may look like an escape without holding a
    // control character. The result is for showing only and cannot be turned back into the name.
    QTest::newRow("plain") << QString::fromUtf8("caf\xC3\xA9 \\ 1.srt")
                           << QString::fromUtf8("caf\xC3\xA9 \\ 1.srt");
    QTest::newRow("line feed and tab") << "a\nb\tc"
                                       << "a\\nb\\tc";
    // Line feed, tab, carriage return and escape have a letter of their own; other control
    // characters are shown as two hexadecimal digits.
    QTest::newRow("escape") << "\x1B]0;title\x07.srt"
                            << "\\e]0;title\\x07.srt";
    // A control character above ASCII is written as its UTF-8 bytes: U+009B is C2 9B, and so gives
    // two escapes.
    QTest::newRow("carriage return, DEL, C1")
        << QString("a\rb\x7F") + QChar(0x9B) << "a\\rb\\x7F\\xC2\\x9B";
}

void TestMainLumaro::namesShownWithoutControlCharacters()
{
    QFETCH(QString, naam);
    QFETCH(QString, getoond);
    QCOMPARE(toonbaar(naam), getoond);
}

void TestMainLumaro::keyboardShortcuts_data()
{
    QTest::addColumn<QByteArray>("naam");
    QTest::addColumn<QKeySequence>("toets");
    QTest::newRow("Exit") << QByteArray("miExit") << QKeySequence(Qt::CTRL | Qt::Key_Q);
    QTest::newRow("Clear") << QByteArray("miClear") << QKeySequence(Qt::CTRL | Qt::Key_L);
    QTest::newRow("SRT (files)") << QByteArray("miSRTfiles") << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("SRT (dir)") << QByteArray("miSRTdir") << QKeySequence(Qt::CTRL | Qt::Key_D);
    QTest::newRow("VTT (files)") << QByteArray("miVTTfiles")
                                 << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
    QTest::newRow("VTT (dir)") << QByteArray("miVTTdir")
                               << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D);
    QTest::newRow("Convert") << QByteArray("miConvert") << QKeySequence(Qt::CTRL | Qt::Key_R);
    QTest::newRow("About") << QByteArray("miAbout") << QKeySequence(Qt::Key_F1);
    QTest::newRow("Outputs beside their inputs")
        << QByteArray("miNaastInvoer") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B);
    QTest::newRow("Outputs into a folder")
        << QByteArray("miUitvoerMap") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F);
    QTest::newRow("Keep existing outputs")
        << QByteArray("miBehouden") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K);
    QTest::newRow("Byte-order mark")
        << QByteArray("miBom") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M);
    QTest::newRow("Leave out cues whose time cannot be read")
        << QByteArray("miSlaCuesOver") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
}

// Each command has its own key, and the key chooses it in the shown window.
void TestMainLumaro::keyboardShortcuts()
{
    QFETCH(QByteArray, naam);
    QFETCH(QKeySequence, toets);
    TformLumaro &w = *window;

    // Gathers the keys of the bar and its three menus to see that none is empty or used twice. An
    // entry that opens a submenu is passed over along with what is in it.
    QList<QKeySequence> toetsen;
    QList<QAction *> items = w.mbFromTo->actions();
    for (QMenu *menu : { w.miOpen, w.miSettings, w.miHelp })
        items += menu->actions();
    for (QAction *item : items) {
        if (item->menu() || item->isSeparator())
            continue;
        QVERIFY2(!item->shortcut().isEmpty(), qPrintable(item->objectName()));
        QVERIFY2(!toetsen.contains(item->shortcut()), qPrintable(item->objectName()));
        toetsen << item->shortcut();
    }
    QCOMPARE(actie("miStop")->shortcut(), QKeySequence(Qt::Key_Escape));

    QCOMPARE(actie(naam.constData())->shortcut(), toets);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The dialogs that the commands open are cancelled.
    if (naam == "miConvert") {
        // Convert waits for something listed.
        schrijf("a.srt", goedeSRT);
        kiesSRTs({ "a.srt" });
    }
    // One cancel for each kind of dialog, whichever command this row chooses; what is not used
    // stays in the queue without effect.
    dialogs->bestanden.push_back(std::nullopt);
    dialogs->mappen.push_back(QString());
    // Counts how often the command was chosen: exactly once means that the key belongs to it
    // alone, since Qt does not trigger a key shared by two actions.
    QSignalSpy gekozen(actie(naam.constData()), &QAction::triggered);
    w.sgFiles->setFocus();
    QTest::keySequence(&w, toets);
    QCOMPARE(gekozen.size(), 1);
}

// Alt with a letter chooses a command on the bar or opens a menu, whose items have letters
// of their own.
void TestMainLumaro::altLetterMenus()
{
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    schrijf("a.srt", goedeSRT);
    kiesSRTs({ "a.srt" });

    // Clear stands on the bar itself, so Alt with its letter carries it out at once. Open and Help
    // only open their menus.
    QTest::keyClick(&w, Qt::Key_C, Qt::AltModifier);
    QVERIFY(w.deLeesFiles.isEmpty());
    QCOMPARE(w.sgFiles->rowCount(), 0);

    QTest::keyClick(&w, Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(w.miOpen->isVisible());
    dialogs->mappen.push_back(QString());
    // In an open menu the letter works without Alt, and the key goes to the menu and not to the
    // window.
    QTest::keyClick(w.miOpen, Qt::Key_D);
    QCOMPARE(dialogs->mapVragen.size(), 1);
    QCOMPARE(
        dialogs->mapVragen[0].titel, QStringLiteral("Select your basis SRT-reading directory "));
    QTRY_VERIFY(!w.miOpen->isVisible());

    QTest::keyClick(&w, Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY(w.miHelp->isVisible());
    QTest::keyClick(w.miHelp, Qt::Key_A);
    QCOMPARE(dialogs->overVensters.size(), 1);
    QTRY_VERIFY(!w.miHelp->isVisible());

    // The mnemonics of the bar differ from each other, and within each menu.
    for (const QList<QAction *> &groep : { w.mbFromTo->actions(), w.miOpen->actions(),
             w.miSettings->actions(), w.miHelp->actions() }) {
        QSet<QString> letters;
        for (const QAction *item : groep) {
            if (item->isSeparator())
                continue;
            const QKeySequence alt = QKeySequence::mnemonic(item->text());
            QVERIFY2(!alt.isEmpty(), qPrintable(item->text()));
            QVERIFY2(!letters.contains(alt.toString()), qPrintable(item->text()));
            letters << alt.toString();
        }
    }
}

// The commands that stand on the bar itself show their key after their text.
void TestMainLumaro::shortcutsShownOnTheBar()
{
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QFontMetrics maat = w.mbFromTo->fontMetrics();
    for (QAction *item : { w.miExit, w.miClear, w.miConvert, w.miStop }) {
        // Measured without the "&" of the mnemonic, which is not drawn as a character.
        const int tekst = maat.size(Qt::TextShowMnemonic, item->text()).width();
        const int toets
            = maat.horizontalAdvance(item->shortcut().toString(QKeySequence::NativeText));
        // The item must be wider than its text and its key together, with 16 pixels more; if the
        // key were not drawn, the item would be too narrow for that.
        QVERIFY2(w.mbFromTo->actionGeometry(item).width() > tekst + toets + 16,
            qPrintable(item->text()));
    }
    // A menu shows its items' keys itself; its title on the bar has none.
    const QRect open = w.mbFromTo->actionGeometry(w.miOpen->menuAction());
    QVERIFY(open.width() < maat.size(Qt::TextShowMnemonic, w.miOpen->title()).width() + 60);
}

void TestMainLumaro::aboutBox()
{
    TformLumaro &w = *window;
    kies("miAbout");
    QCOMPARE(dialogs->overVensters.size(), 1);
    const auto &[titel, tekst] = dialogs->overVensters[0];
    QCOMPARE(titel, QStringLiteral("About Lumaro"));
    QCOMPARE(tekst, overTekst());
    // The macro is a string literal and is joined to the one before it when the code is compiled,
    // so the box is checked against the version that the program was built with.
    QVERIFY(tekst.contains(QStringLiteral("Lumaro " LUMARO_VERSION)));
    QVERIFY(tekst.contains(QStringLiteral("Licence: MIT")));
    for (const char *woord : { "SRT (files)", "SRT (dir)", "Convert", "dropped", "View" })
        QVERIFY2(tekst.contains(QLatin1String(woord)), woord);
    QVERIFY(!w.windowIcon().isNull());
}

void TestMainLumaro::drop_data()
{
    QTest::addColumn<QStringList>("bestanden");
    QTest::addColumn<QStringList>("gesleept");
    QTest::addColumn<QString>("vooraf");
    // The answer to the question which way: "" when none is expected, "cancel", "srt", "vtt".
    QTest::addColumn<QString>("antwoord");
    QTest::addColumn<QString>("richting");
    QTest::addColumn<QStringList>("lijst");
    QTest::addColumn<QString>("regel1");

    // The files decide the direction over the one chosen before, "vtt", and upper and lower case
    // in the extension make no difference.
    QTest::newRow("SubRip files") << QStringList { "a.srt", "b.SRT" }
                                  << QStringList { "b.SRT", "a.srt" } << "vtt"
                                  << ""
                                  << "srt" << QStringList { "a.srt", "b.SRT" } << "";
    QTest::newRow("WebVTT file") << QStringList { "c.vtt" } << QStringList { "c.vtt" } << "srt"
                                 << ""
                                 << "vtt" << QStringList { "c.vtt" } << "";
    // After the answer "vtt" two files do not fit: the SubRip file and the text file, and both are
    // counted in the message.
    QTest::newRow("both kinds, answered")
        << QStringList { "a.srt", "c.vtt", "notes.txt" }
        << QStringList { "a.srt", "c.vtt", "notes.txt" } << ""
        << "vtt"
        << "vtt" << QStringList { "c.vtt" } << "2 dropped file(s) left out: not .vtt";
    QTest::newRow("both kinds, cancelled")
        << QStringList { "a.srt", "c.vtt" } << QStringList { "a.srt", "c.vtt" } << ""
        << "cancel"
        << "" << QStringList {} << "";
    // A folder by itself has no extension to go by, so the direction chosen earlier stands and
    // nothing is asked. Its WebVTT file is left out without a message, as a search does.
    QTest::newRow("folder, direction chosen before")
        << QStringList { "map/x.srt", "map/sub/y.srt", "map/z.vtt" } << QStringList { "map" }
        << "srt"
        << ""
        << "srt" << QStringList { "map/sub/y.srt", "map/x.srt" } << "";
    QTest::newRow("folder, asked")
        << QStringList { "map/x.srt", "map/z.vtt" } << QStringList { "map" } << ""
        << "vtt"
        << "vtt" << QStringList { "map/z.vtt" } << "";
    // The file next to the folder settles the direction, and the folder is then searched in it.
    QTest::newRow("folder and file")
        << QStringList { "f.srt", "map/x.srt", "map/z.vtt" } << QStringList { "map", "f.srt" } << ""
        << ""
        << "srt" << QStringList { "f.srt", "map/x.srt" } << "";
    QTest::newRow("no subtitle file")
        << QStringList { "notes.txt" } << QStringList { "notes.txt" } << ""
        << ""
        << "" << QStringList {} << "Nothing opened: no .srt or .vtt file or folder was dropped.";
}

// A drop opens its files as the Open commands would: the extensions decide the direction,
// folders are searched in it, and the window asks when the drop does not tell.
void TestMainLumaro::drop()
{
    QFETCH(QStringList, bestanden);
    QFETCH(QStringList, gesleept);
    QFETCH(QString, vooraf);
    QFETCH(QString, antwoord);
    QFETCH(QString, richting);
    QFETCH(QStringList, lijst);
    QFETCH(QString, regel1);
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    for (const QString &naam : bestanden) {
        maakMap(QFileInfo(naam).path());
        // The .vtt files get SubRip text as well. The direction comes from the names, and the
        // check at the end shows that such files convert "Ok".
        schrijf(naam, goedeSRT);
    }
    // Set directly, as if a direction had been chosen with an earlier command whose list is gone.
    w.teDoen = vooraf;
    if (antwoord == QLatin1String("cancel"))
        dialogs->richtingen.push_back(std::nullopt);
    else if (antwoord == QLatin1String("srt"))
        dialogs->richtingen.push_back(TRichtingKeuze::srtNaarVtt);
    else if (antwoord == QLatin1String("vtt"))
        dialogs->richtingen.push_back(TRichtingKeuze::vttNaarSrt);
    QList<QUrl> urls;
    for (const QString &naam : gesleept)
        urls << QUrl::fromLocalFile(pad(naam));

    QVERIFY(laatVallen(w.sgFiles->viewport(), urls));
    QCOMPARE(dialogs->richtingVragen.size(), antwoord.isEmpty() ? 0 : 1);
    // An answer left in the queue would mean that the window did not ask what this row expects.
    QVERIFY(dialogs->richtingen.empty());
    QStringList paden;
    for (const QString &naam : lijst)
        paden << pad(naam);
    QCOMPARE(lijstVan(w.deLeesFiles), paden);
    QCOMPARE(w.laFooter1->text(), regel1);
    if (lijst.isEmpty()) {
        // Nothing was opened: the window is as it was.
        QCOMPARE(w.teDoen, vooraf);
        QCOMPARE(w.sgFiles->rowCount(), 0);
        return;
    }
    QCOMPARE(w.teDoen, richting);
    QCOMPARE(w.sgFiles->rowCount(), lijst.size());
    const QString uit = richting == QLatin1String("srt") ? ".vtt" : ".srt";
    QCOMPARE(cel(0, TformLumaro::scOutput), QFileInfo(lijst[0]).completeBaseName() + uit);
    QVERIFY(w.miConvert->isEnabled());
    // The general rule for the bar: the number of rows less one, and at least 1.
    QCOMPARE(w.pbVoortgang->maximum(), qMax(int(lijst.size()) - 1, 1));
    // The next directory chooser opens at what was dropped.
    const QString eerste = QFileInfo(pad(gesleept[0])).isDir() ? pad(gesleept[0])
                                                               : QFileInfo(pad(gesleept[0])).path();
    // A dropped folder is itself the start, a dropped file gives the folder it lies in; the first
    // of what was dropped decides.
    QCOMPARE(w.leesDir, eerste + "/");
    QCOMPARE(w.edLeesDir->text(), w.leesDir);

    // What was dropped converts like any other list.
    converteer();
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList(lijst.size(), QStringLiteral("Ok")));
}

// The memos and the edit box leave a drop to the window rather than take its text; a drop
// that is no local file, or that comes while a fill or a batch runs, is refused.
void TestMainLumaro::dropAnywhereButNotWhileBusy()
{
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    schrijf("a.srt", goedeSRT);
    schrijf("b.vtt", goedeVTT);
    const QList<QUrl> a { QUrl::fromLocalFile(pad("a.srt")) };

    // Only the visible tab can receive a drop, so the tab of the two panes is brought to the front
    // first.
    w.tcData->setCurrentWidget(w.tiView);
    for (QWidget *doel : { static_cast<QWidget *>(w.meVan), static_cast<QWidget *>(w.meNaar) }) {
        // Empties the list alone, so that the next check sees the result of this drop and not of
        // the one before.
        w.deLeesFiles.clear();
        QVERIFY(laatVallen(doel, a));
        QCOMPARE(lijstVan(w.deLeesFiles), QStringList({ pad("a.srt") }));
        QCOMPARE(qobject_cast<QPlainTextEdit *>(doel)->toPlainText(), QString());
    }
    w.tcData->setCurrentWidget(w.tiConvert);
    w.deLeesFiles.clear();
    QVERIFY(laatVallen(w.edLeesDir, a));
    QCOMPARE(lijstVan(w.deLeesFiles), QStringList({ pad("a.srt") }));
    // The box shows the folder of the dropped file; the text that was offered along with the drop
    // is not in it.
    QCOMPARE(w.edLeesDir->text(), tmp->path() + "/");

    QVERIFY(
        !laatVallen(w.sgFiles->viewport(), { QUrl(QStringLiteral("https://example.org/a.srt")) }));
    QCOMPARE(lijstVan(w.deLeesFiles), QStringList({ pad("a.srt") }));

    // During a fill a drop is refused, and so is one that arrived just before it began.
    maakMap("vol");
    for (const char *naam : { "vol/x.srt", "vol/y.srt" })
        schrijf(naam, goedeSRT);
    QList<bool> genomen;
    dialogs->bijBerichten = [&](int) {
        // Only in the first round: the attempt itself processes messages, and one attempt is
        // enough.
        if (!genomen.isEmpty())
            return;
        genomen << laatVallen(w.sgFiles->viewport(), { QUrl::fromLocalFile(pad("b.vtt")) });
        // Called directly for the drop that was accepted before the fill began and whose opening
        // comes only now. It must have no effect, or the list of the fill would be replaced
        // halfway.
        w.openGesleept({ pad("b.vtt") });
    };
    dialogs->mappen.push_back(pad("vol"));
    kies("miSRTdir");
    QCOMPARE(genomen, QList<bool>({ false }));
    QCOMPARE(w.teDoen, QStringLiteral("srt"));
    QCOMPARE(lijstVan(w.deLeesFiles), QStringList({ pad("vol/x.srt"), pad("vol/y.srt") }));
    dialogs->bijBerichten = nullptr;

    // And during a batch.
    bool batchGenomen = true;
    connect(&w, &TformLumaro::rijGetoond, this, [&](int rij) {
        if (rij == 0)
            batchGenomen = laatVallen(w.sgFiles->viewport(), { QUrl::fromLocalFile(pad("b.vtt")) });
    });
    converteer();
    QVERIFY(!batchGenomen);
    QCOMPARE(w.teDoen, QStringLiteral("srt"));
}

// The folders where the dialogs open, the window's size and the splitter come back after a
// restart; a fresh settings location gives the defaults (startState).
void TestMainLumaro::settingsSurviveRestart()
{
    maakMap("films");
    maakMap("series");
    schrijf("films/a.srt", goedeSRT);
    {
        TformLumaro &w = *window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.resize(900, 500);
        w.tcData->setCurrentWidget(w.tiView);
        // The sizes of a splitter are real only while it is laid out, which is why its tab is in
        // front, both here and after the restart.
        w.Splitter1->setSizes({ 300, 595 });
        kiesSRTs({ "films/a.srt" });
        dialogs->mappen.push_back(pad("series"));
        kies("miVTTdir");
        // A cancelled chooser does not forget the folder chosen before.
        dialogs->mappen.push_back(QString());
        kies("miSRTdir");
        // This folder does not exist. The choice is kept as it is, without the folder being made.
        dialogs->mappen.push_back(pad("uit"));
        kies("miUitvoerMap");
        kies("miBehouden");
        kies("miBom");
        kies("miSlaCuesOver");
        w.close();
    }
    // The first window is gone before the second is made, as in a restart, so the second can only
    // know what was written to the settings.
    window.reset();

    window = std::make_unique<TformLumaro>(*dialogs);
    TformLumaro &w = *window;
    // Compared before show(), so the size comes from the settings and not from the window system.
    QCOMPARE(w.size(), QSize(900, 500));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.tcData->setCurrentWidget(w.tiView);
    QCOMPARE(w.Splitter1->sizes().value(0), 300);
    // The folder shown in the box is not kept, only the folders in which the dialogs open.
    QCOMPARE(w.edLeesDir->text(), QStringLiteral("Lees Directory"));
    QCOMPARE(w.uitvoerMap, pad("uit"));
    QVERIFY(w.miUitvoerMap->isChecked() && !w.miNaastInvoer->isChecked());
    QVERIFY(w.nietVervangen && w.miBehouden->isChecked());
    QVERIFY(!w.metBom && !w.miBom->isChecked());
    QVERIFY(w.slaFouteCuesOver && w.miSlaCuesOver->isChecked());

    dialogs->bestanden.push_back(std::nullopt);
    kies("miVTTfiles");
    // The file dialog opens where the files were chosen last, the folder dialog where a folder
    // was: two separate memories, each shared by both directions.
    QCOMPARE(dialogs->bestandVragen.last().startMap, pad("films") + "/");
    dialogs->mappen.push_back(QString());
    kies("miSRTdir");
    QCOMPARE(dialogs->mapVragen.last().startMap, pad("series") + "/");
}

// The choices of Settings start as the converter's defaults: outputs beside their inputs,
// replaced, with a byte-order mark. The output folder is chosen in a folder dialog, which
// opens where it was last; a cancel leaves the choice as it was.
void TestMainLumaro::settingsMenu()
{
    TformLumaro &w = *window;
    // Next to last on the bar, before Help.
    QCOMPARE(
        w.mbFromTo->actions().value(w.mbFromTo->actions().size() - 2), w.miSettings->menuAction());
    QCOMPARE(w.miSettings->title(), QStringLiteral("Se&ttings"));
    QVERIFY(w.miNaastInvoer->isChecked() && !w.miUitvoerMap->isChecked());
    QVERIFY(!w.miBehouden->isChecked() && w.miBom->isChecked());
    QVERIFY(w.uitvoerMap.isEmpty() && !w.nietVervangen && w.metBom);
    // The brackets in the heading are empty as long as outputs go beside their inputs; otherwise
    // they hold the output folder.
    const QString kop = w.sgFiles->horizontalHeaderItem(TformLumaro::scOutput)->text();
    QCOMPARE(kop, QStringLiteral("Output-file(s) ()"));

    dialogs->mappen.push_back(pad("uit"));
    kies("miUitvoerMap");
    QCOMPARE(dialogs->mapVragen.last().titel, QStringLiteral("Select the folder for the outputs"));
    QCOMPARE(dialogs->mapVragen.last().startMap, QString());
    QCOMPARE(w.uitvoerMap, pad("uit"));
    QVERIFY(!w.miNaastInvoer->isChecked() && w.miUitvoerMap->isChecked());
    QCOMPARE(w.sgFiles->horizontalHeaderItem(TformLumaro::scOutput)->text(),
        "Output-file(s) (" + pad("uit") + ")");

    dialogs->mappen.push_back(QString());
    kies("miUitvoerMap");
    QCOMPARE(dialogs->mapVragen.last().startMap, pad("uit"));
    QCOMPARE(w.uitvoerMap, pad("uit"));
    QVERIFY(w.miUitvoerMap->isChecked());

    kies("miNaastInvoer");
    QVERIFY(w.uitvoerMap.isEmpty() && w.miNaastInvoer->isChecked());
    QCOMPARE(w.sgFiles->horizontalHeaderItem(TformLumaro::scOutput)->text(), kop);
    // A cancel now leaves the outputs beside their inputs; the dialog opens where it was.
    dialogs->mappen.push_back(QString());
    kies("miUitvoerMap");
    // The folder is still remembered although it is no longer in use, so uitvoerMap being empty
    // says only that it is not used now.
    QCOMPARE(dialogs->mapVragen.last().startMap, pad("uit"));
    QVERIFY(w.uitvoerMap.isEmpty() && w.miNaastInvoer->isChecked() && !w.miUitvoerMap->isChecked());

    kies("miBehouden");
    kies("miBom");
    QVERIFY(w.nietVervangen && !w.metBom);
}

// With an output folder the grid shows where each output goes, and the batch writes it
// there: a file picked itself straight in, the files of a folder searched or dropped with
// their sub-folders. Nothing is written beside the inputs.
void TestMainLumaro::outputFolder()
{
    // The output folder is never made by the test: the batch creates it, with the sub-folder s1.
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    maakMap("films/s1");
    maakMap("los");
    schrijf("films/a.srt", goedeSRT);
    schrijf("films/s1/b.srt", goedeSRT);
    schrijf("los/c.srt", goedeSRT);
    dialogs->mappen.push_back(pad("films"));
    kies("miSRTdir");
    QCOMPARE(kolom(TformLumaro::scOutput), QStringList({ "a.vtt", "b.vtt" }));
    dialogs->mappen.push_back(pad("uit"));
    kies("miUitvoerMap");
    // Choosing a folder rewrites the rows that are listed already. The second output now shows its
    // place below the folder that was searched.
    QCOMPARE(kolom(TformLumaro::scOutput), QStringList({ "a.vtt", "s1/b.vtt" }));
    converteer();
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Ok", "Ok" }));
    QCOMPARE(lees(pad("uit/a.vtt")), lees(pad("uit/s1/b.vtt")));
    QVERIFY(lees(pad("uit/a.vtt")).startsWith("\xEF\xBB\xBFWEBVTT"));
    QVERIFY(!QFile::exists(pad("films/a.vtt")) && !QFile::exists(pad("films/s1/b.vtt")));
    QCOMPARE(w.laFooter3->text(), pad("uit/s1/b.vtt"));

    // The preview shows the output where it was written.
    emit w.sgFiles->cellClicked(1, TformLumaro::scInput);
    QTRY_VERIFY(!w.isVoorbeeldBezig());
    QCOMPARE(w.laNaar->text(), pad("uit/s1/b.vtt"));

    // Picked as files, the same inputs have no searched folder to be relative to, so b.srt loses
    // its sub-folder and its output goes straight into the output folder.
    kiesSRTs({ "films/s1/b.srt", "los/c.srt" });
    QCOMPARE(kolom(TformLumaro::scOutput), QStringList({ "b.vtt", "c.vtt" }));
    converteer();
    QVERIFY(QFile::exists(pad("uit/b.vtt")) && QFile::exists(pad("uit/c.vtt")));

    // Dropping the folder gives the sub-folder again, as the search did.
    QVERIFY(laatVallen(w.sgFiles->viewport(), { QUrl::fromLocalFile(pad("films")) }));
    QCOMPARE(kolom(TformLumaro::scOutput), QStringList({ "a.vtt", "s1/b.vtt" }));
}

// Settings go through the batch plan as the converter's options do: a kept output skips its
// row, an output in the folder that is an input of the list is never written, and without
// the byte-order mark the outputs begin with their text.
void TestMainLumaro::outputChoicesInTheBatch()
{
    schrijf("a.srt", goedeSRT);
    schrijf("a.vtt", "old");
    schrijf("b.srt", goedeSRT);
    // Turned on for the first batch and off again before the second, in which the skips come from
    // the inputs and not from this choice.
    kies("miBehouden");
    kiesSRTs({ "a.srt", "b.srt" });
    converteer();
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Skipped", "Ok" }));
    QCOMPARE(lees(pad("a.vtt")), QByteArray("old"));
    QCOMPARE(dialogs->overzichten.size(), 1);
    QCOMPARE(dialogs->overzichten[0].regels,
        QList<TOverzichtRegel>({ { pad("a.srt"), "Skipped", "The output exists." } }));

    kies("miBehouden");
    kies("miBom");
    dialogs->mappen.push_back(tmp->path());
    kies("miUitvoerMap");
    // In the folder a.vtt is the output of a.srt and an input of the list too.
    maakMap("c");
    schrijf("c/a.srt", goedeSRT);
    // The sorted order is a.vtt, b.srt, c/a.srt, by whole paths and not by the names shown. The
    // outputs of the first and the last would both be a.vtt in the chosen folder: for the one it
    // is its own input, for the other a listed input, hence the two different messages.
    kiesSRTs({ "c/a.srt", "a.vtt", "b.srt" });
    converteer();
    QCOMPARE(kolom(TformLumaro::scInput), QStringList({ "a.vtt", "b.srt", "a.srt" }));
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Skipped", "Ok", "Skipped" }));
    QCOMPARE(lees(pad("a.vtt")), QByteArray("old"));
    QCOMPARE(dialogs->overzichten.last().regels,
        QList<TOverzichtRegel>({ { pad("a.vtt"), "Skipped", "The output would replace the input." },
            { pad("c/a.srt"), "Skipped",
                "The output would replace the listed input " + pad("a.vtt") + "." } }));
    QVERIFY(lees(pad("b.vtt")).startsWith("WEBVTT\r\n"));
}

// A file in another encoding converts and says so in its status cell's tooltip and the
// summary; the View tab shows it decoded. One whose encoding cannot be told fails with the
// hint to choose it; chosen, every input is read in it.
void TestMainLumaro::inputsInOtherEncodings()
{
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The commands of this choice are named after the encoding, with "auto" for detection.
    QVERIFY(actie("miCodering-auto")->isChecked());
    schrijf("a.srt", goedeSRT);
    // The two accented letters are single bytes, which is not valid UTF-8 but reads well as
    // windows-1252.
    schrijf("b.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nna\xEFve caf\xE9\r\n");
    schrijf("c.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\n\xFF\xFE\xFD\xFC\x80\x81 \xFF\r\n");
    kiesSRTs({ "a.srt", "b.srt", "c.srt" });
    dialogs->foutAntwoorden = { TFoutKeuze::overslaan };
    converteer();

    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Ok", "Ok", "Error" }));
    // Only a reading in another encoding is reported. UTF-8 that was detected leaves the tooltip
    // empty.
    QCOMPARE(w.sgFiles->item(0, TformLumaro::scStatus)->toolTip(), QString());
    QCOMPARE(w.sgFiles->item(1, TformLumaro::scStatus)->toolTip(),
        QStringLiteral("Read as windows-1252."));
    // This message ends in a bracket, whose code is below that of the full stop, so none is added.
    // The shorter message further on ends in a letter and does get one.
    const QString hint = QString::fromUtf8(
        "No mapping for the Unicode character exists in the target multi-byte code page (the "
        "file is not UTF-8 and its encoding could not be told; choose it under Settings \u203A "
        "Encoding of the inputs)");
    QCOMPARE(dialogs->foutVragen.size(), 1);
    QCOMPARE(dialogs->foutVragen[0].melding, hint);
    QCOMPARE(dialogs->overzichten.size(), 1);
    QList<TOverzichtRegel> regels;
    regels.append({ pad("b.srt"), "Ok", "Read as windows-1252." });
    regels.append({ pad("c.srt"), "Error", hint });
    QCOMPARE(dialogs->overzichten[0].regels, regels);

    QSignalSpy geladen(&w, &TformLumaro::voorbeeldGeladen);
    emit w.sgFiles->cellClicked(1, 1);
    QVERIFY(geladen.wait(10000));
    QCOMPARE(w.meVan->toPlainText(),
        QString::fromUtf8("1\n00:00:01,000 --> 00:00:02,000\nna\xC3\xAFve caf\xC3\xA9"));

    // Chosen, the encoding reads every input, UTF-8 ones too, and the summary lists them.
    kies("miCodering-koi8-r");
    QCOMPARE(w.codering, QStringLiteral("koi8-r"));
    QVERIFY(!actie("miCodering-auto")->isChecked());
    converteer();
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Ok", "Ok", "Ok" }));
    // All three are listed, a.srt included: with a chosen encoding nothing is detected, and each
    // file was read as koi8-r.
    QCOMPARE(dialogs->overzichten.last().regels.size(), 3);
    QCOMPARE(
        w.sgFiles->item(2, TformLumaro::scStatus)->toolTip(), QStringLiteral("Read as koi8-r."));
    // The same two bytes now give Cyrillic letters, written to the output in UTF-8: EF becomes
    // U+041E and E9 becomes U+0418.
    QVERIFY(lees(pad("b.vtt")).contains("na\xD0\x9Eve caf\xD0\x98"));

    // UTF-8 only: as before this setting came, the file that is not fails without the hint.
    kies("miCodering-utf-8");
    dialogs->foutAntwoorden = { TFoutKeuze::allesOverslaan };
    converteer();
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Ok", "Error", "Error" }));
    QCOMPARE(dialogs->foutVragen.last().melding,
        QStringLiteral("No mapping for the Unicode character exists in the target multi-byte "
                       "code page."));
}

// The encoding chosen comes back after a restart; a name this system does not know is
// replaced by Detect.
void TestMainLumaro::encodingSettingSurvivesRestart()
{
    kies("miCodering-windows-1250");
    // Written to the settings as soon as it is chosen, without waiting for the window to close.
    // The next line relies on that, since the new window is built while the old one still exists.
    QCOMPARE(QSettings().value("invoer/codering").toString(), QStringLiteral("windows-1250"));
    window = std::make_unique<TformLumaro>(*dialogs);
    QCOMPARE(window->codering, QStringLiteral("windows-1250"));
    QVERIFY(actie("miCodering-windows-1250")->isChecked());

    kies("miCodering-auto");
    // Detection is stored as "auto" but held in the window as an empty string.
    QCOMPARE(QSettings().value("invoer/codering").toString(), QStringLiteral("auto"));
    QSettings().setValue("invoer/codering", "no-such-encoding");
    window = std::make_unique<TformLumaro>(*dialogs);
    QVERIFY(window->codering.isEmpty());
    QVERIFY(actie("miCodering-auto")->isChecked());
}

// Settings › Tidying: three choices, on by default, each with its key, kept for the next run
// and passed to the batch.
void TestMainLumaro::tidyingChoices()
{
    const QList<std::pair<const char *, QKeySequence>> keuzes {
        { "miAnnotaties", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A) },
        { "miRegels", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L) },
        { "miTijden", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T) },
    };
    for (const auto &[naam, toets] : keuzes) {
        QVERIFY(actie(naam)->isCheckable() && actie(naam)->isChecked());
        QCOMPARE(actie(naam)->shortcut(), toets);
        QVERIFY(
            window->findChild<QMenu *>(QStringLiteral("miMooi"))->actions().contains(actie(naam)));
    }
    // The first cue has an annotation, and its time overlaps that of the second between 3 and 4 s.
    // Tidied, it ends at 3.5 s, the middle of the overlap.
    schrijf("a.srt",
        "1\r\n00:00:01,000 --> 00:00:04,000\r\n[door slams]\r\nWho is there?\r\n\r\n"
        "2\r\n00:00:03,000 --> 00:00:05,000\r\nMe.\r\n");
    kiesSRTs({ "a.srt" });
    converteer();
    QVERIFY(!lees(pad("a.vtt")).contains("[door slams]"));
    QVERIFY(lees(pad("a.vtt")).contains("00:00:01.000 --> 00:00:03.500"));

    kies("miAnnotaties");
    kies("miTijden");
    QVERIFY(!window->mooi.annotaties && window->mooi.regels && !window->mooi.tijden);
    converteer();
    // The choice for the lines is still on, and either layout of the two lines is accepted here:
    // this check is about the annotation only.
    QVERIFY(lees(pad("a.vtt")).contains("[door slams]\r\nWho is there?")
        || lees(pad("a.vtt")).contains("[door slams] Who is there?"));
    QVERIFY(lees(pad("a.vtt")).contains("00:00:01.000 --> 00:00:04.000"));

    // The next run starts with the choices of this one.
    window.reset();
    // The old window is gone by now, so the choices can only come from the settings.
    window = std::make_unique<TformLumaro>(*dialogs);
    QVERIFY(!actie("miAnnotaties")->isChecked());
    QVERIFY(actie("miRegels")->isChecked());
    QVERIFY(!actie("miTijden")->isChecked());
    QVERIFY(!window->mooi.annotaties && window->mooi.regels && !window->mooi.tijden);
}

// A batch starts with every status cleared; a stopped one marks the rows it never reached
// "Not converted" and says so in the first status line. The summary can be shown again, and
// a failed row's status holds its message as a tooltip.
void TestMainLumaro::batchClearsStatusesAndStopSaysWhatWasLeft()
{
    TformLumaro &w = *window;
    w.aantalTaken = 1;
    for (const char *naam : { "a.srt", "b.srt", "c.srt" })
        schrijf(naam, goedeSRT);
    kiesSRTs({ "a.srt", "b.srt", "c.srt" });
    QVERIFY(!actie("miOverzicht")->isEnabled());
    converteer();
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Ok", "Ok", "Ok" }));
    // The summary can be asked for after any batch that has run, also one that had nothing to
    // report and showed none.
    QVERIFY(actie("miOverzicht")->isEnabled());

    schrijf("a.srt", fouteSRT);
    // Without the outputs of the first batch, a missing b.vtt afterwards proves that the second
    // one did not convert it.
    QFile::remove(pad("b.vtt"));
    QFile::remove(pad("c.vtt"));
    QStringList bijVraag;
    dialogs->bijFoutVraag
        = [&](const TScriptedDialogs::TFoutVraag &) { bijVraag = kolom(TformLumaro::scStatus); };
    dialogs->foutAntwoorden.push_back(TFoutKeuze::stoppen);
    converteer();
    // No "Ok" of the batch before stood beside a file that this one had not converted.
    QCOMPARE(bijVraag, QStringList({ "Error", "", "" }));
    QCOMPARE(
        kolom(TformLumaro::scStatus), QStringList({ "Error", "Not converted", "Not converted" }));
    QVERIFY(!QFile::exists(pad("b.vtt")));
    QCOMPARE(w.laFooter1->text(),
        QStringLiteral(
            "Stopped: 0 converted, 1 failed, 0 skipped, 0 without cues, 2 not converted"));
    // The status cell has the whole message as its tooltip; the rows that were never reached have
    // none.
    QCOMPARE(
        w.sgFiles->item(0, TformLumaro::scStatus)->toolTip(), dialogs->foutVragen.last().melding);
    QVERIFY(w.sgFiles->item(1, TformLumaro::scStatus)->toolTip().isEmpty());
    QCOMPARE(dialogs->overzichten.size(), 1);
    QCOMPARE(dialogs->overzichten.last().kop, w.laFooter1->text());

    kies("miOverzicht");
    QCOMPARE(dialogs->overzichten.size(), 2);
    QCOMPARE(dialogs->overzichten[1].kop, dialogs->overzichten[0].kop);
    QCOMPARE(dialogs->overzichten[1].regels, dialogs->overzichten[0].regels);
}

// The estimate of the time left counts the files' work, not the time that the question
// about a failure stood open.
void TestMainLumaro::timeLeftLeavesOutTheQuestion()
{
    TformLumaro &w = *window;
    w.aantalTaken = 1;
    schrijf("a.srt", fouteSRT);
    for (const char *naam : { "b.srt", "c.srt", "d.srt" })
        schrijf(naam, goedeSRT);
    kiesSRTs({ "a.srt", "b.srt", "c.srt", "d.srt" });
    // Long enough to count: 1.5 s for two files would leave 1.5 s for the other two, and the bar
    // would show an estimate of about 2 s.
    dialogs->bijFoutVraag = [](const TScriptedDialogs::TFoutVraag &) { QThread::msleep(1500); };
    QString naVraag;
    connect(&w, &TformLumaro::rijGetoond, this, [&](int rij) {
        if (rij == 1)
            naVraag = w.pbVoortgang->format();
    });
    converteer();
    // The real work on the two small files takes too little time for an estimate, so only the
    // counts are shown.
    QCOMPARE(naVraag, QStringLiteral("2 of 4"));
}

// An empty grid has no rows and says how to begin; Convert waits for something listed.
void TestMainLumaro::emptyGridSaysHowToBegin()
{
    TformLumaro &w = *window;
    QCOMPARE(w.sgFiles->rowCount(), 0);
    // The window is not shown in this test, so isVisible() would be false for everything.
    // isVisibleTo() tells whether the label would appear along with the window.
    QVERIFY(w.laLeeg->isVisibleTo(&w));
    for (const char *toets : { "Ctrl+O", "Ctrl+Shift+O", "Ctrl+D", "Ctrl+Shift+D", "drop" })
        QVERIFY2(w.laLeeg->text().contains(QLatin1String(toets)), toets);
    QVERIFY(!actie("miConvert")->isEnabled());
    kies("miConvert");
    QCOMPARE(dialogs->informaties, QStringList());

    schrijf("a.srt", goedeSRT);
    kiesSRTs({ "a.srt" });
    QVERIFY(!w.laLeeg->isVisibleTo(&w));
    QVERIFY(actie("miConvert")->isEnabled());
    kies("miClear");
    QVERIFY(w.laLeeg->isVisibleTo(&w));
    QVERIFY(!actie("miConvert")->isEnabled());
}

// The selected rows: names elided in the middle with the whole path as tooltip, Remove from
// list (Delete), Open containing folder, Copy path (Ctrl+C), from the context menu or by key.
void TestMainLumaro::selectedRowsRemoveOpenCopy()
{
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    maakMap("s1");
    const QString lang
        = QStringLiteral("A very long name of a series, season one, episode %1.en.srt");
    // The names are long enough to be shortened in the grid and differ only near the end, so the
    // middle is where letters can be missed.
    for (int i = 1; i <= 3; ++i)
        schrijf(QStringLiteral("s1/") + lang.arg(i), goedeSRT);
    kiesSRTs({ "s1/" + lang.arg(1), "s1/" + lang.arg(2), "s1/" + lang.arg(3) });
    QCOMPARE(w.sgFiles->textElideMode(), Qt::ElideMiddle);
    QCOMPARE(w.sgFiles->item(1, TformLumaro::scInput)->toolTip(), pad("s1/" + lang.arg(2)));
    // The extension of four characters is taken off and the new one added; the tooltip shows the
    // whole path of the output.
    QCOMPARE(w.sgFiles->item(1, TformLumaro::scOutput)->toolTip(),
        pad("s1/" + lang.arg(2)).chopped(4) + ".vtt");
    for (const char *naam : { "miVerwijder", "miOpenMap", "miKopieerPad" })
        QVERIFY(w.sgFiles->actions().contains(actie(naam)));
    QCOMPARE(w.sgFiles->contextMenuPolicy(), Qt::ActionsContextMenu);

    w.sgFiles->setFocus();
    w.sgFiles->selectRow(0);
    // Adds the third row to the first, leaving the one between them out, so that each command has
    // to deal with a selection that is not one block.
    w.sgFiles->selectionModel()->select(
        w.sgFiles->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Text from an earlier copy must not let the check pass.
    QApplication::clipboard()->clear();
    QTest::keySequence(w.sgFiles, QKeySequence::Copy);
    // One path to a line in the order of the grid, with a line end after the last one too.
    QCOMPARE(QApplication::clipboard()->text(),
        pad("s1/" + lang.arg(1)) + "\n" + pad("s1/" + lang.arg(3)) + "\n");
    kies("miOpenMap");
    // Both rows lie in the same folder, which is opened once.
    QCOMPARE(dialogs->geopendeMappen, QStringList({ pad("s1") }));

    QTest::keyClick(w.sgFiles, Qt::Key_Delete);
    // The rows leave the list as well as the grid, and the one that is left is numbered from 1
    // again. The files themselves are not touched by this: only their conversion is dropped.
    QCOMPARE(lijstVan(w.deLeesFiles), QStringList({ pad("s1/" + lang.arg(2)) }));
    QCOMPARE(kolom(TformLumaro::scCaption), QStringList({ "1" }));
    QCOMPARE(kolom(TformLumaro::scInput), QStringList({ lang.arg(2) }));
    converteer();
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Ok" }));
    QVERIFY(!QFile::exists(pad("s1/" + lang.arg(1)).chopped(4) + ".vtt"));
}

// Enter on a row converted "Ok" opens its preview; the keys that scroll one pane scroll the
// other one too.
void TestMainLumaro::enterOpensPreviewAndKeysScrollBothPanes()
{
    TformLumaro &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    schrijf("lang.srt", groteSRT(2000));
    kiesSRTs({ "lang.srt" });
    converteer();
    QSignalSpy geladen(&w, &TformLumaro::voorbeeldGeladen);
    w.sgFiles->setFocus();
    // Enter works on the current cell, which has to be set: a filled grid need not have one.
    w.sgFiles->setCurrentCell(0, TformLumaro::scInput);
    QTest::keyClick(w.sgFiles, Qt::Key_Return);
    QVERIFY(geladen.wait(10000));
    QCOMPARE(w.tcData->currentWidget(), w.tiView);

    QScrollBar *rechts = w.meNaar->verticalScrollBar();
    QCOMPARE(rechts->value(), 0);
    w.meVan->setFocus();
    QTest::keyClick(w.meVan, Qt::Key_End, Qt::ControlModifier);
    // The same share of each text, to the line.
    QVERIFY(qAbs(rechts->value() - rechts->maximum()) <= 1);
    QTest::keyClick(w.meVan, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(rechts->value(), 0);
    // A key in the right pane, to see that the left one follows in that direction too.
    QTest::keyClick(w.meNaar, Qt::Key_PageDown);
    QVERIFY(w.meVan->verticalScrollBar()->value() > 0);
}

void TestMainLumaro::statusAndIconContrast_data()
{
    QTest::addColumn<QPalette>("palet");
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QTest::newRow("light Fusion") << fusion->standardPalette();
    // Only the roles set here are dark; the others keep the values of a default palette.
    QPalette donker;
    donker.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    donker.setColor(QPalette::WindowText, Qt::white);
    donker.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    donker.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    donker.setColor(QPalette::Text, Qt::white);
    donker.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    donker.setColor(QPalette::ButtonText, Qt::white);
    QTest::newRow("dark") << donker;
}

// Every status text is readable on the grid (4.5:1) and every picture of the bar stands out
// from it (3:1), in a light and in a dark palette.
void TestMainLumaro::statusAndIconContrast()
{
    QFETCH(QPalette, palet);
    // Kept to be put back at the end, since the palette belongs to the application and would stay
    // for the tests that follow.
    const QPalette oud = QApplication::palette();
    QApplication::setPalette(palet);
    // The window follows a change of palette, which reaches it as an event.
    QCoreApplication::processEvents();
    TformLumaro &w = *window;
    const QColor grond = w.sgFiles->palette().color(QPalette::Base);
    for (const TRijStatus status : { TRijStatus::ok, TRijStatus::fout, TRijStatus::overgeslagen,
             TRijStatus::nietGevonden, TRijStatus::geenCues, TRijStatus::nietGeconverteerd }) {
        // The contrast is the ratio between the two colours' brightness, from 1 for equal colours
        // up to 21 for black on white.
        const double c = contrast(statusKleur(status, w.sgFiles->palette()), grond);
        QVERIFY2(c >= 4.5, qPrintable(statusTekst(status) + QStringLiteral(": %1").arg(c)));
    }
    schrijf("a.srt", goedeSRT);
    kiesSRTs({ "a.srt" });
    converteer();
    // Checks the colour that a cell really got, after the loop above has checked what the function
    // gives for each status.
    const QColor okKleur = w.sgFiles->item(0, TformLumaro::scStatus)->foreground().color();
    QVERIFY2(contrast(okKleur, grond) >= 4.5,
        qPrintable(okKleur.name() + " on " + grond.name() + " " + cel(0, TformLumaro::scStatus)));

    // The outline of a picture is what sets it off: its pixels that stand out from the bar
    // at all must mostly stand out by 3:1.
    const QColor balk = w.mbFromTo->palette().color(QPalette::Window);
    for (QAction *a : { w.miExit, w.miClear, w.miOpen->menuAction(), w.miConvert, w.miStop }) {
        const QImage beeld = a->icon().pixmap(48).toImage().convertToFormat(QImage::Format_ARGB32);
        int zichtbaar = 0;
        int genoeg = 0;
        for (int y = 0; y < beeld.height(); ++y)
            for (int x = 0; x < beeld.width(); ++x) {
                const QColor p = beeld.pixelColor(x, y);
                // Soft edges are partly transparent and mix with the bar beneath, so their own
                // colour says nothing about what is seen.
                if (p.alphaF() < 0.9)
                    continue;
                const double c = contrast(p, balk);
                // A comparison adds 1 or 0. Pixels from 1.5 on count as visible, those from 3 on
                // as clear enough, and at least half of the visible ones must be clear: of 400, at
                // least 200.
                zichtbaar += c >= 1.5;
                genoeg += c >= 3.0;
            }
        QVERIFY2(zichtbaar > 0 && genoeg * 2 >= zichtbaar,
            qPrintable(a->objectName() + QStringLiteral(": %1 of %2").arg(genoeg).arg(zichtbaar)));
    }
    QApplication::setPalette(oud);
}

// Each language of the window speaks only itself; the core's messages stay English.
void TestMainLumaro::dutchAndEnglish()
{
    // Returns the language that is now in use. Loading comes before the window is made, because
    // the window takes its texts while it is built.
    QCOMPARE(laadVertaling(QLocale(QLocale::Dutch, QLocale::Netherlands)), QStringLiteral("nl"));
    window = std::make_unique<TformLumaro>(*dialogs);
    TformLumaro &w = *window;
    QCOMPARE(w.tcData->tabText(0), QStringLiteral("Omzetten"));
    QCOMPARE(w.edLeesDir->text(), QStringLiteral("Map"));
    schrijf("a.srt", fouteSRT);
    schrijf("b.srt", goedeSRT);
    dialogs->mappen.push_back(tmp->path());
    kies("miSRTdir");
    QCOMPARE(w.laFooter2->text(), QStringLiteral("2 SRT-bestanden gevonden"));
    converteer();
    QCOMPARE(kolom(TformLumaro::scStatus), QStringList({ "Fout", "Ok" }));
    QCOMPARE(
        w.laFooter1->text(), QStringLiteral("1 omgezet, 1 mislukt, 0 overgeslagen, 0 zonder cues"));
    // The error's own text comes from the core and stays English in a Dutch window, unlike the
    // status "Fout" beside it.
    QVERIFY(dialogs->foutVragen.last().melding.contains(QLatin1String("is not a valid integer")));

    // German has no translation and falls back to English. With the English texts loaded, the
    // Dutch ones in the code are replaced as well: "Lees Directory" becomes "Folder".
    for (const QLocale &taal : { QLocale(QLocale::English, QLocale::UnitedKingdom),
             QLocale(QLocale::German, QLocale::Germany) }) {
        QCOMPARE(laadVertaling(taal), QStringLiteral("en"));
        window = std::make_unique<TformLumaro>(*dialogs);
        QCOMPARE(window->tcData->tabText(0), QStringLiteral("Convert"));
        QCOMPARE(window->edLeesDir->text(), QStringLiteral("Folder"));
        dialogs->mappen.push_back(tmp->path());
        kies("miSRTdir");
        QCOMPARE(window->laFooter2->text(), QStringLiteral("2 SRT files found"));
    }
    // The other tests read the texts as the code writes them.
    verwijderVertaling();
}

// Supplies main() with the QApplication that widgets need. The moc file is included after it
// because a class with Q_OBJECT that is defined in a .cpp file needs its generated code in that
// same file.
QTEST_MAIN(TestMainLumaro)
#include "mainLumaro_test.moc"
