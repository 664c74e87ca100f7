// The input list that the window and the converter share: its order and its duplicates,
// under the locales that change how QCollator compares.

#include "uInputList.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

QStringList lijstVan(std::initializer_list<const char *> namen)
{
    QStringList uit;
    for (const char *naam : namen)
        uit.append(QString::fromUtf8(naam));
    return uit;
}

class InputList : public ::testing::TestWithParam<QLocale::Language> {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(GetParam())); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(InputList, OrdersWithoutLetterCaseAndKeepsCaseVariants)
{
    TInputList lijst;
    const QStringList paden
        = lijstVan({ "/m/b.srt", "/m/A.srt", "/m/B.srt", "/m/c.srt", "/m/a.srt" });
    for (const QString &pad : paden)
        EXPECT_TRUE(lijst.add(pad)) << pad.toStdString();
    EXPECT_FALSE(lijst.add(QStringLiteral("/m/b.srt")));

    EXPECT_EQ(
        lijst.paden(), lijstVan({ "/m/A.srt", "/m/a.srt", "/m/B.srt", "/m/b.srt", "/m/c.srt" }));
    EXPECT_EQ(lijst.count(), 5);
    EXPECT_EQ(lijst[0], QStringLiteral("/m/A.srt"));
    lijst.clear();
    EXPECT_TRUE(lijst.isEmpty());
}

// The bulk add sorts once and merges; it must give the list that single adds give,
// duplicates and case variants included.
TEST_P(InputList, AddingManyAtOnceEqualsAddingOneByOne)
{
    // Letter-case pairs, an accented pair, punctuation and a space.
    const QStringList tekens
        = lijstVan({ "a", "A", "b", "B", ".", "1", "\xC3\xA9", "\xC3\x89", "/", " " });
    std::mt19937 kans(7);
    QStringList paden;
    for (int i = 0; i < 600; ++i) {
        QString pad;
        for (int n = 1 + static_cast<int>(kans() % 4); n > 0; --n)
            pad += tekens[static_cast<qsizetype>(kans() % tekens.size())];
        paden.append(pad);
    }

    TInputList eenVoorEen;
    int nieuw = 0;
    for (const QString &pad : paden)
        nieuw += eenVoorEen.add(pad) ? 1 : 0;

    TInputList ineens;
    int nieuwIneens = 0;
    for (qsizetype i = 0; i < 20; ++i)
        nieuwIneens += ineens.add(paden[i]) ? 1 : 0;
    nieuwIneens += ineens.add(paden.mid(20));

    EXPECT_EQ(ineens.paden(), eenVoorEen.paden());
    EXPECT_EQ(nieuwIneens, nieuw);
    for (qsizetype i = 1; i < ineens.count(); ++i)
        EXPECT_NE(ineens[i - 1], ineens[i]);
}

INSTANTIATE_TEST_SUITE_P(Locales, InputList,
    ::testing::Values(QLocale::C, QLocale::English, QLocale::German, QLocale::Swedish),
    [](const auto &geval) { return QLocale::languageToCode(geval.param).toStdString(); });

} // namespace
