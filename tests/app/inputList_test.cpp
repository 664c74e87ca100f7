// The input list orders as the window did when Qt's collator ordered it: in the C locale
// (ctest runs this there) QCollator compares the UTF-16 code units after simple case folding.

#include "uInputList.h"

#include <QChar>
#include <QCollator>
#include <QLocale>
#include <QString>
#include <QTest>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

class TestInputList : public QObject {
    Q_OBJECT

private slots:
    void foldsAsQtDoes();
    void ordersAsQCollatorInTheCLocale();
};

void TestInputList::foldsAsQtDoes()
{
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::u16string tekst = c < 0x10000
            ? std::u16string(1, char16_t(c))
            : std::u16string { QChar::highSurrogate(c), QChar::lowSurrogate(c) };
        const std::u32string sleutel = sorteerSleutel(tekst, true);
        if (sleutel.back() != QChar::toCaseFolded(c))
            QFAIL(qPrintable(QStringLiteral("U+%1 folds to U+%2, Qt folds it to U+%3")
                                 .arg(uint(c), 4, 16, QLatin1Char('0'))
                                 .arg(uint(sleutel.back()), 4, 16, QLatin1Char('0'))
                                 .arg(uint(QChar::toCaseFolded(c)), 4, 16, QLatin1Char('0'))));
    }
}

void TestInputList::ordersAsQCollatorInTheCLocale()
{
    // Case pairs of every kind of folding, punctuation around the letters, characters outside
    // the BMP and the lone surrogates that hold the bytes of invalid UTF-8.
    const std::u32string tekens = U"aAbBzZ_-. ~1\u00DF\u1E9E\u017Fs\u00C9\u00E9\u03A3\u03C2\u03C3"
                                  U"\u0130i\u212AK\u13A0\uAB70\uE000\uFFFD\U00010400\U00010428"
                                  U"\U0001E900\U0001E922"
                                  U"\x0000DC80\x0000DCFF";
    std::mt19937 kans(11);
    std::vector<QString> alle;
    for (int i = 0; i < 3000; ++i) {
        QString tekst;
        for (int n = 1 + int(kans() % 5); n > 0; --n) {
            const char32_t c = tekens[kans() % tekens.size()];
            tekst += c >= 0xDC80 && c <= 0xDCFF ? QString(QChar(char16_t(c)))
                                                : QString::fromUcs4(&c, 1);
        }
        alle.push_back(tekst);
    }
    TInputList lijst;
    for (const QString &tekst : alle)
        lijst.add(tekst.toStdU16String());

    QCollator collator { QLocale::c() };
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(alle.begin(), alle.end(), [&](const QString &a, const QString &b) {
        const int c = collator.compare(a, b);
        return c != 0 ? c < 0 : a.compare(b) < 0;
    });
    alle.erase(std::unique(alle.begin(), alle.end()), alle.end());
    QCOMPARE(lijst.count(), int(alle.size()));
    for (int i = 0; i < lijst.count(); ++i)
        QCOMPARE(QString::fromStdU16String(lijst[i]), alle[size_t(i)]);
}

QTEST_APPLESS_MAIN(TestInputList)
#include "inputList_test.moc"
