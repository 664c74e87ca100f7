// The end of the session (log-off, shut-down) during a batch: Qt says so with aboutToQuit,
// after which the system ends the process before the files in progress are done. They go at
// once, and no output is replaced from then on. A program of its own, because after this no
// temporary file can be made in the process any more.
#include "mainLumaro.h"
#include "scriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestSessieEinde : public QObject {
    Q_OBJECT

private slots:
    void filesInProgressGoAndNoOutputIsReplaced();
};

void TestSessieEinde::filesInProgressGoAndNoOutputIsReplaced()
{
    QTemporaryDir tmp;
    QTemporaryDir instellingen;
    QVERIFY(tmp.isValid() && instellingen.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, instellingen.path());
    const QDir map(tmp.path());
    const auto schrijf = [&](const QString &naam, const QByteArray &inhoud) {
        QFile f(map.filePath(naam));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(inhoud);
    };
    const QByteArray klein = "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello there\r\n";
    // b takes long enough to be in progress when a's row is shown.
    QByteArray groot;
    for (int i = 0; i < 300000; ++i)
        groot += QByteArray::number(i + 1) + "\r\n00:00:01,000 --> 00:00:02,000\r\nA line\r\n\r\n";
    schrijf(QStringLiteral("a.srt"), klein);
    schrijf(QStringLiteral("b.srt"), groot);
    schrijf(QStringLiteral("c.srt"), klein);
    schrijf(QStringLiteral("b.vtt"), "the old output");

    TScriptedDialogs dialogs;
    TformLumaro w(dialogs);
    w.aantalTaken = 1;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    dialogs.bestanden.push_back(QStringList { map.filePath(QStringLiteral("a.srt")),
        map.filePath(QStringLiteral("b.srt")), map.filePath(QStringLiteral("c.srt")) });
    w.findChild<QAction *>(QStringLiteral("miSRTfiles"))->trigger();
    connect(&w, &TformLumaro::rijGetoond, this, [](int rij) {
        // As the system's end of the session reaches the application.
        if (rij == 0)
            QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection);
    });
    w.findChild<QAction *>(QStringLiteral("miConvert"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!w.isBatchBezig(), 60000);

    QVERIFY(QFile::exists(map.filePath(QStringLiteral("a.vtt"))));
    QFile b(map.filePath(QStringLiteral("b.vtt")));
    QVERIFY(b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), QByteArray("the old output"));
    QVERIFY(!QFile::exists(map.filePath(QStringLiteral("c.vtt"))));
    QCOMPARE(map.entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot)
                 .filter(QRegularExpression(QStringLiteral("^\\."))),
        QStringList());
}

QTEST_MAIN(TestSessieEinde)
#include "sessieEinde_test.moc"
