// What the source files of the window TformLumaro share and no one else needs: the types
// behind its private members, the settings' keys, and a few helpers.
#pragma once

#include "mainLumaro.h"
#include "uBatch.h"

#include <QElapsedTimer>
#include <QLatin1String>
#include <QList>
#include <QPalette>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <string>
#include <utility>
#include <vector>

class QPlainTextEdit;

// The texts, extensions and filter index in which the SubRip and WebVTT twins of the
// commands differ.
struct TformLumaro::TRichting {
    bool vanSRT;
    int filterIndex;
    const char *dialoogTitel;
    const char *teDoen;
    const char16_t *invoerExtensie;
    const char16_t *uitvoerExtensie;
    const char *eenTitel;
    const char *mapCaption;
    const char *titelNaZoeken;
    const char *gevondenTijdensVullen;
    const char *gevonden;
    const char *batchTekst;
};

// While a directory fill processes messages, the commands that would empty or replace the
// list, the direction or the cue list under it are disabled. A close asked for meanwhile
// waits until the work has stopped.
class TformLumaro::TBezigWacht {
public:
    explicit TBezigWacht(TformLumaro &v)
        : venster(v)
    {
        venster.beginWerk();
    }
    ~TBezigWacht() { venster.eindeWerk(); }
    TBezigWacht(const TBezigWacht &) = delete;
    TBezigWacht &operator=(const TBezigWacht &) = delete;

private:
    TformLumaro &venster;
};

// What the window has shown of the running batch.
struct TformLumaro::TBatchStand {
    int aantal = 0;
    /// The next row to show, in list order, and the number of rows shown.
    int volgende = 0;
    int getoond = 0;
    lumaro::TTelling telling;
    /// False after "Skip all": failures are collected without a question.
    bool vragen = true;
    bool gestopt = false;
    QElapsedTimer klok;
    /// The time spent waiting on the question about a failure, which the estimate leaves out.
    qint64 vraagMs = 0;
    QList<TOverzichtRegel> overzicht;
};

// The preview's texts on their way into the memos, a slice at a time, so that a large file
// never holds up the window.
struct TformLumaro::TVoorbeeldVulling {
    struct TPaneel {
        QPlainTextEdit *memo = nullptr;
        QString tekst;
        qsizetype plaats = 0;
        bool klaar() const { return plaats >= tekst.size(); }
    };
    std::array<TPaneel, 2> panelen;
    QTimer klok;
};

inline std::u16string u16(const QString &s)
{
    return s.toStdU16String();
}

inline QString qs(const std::u16string &s)
{
    return QString::fromStdU16String(s);
}

inline std::vector<std::u16string> u16Lijst(const QStringList &lijst)
{
    std::vector<std::u16string> uit;
    uit.reserve(static_cast<size_t>(lijst.size()));
    for (const QString &s : lijst)
        uit.push_back(u16(s));
    return uit;
}

// Runs its action when the scope ends, also when an exception passes through.
template <typename F> class TBijEinde {
public:
    explicit TBijEinde(F f)
        : actie(std::move(f))
    { }
    ~TBijEinde() { actie(); }
    TBijEinde(const TBijEinde &) = delete;
    TBijEinde &operator=(const TBijEinde &) = delete;

private:
    F actie;
};

/// A picture of the program's own at the size and scale given, drawn for a bar of `palet`.
QPixmap tekenPlaatje(const QString &naam, QSize grootte, qreal schaal,
    const QPalette &palet = QPalette(QColor(0xEF, 0xEF, 0xEF)));

// The window's memory between runs, under the organisation and application names of the
// program's start.
inline constexpr auto sleutelGeometrie = QLatin1String("venster/geometrie");
inline constexpr auto sleutelSplitter = QLatin1String("venster/splitter");
inline constexpr auto sleutelBestandenMap = QLatin1String("mappen/bestanden");
inline constexpr auto sleutelLeesMap = QLatin1String("mappen/lezen");
inline constexpr auto sleutelUitvoerKeuze = QLatin1String("mappen/uitvoer");
inline constexpr auto sleutelUitvoerMap = QLatin1String("uitvoer/map");
inline constexpr auto sleutelBehouden = QLatin1String("uitvoer/behouden");
inline constexpr auto sleutelBom = QLatin1String("uitvoer/bom");
inline constexpr auto sleutelCodering = QLatin1String("invoer/codering");
inline constexpr auto sleutelAnnotaties = QLatin1String("mooi/annotaties");
inline constexpr auto sleutelRegels = QLatin1String("mooi/regels");
inline constexpr auto sleutelTijden = QLatin1String("mooi/tijden");
inline constexpr auto sleutelSlaCuesOver = QLatin1String("invoer/slaFouteCuesOver");
