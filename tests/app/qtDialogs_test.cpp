// The program's own dialogs, answered from a timer while they wait modally: the file dialog's
// title, filters, chosen filter, start folder and cancel, the directory chooser's cancel, the
// error box, the question about a failing file, the question which way a drop goes, the About
// box and the batch's summary.
#include "qtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Opens the real dialogs of TQtDialogs and checks what they show and what they return. Each test
// starts a polling timer with the template helper and then makes the blocking call. The timer's
// callback runs inside the dialog's own event loop, copies its properties into locals of the test
// and closes it; the comparisons follow once the call has returned. The timer must therefore exist
// before the call and live until it ends. Slots ending in _data supply the rows for the test of
// the same name.
class TestQtDialogs : public QObject {
    Q_OBJECT

private slots:
    void fileDialog_data();
    void fileDialog();
    void directoryChooserCancel();
    void errorBox();
    void failureQuestion_data();
    void failureQuestion();
    void directionQuestion_data();
    void directionQuestion();
    void aboutBox();
    void summary();

private:
    // Answers the modal dialog of type T each time the timer finds one open, until the timer goes.
    template <typename T> std::unique_ptr<QTimer> beantwoord(std::function<void(T *)> antwoord)
    {
        // The caller owns the timer and must keep it in a named variable: a discarded result would
        // destroy it at once, and nothing would answer the dialog.
        auto klok = std::make_unique<QTimer>();
        klok->setInterval(10);
        // The callback is copied into the connection, but the test's locals are captured by
        // reference. Tests declare those locals before the timer, so it is destroyed first and
        // cannot touch dead variables.
        connect(klok.get(), &QTimer::timeout, [antwoord] {
            // qobject_cast gives null both when no modal widget is open and when it is of another
            // type; such a tick does nothing and the next one looks again.
            if (auto *dialoog = qobject_cast<T *>(QApplication::activeModalWidget()))
                antwoord(dialoog);
        });
        klok->start();
        return klok;
    }
};

// The filter index counts from 1: row VTT passes 2 and expects the second of the three filters to
// be preselected.
void TestQtDialogs::fileDialog_data()
{
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("filter");
    QTest::newRow("SRT") << 1 << "Open SRT-Files"
                         << "srt-files (*.srt)";
    QTest::newRow("VTT") << 2 << "Open VTT-Files"
                         << "vtt-files (*.vtt)";
}

void TestQtDialogs::fileDialog()
{
    QFETCH(int, filterIndex);
    QFETCH(QString, titel);
    QFETCH(QString, filter);

    QString gezienTitel;
    QString gezienFilter;
    QStringList gezienFilters;
    // Starts at a value other than the expected ExistingFiles, so the test also fails if the
    // callback never ran.
    QFileDialog::FileMode modus = QFileDialog::AnyFile;
    QString gezienMap;
    const auto klok = beantwoord<QFileDialog>([&](QFileDialog *dialoog) {
        gezienTitel = dialoog->windowTitle();
        gezienMap = dialoog->directory().absolutePath();
        gezienFilter = dialoog->selectedNameFilter();
        gezienFilters = dialoog->nameFilters();
        modus = dialoog->fileMode();
        dialoog->reject();
    });
    // A folder that really exists, so the dialog can open in it; it is removed when the test ends.
    QTemporaryDir start;
    TQtDialogs dialogs;
    // A cancel gives nothing.
    QVERIFY(!dialogs.kiesBestanden(filterIndex, titel, start.path()));

    QCOMPARE(gezienTitel, titel);
    QCOMPARE(gezienFilter, filter);
    // The order counts here, because the filter index refers to positions in this list.
    QCOMPARE(
        gezienFilters, QStringList({ "srt-files (*.srt)", "vtt-files (*.vtt)", "all files (*)" }));
    QCOMPARE(modus, QFileDialog::ExistingFiles);
    QCOMPARE(gezienMap, start.path());
}

void TestQtDialogs::directoryChooserCancel()
{
    QString titel;
    const auto klok = beantwoord<QFileDialog>([&](QFileDialog *dialoog) {
        titel = dialoog->windowTitle();
        dialoog->reject();
    });
    TQtDialogs dialogs;
    // The title's trailing space must survive unchanged. A null and an empty QString compare
    // equal, so either one passes as the answer to a cancel.
    QCOMPARE(dialogs.kiesMap(QStringLiteral("Select your basis SRT-reading directory "), QString()),
        QString());
    QCOMPARE(titel, QStringLiteral("Select your basis SRT-reading directory "));
}

void TestQtDialogs::errorBox()
{
    QString titel;
    QString tekst;
    QMessageBox::Icon icoon = QMessageBox::NoIcon;
    QList<QAbstractButton *> knoppen;
    QMessageBox::StandardButton knop = QMessageBox::NoButton;
    const auto klok = beantwoord<QMessageBox>([&](QMessageBox *box) {
        titel = box->windowTitle();
        tekst = box->text();
        icoon = box->icon();
        knoppen = box->buttons();
        // The button is identified while the box is still open; after the call only the size of
        // the list is used, not its pointers. On an empty list value(0) gives null instead of
        // reading out of range.
        knop = box->standardButton(knoppen.value(0));
        box->accept();
    });
    TQtDialogs dialogs;
    dialogs.toonFout(QStringLiteral("Cannot open file."));
    QCOMPARE(titel, QStringLiteral("Error"));
    QCOMPARE(tekst, QStringLiteral("Cannot open file."));
    QCOMPARE(icoon, QMessageBox::Critical);
    QCOMPARE(knoppen.size(), 1);
    QCOMPARE(knop, QMessageBox::Ok);
}

void TestQtDialogs::failureQuestion_data()
{
    // The text of the button to click; an empty text means pressing Escape instead.
    QTest::addColumn<QString>("knop");
    QTest::addColumn<TFoutKeuze>("keuze");
    QTest::newRow("Skip") << "Skip" << TFoutKeuze::overslaan;
    QTest::newRow("Skip all") << "Skip all" << TFoutKeuze::allesOverslaan;
    QTest::newRow("Stop") << "Stop" << TFoutKeuze::stoppen;
    // Escape gives the answer that does the least.
    QTest::newRow("Escape") << "" << TFoutKeuze::stoppen;
}

void TestQtDialogs::failureQuestion()
{
    QFETCH(QString, knop);
    QFETCH(TFoutKeuze, keuze);
    QString titel;
    QString tekst;
    QString uitleg;
    QMessageBox::Icon icoon = QMessageBox::NoIcon;
    QStringList knoppen;
    QString standaard;
    const auto klok = beantwoord<QMessageBox>([&](QMessageBox *box) {
        titel = box->windowTitle();
        tekst = box->text();
        uitleg = box->informativeText();
        icoon = box->icon();
        for (QAbstractButton *b : box->buttons())
            knoppen << b->text();
        // Without a default button this stays empty, and the comparison with "Skip" below fails.
        standaard = box->defaultButton() ? box->defaultButton()->text() : QString();
        if (knop.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        // The text must match exactly. If no button matches, the box stays open and the next tick
        // tries again.
        for (QAbstractButton *b : box->buttons())
            if (b->text() == knop)
                b->click();
    });
    TQtDialogs dialogs;
    QCOMPARE(dialogs.vraagFout(QStringLiteral("/films/b.srt"),
                 QStringLiteral("'xx' is not a valid integer value. Line 2.")),
        keuze);
    QCOMPARE(titel, QStringLiteral("Error"));
    QCOMPARE(tekst, QStringLiteral("/films/b.srt"));
    QCOMPARE(uitleg, QStringLiteral("'xx' is not a valid integer value. Line 2."));
    QCOMPARE(icoon, QMessageBox::Critical);
    // Sorted so that the check doesn't depend on the order in which the box lists its buttons.
    knoppen.sort();
    QCOMPARE(knoppen, QStringList({ "Skip", "Skip all", "Stop" }));
    // Enter and Escape differ on purpose in this check: the default button is Skip, while the
    // Escape row expects stoppen.
    QCOMPARE(standaard, QStringLiteral("Skip"));
}

void TestQtDialogs::directionQuestion_data()
{
    QTest::addColumn<QString>("knop");
    QTest::addColumn<std::optional<TRichtingKeuze>>("keuze");
    QTest::newRow("SRT -> VTT") << "SRT -> VTT"
                                << std::optional<TRichtingKeuze>(TRichtingKeuze::srtNaarVtt);
    QTest::newRow("VTT -> SRT") << "VTT -> SRT"
                                << std::optional<TRichtingKeuze>(TRichtingKeuze::vttNaarSrt);
    // An empty optional stands for no direction chosen; Cancel and Escape must both give it.
    QTest::newRow("Cancel") << "Cancel" << std::optional<TRichtingKeuze>();
    QTest::newRow("Escape") << "" << std::optional<TRichtingKeuze>();
}

void TestQtDialogs::directionQuestion()
{
    QFETCH(QString, knop);
    QFETCH(std::optional<TRichtingKeuze>, keuze);
    QString tekst;
    QStringList knoppen;
    const auto klok = beantwoord<QMessageBox>([&](QMessageBox *box) {
        tekst = box->text();
        // Cleared first, so a second tick on the same box would not double the names.
        knoppen.clear();
        for (QAbstractButton *b : box->buttons())
            knoppen << b->text();
        if (knop.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *b : box->buttons())
            if (b->text() == knop)
                b->click();
    });
    TQtDialogs dialogs;
    QCOMPARE(dialogs.vraagRichting(QStringLiteral("Which way?")), keuze);
    QCOMPARE(tekst, QStringLiteral("Which way?"));
    knoppen.sort();
    QCOMPARE(knoppen, QStringList({ "Cancel", "SRT -> VTT", "VTT -> SRT" }));
}

void TestQtDialogs::aboutBox()
{
    QString titel;
    QString tekst;
    // Starts at the one value the last check refuses, so a callback that never ran is noticed.
    Qt::TextFormat formaat = Qt::PlainText;
    const auto klok = beantwoord<QMessageBox>([&](QMessageBox *box) {
        titel = box->windowTitle();
        tekst = box->text();
        formaat = box->textFormat();
        box->accept();
    });
    TQtDialogs dialogs;
    dialogs.toonOver(QStringLiteral("About Lumaro"), QStringLiteral("<b>Lumaro</b>"));
    QCOMPARE(titel, QStringLiteral("About Lumaro"));
    QCOMPARE(tekst, QStringLiteral("<b>Lumaro</b>"));
    // Rich text and automatic detection both pass; plain text would show the tags literally.
    QVERIFY(formaat != Qt::PlainText);
}

void TestQtDialogs::summary()
{
    // The fields are path, result and message, while the copied text below puts the path last.
    const QList<TOverzichtRegel> regels {
        { "/films/b.srt", "Error", "'xx' is not a valid integer value. Line 2." },
        { "/films/c.srt", "Skipped", "The output would replace the input." },
        { "/films/d.srt", "No cues", "No cues found; the output is empty." },
    };
    QString titel;
    QString kop;
    int rijen = 0;
    QString alles;
    QString gekozen;
    const auto klok = beantwoord<TOverzichtDialoog>([&](TOverzichtDialoog *dialoog) {
        // Ctrl+C acts only in the active window, which a slow run (the sanitizers, a loaded
        // machine) may make a few ticks after the dialog shows.
        if (!dialoog->isActiveWindow()) {
            // Nothing is read or closed on this tick; the repeating timer comes back 10 ms later.
            dialoog->activateWindow();
            return;
        }
        titel = dialoog->windowTitle();
        // The children are found by object name, and the result is used without a null check, so
        // these names must match those in the dialog.
        kop = dialoog->findChild<QLabel *>(QStringLiteral("laKop"))->text();
        auto *tabel = dialoog->findChild<QTableWidget *>(QStringLiteral("sgOverzicht"));
        rijen = tabel->rowCount();
        // Emptied first, so a button that copies nothing can't pass on old clipboard text.
        QApplication::clipboard()->clear();
        dialoog->findChild<QPushButton *>(QStringLiteral("btKopieer"))->click();
        alles = QApplication::clipboard()->text();
        // Ctrl+C copies the selected rows.
        tabel->setFocus();
        // Row 2 is selected before row 0, yet the expected text has row 0 first: copying must
        // follow the table's order, not the order of selection.
        tabel->selectionModel()->select(tabel->model()->index(2, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        tabel->selectionModel()->select(
            tabel->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::keySequence(tabel, QKeySequence::Copy);
        gekozen = QApplication::clipboard()->text();
        // Closes the dialog last, as all the steps above need its widgets.
        dialoog->findChild<QPushButton *>(QStringLiteral("btOk"))->click();
    });
    TQtDialogs dialogs;
    dialogs.toonOverzicht(
        QStringLiteral("1 converted, 1 failed, 1 skipped, 1 without cues"), regels);

    QCOMPARE(titel, QStringLiteral("Summary"));
    QCOMPARE(kop, QStringLiteral("1 converted, 1 failed, 1 skipped, 1 without cues"));
    QCOMPARE(rijen, 3);
    // Tabs separate the columns, and each row ends in a newline, the last one included.
    QCOMPARE(alles,
        QStringLiteral("Error\t'xx' is not a valid integer value. Line 2.\t/films/b.srt\n"
                       "Skipped\tThe output would replace the input.\t/films/c.srt\n"
                       "No cues\tNo cues found; the output is empty.\t/films/d.srt\n"));
    QCOMPARE(gekozen,
        QStringLiteral("Error\t'xx' is not a valid integer value. Line 2.\t/films/b.srt\n"
                       "No cues\tNo cues found; the output is empty.\t/films/d.srt\n"));
}

// Supplies main() with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestQtDialogs)
#include "qtDialogs_test.moc"
