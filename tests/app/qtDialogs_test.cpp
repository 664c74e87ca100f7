// The program's own dialogs, answered from a timer while they wait modally: the file dialog's
// title, filters, chosen filter and cancel, the directory chooser's cancel, and the error box.
#include "qtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

class TestQtDialogs : public QObject {
    Q_OBJECT

private slots:
    void fileDialog_data();
    void fileDialog();
    void directoryChooserCancel();
    void errorBox();

private:
    // Answers the modal dialog of type T each time the timer finds one open, until the timer goes.
    template <typename T> std::unique_ptr<QTimer> beantwoord(std::function<void(T *)> antwoord)
    {
        auto klok = std::make_unique<QTimer>();
        klok->setInterval(10);
        connect(klok.get(), &QTimer::timeout, [antwoord] {
            if (auto *dialoog = qobject_cast<T *>(QApplication::activeModalWidget()))
                antwoord(dialoog);
        });
        klok->start();
        return klok;
    }
};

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
    QFileDialog::FileMode modus = QFileDialog::AnyFile;
    const auto klok = beantwoord<QFileDialog>([&](QFileDialog *dialoog) {
        gezienTitel = dialoog->windowTitle();
        gezienFilter = dialoog->selectedNameFilter();
        gezienFilters = dialoog->nameFilters();
        modus = dialoog->fileMode();
        dialoog->reject();
    });
    TQtDialogs dialogs;
    // A cancel gives nothing.
    QVERIFY(!dialogs.kiesBestanden(filterIndex, titel));

    QCOMPARE(gezienTitel, titel);
    QCOMPARE(gezienFilter, filter);
    QCOMPARE(
        gezienFilters, QStringList({ "srt-files (*.srt)", "vtt-files (*.vtt)", "all files (*)" }));
    QCOMPARE(modus, QFileDialog::ExistingFiles);
}

void TestQtDialogs::directoryChooserCancel()
{
    QString titel;
    const auto klok = beantwoord<QFileDialog>([&](QFileDialog *dialoog) {
        titel = dialoog->windowTitle();
        dialoog->reject();
    });
    TQtDialogs dialogs;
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

QTEST_MAIN(TestQtDialogs)
#include "qtDialogs_test.moc"
