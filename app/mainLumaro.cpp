#include "mainLumaro.h"

#include "batchWerk.h"
#include "uBatch.h"
#include "uCodering.h"
#include "uFouten.h"
#include "uPaden.h"
#include "uTekst.h"
#include "uTonen.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QSplitter>
#include <QStringDecoder>
#include <QStyleOptionMenuItem>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>

TformLumaro *formLumaro = nullptr;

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

// The texts go through tr() where they are shown; a count is %n, for the plural forms.
const TformLumaro::TRichting TformLumaro::srtNaarVtt {
    .vanSRT = true,
    .filterIndex = 1,
    .dialoogTitel = QT_TRANSLATE_NOOP("TformLumaro", "Open SRT-Files"),
    .teDoen = "srt",
    .invoerExtensie = u".srt",
    .uitvoerExtensie = u".vtt",
    .eenTitel = QT_TRANSLATE_NOOP("TformLumaro", "Lees SRT-files"),
    .mapCaption = QT_TRANSLATE_NOOP("TformLumaro", "Select your basis SRT-reading directory "),
    .titelNaZoeken = "SRT -> VTT",
    .gevondenTijdensVullen = QT_TRANSLATE_N_NOOP("TformLumaro", "%n SRT-Files found"),
    .gevonden = QT_TRANSLATE_N_NOOP("TformLumaro", "%n SRT file(s) gevonden!"),
    .batchTekst = QT_TRANSLATE_N_NOOP("TformLumaro", "%n files from SRT to VTT"),
};

const TformLumaro::TRichting TformLumaro::vttNaarSrt {
    .vanSRT = false,
    .filterIndex = 2,
    .dialoogTitel = QT_TRANSLATE_NOOP("TformLumaro", "Open VTT-Files"),
    .teDoen = "vtt",
    .invoerExtensie = u".vtt",
    .uitvoerExtensie = u".srt",
    .eenTitel = QT_TRANSLATE_NOOP("TformLumaro", "Lees VTT-files"),
    .mapCaption = QT_TRANSLATE_NOOP("TformLumaro", "Select your basis VTT-reading directory "),
    .titelNaZoeken = "VTT -> SRT",
    .gevondenTijdensVullen = QT_TRANSLATE_N_NOOP("TformLumaro", "%n VTT-Files found"),
    .gevonden = QT_TRANSLATE_N_NOOP("TformLumaro", "%n VTT file(s)"),
    .batchTekst = QT_TRANSLATE_N_NOOP("TformLumaro", "%n files from VTT to SRT"),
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
    int geconverteerd = 0;
    int mislukt = 0;
    int overgeslagen = 0;
    int zonderCues = 0;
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

namespace {

std::u16string u16(const QString &s)
{
    return s.toStdU16String();
}

QString qs(const std::u16string &s)
{
    return QString::fromStdU16String(s);
}

std::vector<std::u16string> u16Lijst(const QStringList &lijst)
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

// On a dark bar the dark outlines of the bar's pictures would vanish: they take the colour of
// the bar's text, and the red ones a lighter red.
QByteArray plaatjeSvg(const QString &naam, const QPalette &palet)
{
    QFile bestand(QStringLiteral(":/images/%1.svg").arg(naam));
    QByteArray svg = bestand.open(QIODevice::ReadOnly) ? bestand.readAll() : QByteArray();
    if (palet.color(QPalette::Window).lightness() >= 128)
        return svg;
    const QByteArray tekst = palet.color(QPalette::WindowText).name().toUpper().toLatin1();
    for (const char *donker : { "#333333", "#555555", "#000000" })
        svg.replace(donker, tekst);
    for (const char *rood : { "#C62828", "#7F1010" })
        svg.replace(rood, "#E57373");
    return svg;
}

QPixmap tekenPlaatje(const QString &naam, QSize grootte, qreal schaal,
    const QPalette &palet = QPalette(QColor(0xEF, 0xEF, 0xEF)))
{
    QPixmap pixmap(grootte * schaal);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(plaatjeSvg(naam, palet));
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(schaal);
    return pixmap;
}

QIcon maakIcoon(const QString &naam, const QPalette &palet)
{
    QIcon icoon;
    for (const int maat : { 16, 24, 32, 48 })
        icoon.addPixmap(tekenPlaatje(naam, QSize(maat, maat), 1.0, palet));
    return icoon;
}

// The menu bar's items show their picture beside their text, and a command that stands on
// the bar itself its key after the text, since no menu shows it; the styles draw only the
// picture when an item has one.
class TMenuBalkStijl : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption *optie, const QSize &grootte,
        const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(optie);
        if (type != CT_MenuBarItem || !item || item->icon.isNull())
            return QProxyStyle::sizeFromContents(type, optie, grootte, widget);
        const int icoon = pixelMetric(PM_SmallIconSize, optie, widget);
        const QSize tekst = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
        const QSize inhoud(icoon + afstand + tekst.width() + toetsBreedte(item, widget),
            qMax(icoon, tekst.height()));
        return QProxyStyle::sizeFromContents(type, optie, inhoud, widget);
    }

    void drawControl(ControlElement element, const QStyleOption *optie, QPainter *painter,
        const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(optie);
        if (element != CE_MenuBarItem || !item || item->icon.isNull()) {
            QProxyStyle::drawControl(element, optie, painter, widget);
            return;
        }
        // The style itself decides whether an item is highlighted and in which colour its
        // text goes on that (Fusion highlights only an open menu, the Windows style never):
        // it draws the background over the whole item, and then the text once more, moved
        // right to make room for the picture and clipped to the text's place, so that only
        // its text is taken from that second drawing.
        const int icoon = pixelMetric(PM_SmallIconSize, optie, widget);
        const QSize tekst = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
        const QString toets = toetsVan(item, widget);
        const int toetsRuimte = toetsBreedte(item, widget);
        const QRect vak = item->rect;
        const int x = vak.x() + (vak.width() - (icoon + afstand + tekst.width() + toetsRuimte)) / 2;

        QStyleOptionMenuItem achtergrond(*item);
        achtergrond.text.clear();
        achtergrond.icon = QIcon();
        QProxyStyle::drawControl(element, &achtergrond, painter, widget);

        QStyleOptionMenuItem metTekst(*item);
        metTekst.icon = QIcon();
        painter->save();
        // A pixel to spare on each side; the style's frame of the item lies further out.
        painter->setClipRect(
            QRect(x + icoon + afstand - 1, vak.y(), tekst.width() + 2, vak.height()),
            Qt::IntersectClip);
        painter->translate((icoon + afstand - toetsRuimte) / 2, 0);
        QProxyStyle::drawControl(element, &metTekst, painter, widget);
        painter->restore();

        const bool aan = item->state & State_Enabled;
        const QPixmap pixmap = item->icon.pixmap(QSize(icoon, icoon),
            painter->device()->devicePixelRatioF(), aan ? QIcon::Normal : QIcon::Disabled);
        painter->drawPixmap(x, vak.y() + (vak.height() - icoon) / 2, pixmap);

        if (!toets.isEmpty()) {
            // Fainter than the text, as menus set a key apart from its command.
            QColor kleur = item->palette.color(
                aan ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
            kleur.setAlphaF(kleur.alphaF() * 0.6);
            painter->save();
            painter->setPen(kleur);
            const QRect toetsVak(x + icoon + afstand + tekst.width() + toetsAfstand, vak.y(),
                toetsRuimte - toetsAfstand, vak.height());
            painter->drawText(toetsVak, Qt::AlignLeft | Qt::AlignVCenter, toets);
            painter->restore();
        }
    }

private:
    static constexpr int afstand = 4;
    static constexpr int toetsAfstand = 8;

    // The key of a command on the bar, found by its text: the style is told only that.
    static QString toetsVan(const QStyleOptionMenuItem *item, const QWidget *widget)
    {
        const auto *balk = qobject_cast<const QMenuBar *>(widget);
        if (!balk)
            return {};
        for (const QAction *actie : balk->actions())
            if (!actie->menu() && actie->text() == item->text)
                return actie->shortcut().toString(QKeySequence::NativeText);
        return {};
    }

    static int toetsBreedte(const QStyleOptionMenuItem *item, const QWidget *widget)
    {
        const QString toets = toetsVan(item, widget);
        return toets.isEmpty() ? 0 : toetsAfstand + item->fontMetrics.horizontalAdvance(toets);
    }
};

// How a status cell looks, and the message of a row when the core gives none (in English, as
// the core's messages are). Each colour has a shade for a light base and one for a dark base.
struct TStatusBeeld {
    const char *tekst;
    const char *plaatje;
    QRgb licht;
    QRgb donker;
    const char *melding;
};

const TStatusBeeld &statusBeeld(TRijStatus status)
{
    static const TStatusBeeld beelden[] = {
        { "", nullptr, 0, 0, "" },
        { QT_TRANSLATE_NOOP("TformLumaro", "Ok"), "status-ok", 0x1E7B34, 0x5DD47A, "" },
        { QT_TRANSLATE_NOOP("TformLumaro", "Error"), "status-error", 0xC0392B, 0xFF8A7A,
            "the conversion failed" },
        { QT_TRANSLATE_NOOP("TformLumaro", "Skipped"), "status-skipped", 0x5F6368, 0xB8BCC2,
            "skipped" },
        { QT_TRANSLATE_NOOP("TformLumaro", "Not found"), "status-not-found", 0xB35C00, 0xFFB35C,
            "not found" },
        { QT_TRANSLATE_NOOP("TformLumaro", "No cues"), "status-no-cues", 0x2763A8, 0x8AB8FF,
            "no cues found; the output is empty" },
        { QT_TRANSLATE_NOOP("TformLumaro", "Not converted"), nullptr, 0x6B6B6B, 0xA8A8A8, "" },
    };
    return beelden[static_cast<int>(status)];
}

// The bar's pictures, and the status pictures of the grid.
constexpr const char *balkPlaatjes[] = { "door-exit", "file-sketch-with-text-lines",
    "open-folder-outline", "ic_import_export_black_48dp", "stop-sign" };
constexpr const char *statusPlaatjes[]
    = { "status-ok", "status-error", "status-skipped", "status-not-found", "status-no-cues" };

// The window's memory between runs, under the organisation and application names of the
// program's start.
constexpr auto sleutelGeometrie = QLatin1String("venster/geometrie");
constexpr auto sleutelSplitter = QLatin1String("venster/splitter");
constexpr auto sleutelBestandenMap = QLatin1String("mappen/bestanden");
constexpr auto sleutelLeesMap = QLatin1String("mappen/lezen");
constexpr auto sleutelUitvoerKeuze = QLatin1String("mappen/uitvoer");
constexpr auto sleutelUitvoerMap = QLatin1String("uitvoer/map");
constexpr auto sleutelBehouden = QLatin1String("uitvoer/behouden");
constexpr auto sleutelBom = QLatin1String("uitvoer/bom");
constexpr auto sleutelCodering = QLatin1String("invoer/codering");
constexpr auto sleutelAnnotaties = QLatin1String("mooi/annotaties");
constexpr auto sleutelRegels = QLatin1String("mooi/regels");
constexpr auto sleutelTijden = QLatin1String("mooi/tijden");
constexpr auto sleutelSlaCuesOver = QLatin1String("invoer/slaFouteCuesOver");

// The local files and folders of a drop, without a trailing "/"; nothing when it holds
// anything else, such as a web address.
QStringList lokalePaden(const QMimeData *data)
{
    QStringList paden;
    if (!data || !data->hasUrls())
        return paden;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        paden << QDir::cleanPath(url.toLocalFile());
    }
    return paden;
}

// Tool bars here are plain bands that hold one widget, without handle or gaps around it.
void maakBand(QToolBar *band)
{
    band->setMovable(false);
    band->setFloatable(false);
    band->setContextMenuPolicy(Qt::PreventContextMenu);
    band->setContentsMargins(0, 0, 0, 0);
    band->layout()->setContentsMargins(0, 0, 0, 0);
    band->layout()->setSpacing(0);
}

} // namespace

QString metPunt(const QString &melding)
{
    if (melding.isEmpty() || melding.back().unicode() <= u'.')
        return melding;
    return melding + QLatin1Char('.');
}

QString toonbaar(const QString &tekst)
{
    return qs(lumaro::toonbaar(u16(tekst)));
}

TRijStatus statusVan(lumaro::TUitkomst uitkomst)
{
    switch (uitkomst) {
    case lumaro::TUitkomst::geconverteerd:
        return TRijStatus::ok;
    case lumaro::TUitkomst::geenCues:
        return TRijStatus::geenCues;
    case lumaro::TUitkomst::overgeslagen:
        return TRijStatus::overgeslagen;
    case lumaro::TUitkomst::nietGevonden:
        return TRijStatus::nietGevonden;
    case lumaro::TUitkomst::mislukt:
        break;
    }
    return TRijStatus::fout;
}

QString statusTekst(TRijStatus status)
{
    return QCoreApplication::translate("TformLumaro", statusBeeld(status).tekst);
}

QColor statusKleur(TRijStatus status, const QPalette &palet)
{
    const TStatusBeeld &beeld = statusBeeld(status);
    return QColor(palet.color(QPalette::Base).lightness() < 128 ? beeld.donker : beeld.licht);
}

double contrast(const QColor &a, const QColor &b)
{
    const auto luminantie = [](const QColor &c) {
        const auto kanaal = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * kanaal(c.redF()) + 0.7152 * kanaal(c.greenF()) + 0.0722 * kanaal(c.blueF());
    };
    const double la = luminantie(a);
    const double lb = luminantie(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

const TCoderingKeuze gewoneCoderingen[18] = {
    { QT_TRANSLATE_NOOP("TformLumaro", "Western (windows-1252)"), "windows-1252" },
    { QT_TRANSLATE_NOOP("TformLumaro", "Western (iso-8859-15)"), "iso-8859-15" },
    { QT_TRANSLATE_NOOP("TformLumaro", "Central European (windows-1250)"), "windows-1250" },
    { QT_TRANSLATE_NOOP("TformLumaro", "Central European (iso-8859-2)"), "iso-8859-2" },
    { QT_TRANSLATE_NOOP("TformLumaro", "Cyrillic (windows-1251)"), "windows-1251" },
    { QT_TRANSLATE_NOOP("TformLumaro", "Cyrillic (koi8-r)"), "koi8-r" },
    { QT_TRANSLATE_NOOP("TformLumaro", "Greek (windows-1253)"), "windows-1253" },
    { QT_TRANSLATE_NOOP("TformLumaro", "Turkish (windows-1254)"), "windows-1254" },
    { QT_TRANSLATE_NOOP("TformLumaro", "Hebrew (windows-1255)"), "windows-1255" },
    { QT_TRANSLATE_NOOP("TformLumaro", "Arabic (windows-1256)"), "windows-1256" },
    { QT_TRANSLATE_NOOP("TformLumaro", "Baltic (windows-1257)"), "windows-1257" },
    { QT_TRANSLATE_NOOP("TformLumaro", "Vietnamese (windows-1258)"), "windows-1258" },
    { QT_TRANSLATE_NOOP("TformLumaro", "Thai (windows-874)"), "windows-874" },
    { QT_TRANSLATE_NOOP("TformLumaro", "Chinese, simplified (gb18030)"), "gb18030" },
    { QT_TRANSLATE_NOOP("TformLumaro", "Chinese, traditional (big5)"), "big5" },
    { QT_TRANSLATE_NOOP("TformLumaro", "Japanese (shift_jis)"), "shift_jis" },
    { QT_TRANSLATE_NOOP("TformLumaro", "Japanese (euc-jp)"), "euc-jp" },
    { QT_TRANSLATE_NOOP("TformLumaro", "Korean (euc-kr)"), "euc-kr" },
};

QString meldingTekst(const lumaro::TResultaat &resultaat)
{
    QString melding = QString::fromStdString(resultaat.melding);
    if (resultaat.coderingOnbekend)
        melding += QCoreApplication::translate("TformLumaro",
            " (the file is not UTF-8 and its encoding could not be told; choose it under "
            "Settings \u203A Encoding of the inputs)");
    // The core words a skip for the command line ("skipped: why"); the row already says
    // "Skipped".
    const QLatin1String overgeslagen("skipped: ");
    if (resultaat.uitkomst == lumaro::TUitkomst::overgeslagen && melding.startsWith(overgeslagen))
        melding.remove(0, overgeslagen.size());
    if (melding.isEmpty())
        melding = QLatin1String(statusBeeld(statusVan(resultaat.uitkomst)).melding);
    if (!melding.isEmpty())
        melding[0] = melding[0].toUpper();
    melding = metPunt(toonbaar(melding));
    if (resultaat.regel != 0)
        melding += QStringLiteral(" Line %1.").arg(resultaat.regel);
    return melding;
}

// A part of a converted file that was left out, for the summary: "Cue left out: ... Line 12."
QString opmerkingTekst(const lumaro::TOpmerking &opmerking)
{
    QString tekst = toonbaar(QString::fromStdString(opmerking.tekst));
    if (!tekst.isEmpty())
        tekst[0] = tekst[0].toUpper();
    return TformLumaro::tr("%1 Line %2.").arg(metPunt(tekst)).arg(opmerking.regel);
}

QString voortgangTekst(int getoond, int aantal, qint64 verstrekenMs, bool klaar)
{
    QString tekst = QCoreApplication::translate("TformLumaro", "%1 of %2").arg(getoond).arg(aantal);
    if (klaar || getoond <= 0 || getoond >= aantal || verstrekenMs < 500)
        return tekst;
    const qint64 seconden = (verstrekenMs * (aantal - getoond) / getoond + 999) / 1000;
    QString rest;
    if (seconden < 60)
        rest = QCoreApplication::translate("TformLumaro", "%1 s").arg(seconden);
    else if (seconden < 3600)
        rest = QCoreApplication::translate("TformLumaro", "%1 min %2 s")
                   .arg(seconden / 60)
                   .arg(seconden % 60);
    else
        rest = QCoreApplication::translate("TformLumaro", "%1 h %2 min")
                   .arg(seconden / 3600)
                   .arg(seconden / 60 % 60);
    return tekst + QCoreApplication::translate("TformLumaro", ", about %1 left").arg(rest);
}

namespace {

QTranslator &eigenVertaler()
{
    static QTranslator vertaler;
    return vertaler;
}

QTranslator &qtVertaler()
{
    static QTranslator vertaler;
    return vertaler;
}

} // namespace

void verwijderVertaling()
{
    QCoreApplication::removeTranslator(&eigenVertaler());
    QCoreApplication::removeTranslator(&qtVertaler());
}

QString laadVertaling(const QLocale &taal)
{
    verwijderVertaling();
    QTranslator &eigen = eigenVertaler();
    QTranslator &vanQt = qtVertaler();
    // English where the locale asks for neither language.
    if (!eigen.load(taal, QStringLiteral("lumaro"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        (void)eigen.load(QStringLiteral(":/i18n/lumaro_en.qm"));
    QCoreApplication::installTranslator(&eigen);
    const QString gekozen = eigen.language().startsWith(QLatin1String("nl")) ? QStringLiteral("nl")
                                                                             : QStringLiteral("en");
    if (vanQt.load(QLocale(gekozen), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&vanQt);
    return gekozen;
}

QString overTekst()
{
    return QCoreApplication::translate("TformLumaro",
        "<h3>Lumaro %1</h3>"
        "<p>Converts subtitle files between SubRip (.srt) and WebVTT (.vtt), a whole folder at "
        "a time, and tidies the cues on the way.</p>"
        "<p><b>How to</b></p>"
        "<ol>"
        "<li>Open &rsaquo; SRT (files) or VTT (files) picks files; SRT (dir) or VTT (dir) "
        "picks a folder, which is searched with all its sub-folders. Files and folders can "
        "also be dropped on the window.</li>"
        "<li>Convert writes each output beside its input, in the other format, or into the "
        "folder that Settings names. Stop, or Escape, ends the batch once the files in "
        "progress are done.</li>"
        "<li>A click on a row converted &ldquo;Ok&rdquo; shows its input and output side by "
        "side on the View tab.</li>"
        "</ol>"
        "<p>No input file is ever changed. Each command's key is shown beside it in the menu; "
        "Alt with the underlined letter opens a menu. The same conversion runs without a "
        "window as <nobr><tt>lumaro-convert</tt></nobr>.</p>"
        "<p>Licence: %2</p>")
        .arg(QStringLiteral(LUMARO_VERSION), QStringLiteral(LUMARO_LICENSE));
}

QString ingekortTekst(qint64 getoond, qint64 grootte)
{
    const auto mb = [](qint64 bytes) { return QString::number(double(bytes) / 1e6, 'f', 1); };
    return QCoreApplication::translate("TformLumaro", "[Only the first %1 MB of %2 MB are shown.]")
        .arg(mb(getoond), mb(grootte));
}

TVoorbeeld leesVoorbeeld(const QString &pad, qint64 limiet, const QString &codering)
{
    QFile bestand(pad);
    if (!bestand.open(QIODevice::ReadOnly))
        throw lumaro::EFOpenError("Cannot open file \"" + lumaro::volledigPad(u16(pad)) + "\". "
            + bestand.errorString().toStdString());
    TVoorbeeld voorbeeld;
    voorbeeld.grootte = bestand.size();
    QByteArray bytes = bestand.read(qMax<qint64>(limiet, 4));
    const bool ingekort = !bestand.atEnd();

    enum class TCode { utf8, utf16le, utf16be, onbekend, gedecodeerd } code = TCode::onbekend;
    int merk = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        code = TCode::utf8;
        merk = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        code = TCode::utf16le;
        merk = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        code = TCode::utf16be;
        merk = 2;
    }

    if (ingekort) {
        // Whole lines only, so that no character or line end is cut in two.
        qsizetype eind = -1;
        if (code == TCode::utf16le || code == TCode::utf16be) {
            const int laag = code == TCode::utf16le ? 0 : 1;
            for (qsizetype i = merk + ((bytes.size() - merk) & ~qsizetype(1)) - 2; i >= merk;
                 i -= 2) {
                const char c = bytes[i + laag];
                if ((c == '\n' || c == '\r') && bytes[i + 1 - laag] == 0) {
                    eind = i + 2;
                    break;
                }
            }
            if (eind < 0)
                eind = merk + ((bytes.size() - merk) & ~qsizetype(1));
        } else {
            const qsizetype lf = bytes.lastIndexOf('\n');
            const qsizetype cr = bytes.lastIndexOf('\r');
            eind = qMax(lf, cr) + 1;
            if (eind <= merk) {
                // One line longer than the limit: cut it before the first byte of its last
                // character, which may be incomplete.
                eind = bytes.size() - 1;
                while (eind > merk && (static_cast<unsigned char>(bytes[eind]) & 0xC0) == 0x80)
                    --eind;
            }
        }
        bytes.truncate(eind);
    }
    // Four bytes a character: a cut at a line end of UTF-16 may fall inside one.
    if (ingekort && bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)))
        bytes.truncate(4 + ((bytes.size() - 4) & ~qsizetype(3)));
    else if (ingekort && bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
        bytes.truncate(4 + ((bytes.size() - 4) & ~qsizetype(3)));
    voorbeeld.getoond = bytes.size();

    QString &tekst = voorbeeld.tekst;
    std::string gebruikt;
    if (!codering.isEmpty()) {
        // As the conversion read it; a beginning that does not decode (a character cut in
        // two) falls back to the guesses below.
        try {
            tekst = QString::fromStdString(
                lumaro::decodeerInvoer(std::string_view(bytes.constData(), size_t(bytes.size())),
                    codering.toStdString(), gebruikt));
        } catch (const lumaro::EEncodingError &) {
            gebruikt.clear();
        }
    }
    switch (gebruikt.empty() ? code : TCode::gedecodeerd) {
    case TCode::gedecodeerd:
        break;
    case TCode::utf8:
        tekst = QString::fromUtf8(bytes.mid(3));
        break;
    case TCode::utf16le:
        tekst = QStringDecoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless)(
            bytes.mid(2));
        break;
    case TCode::utf16be:
        tekst = QStringDecoder(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless)(
            bytes.mid(2));
        break;
    case TCode::onbekend: {
        // The program's own inputs are UTF-8 without a mark; anything else is taken as the
        // 8-bit code page, for which Latin-1 stands on Linux.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        tekst = utf8(bytes);
        if (utf8.hasError())
            tekst = QString::fromLatin1(bytes);
        break;
    }
    }
    bytes.clear();
    tekst.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    tekst.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A final line break ends the last line; it opens no empty one.
    if (tekst.endsWith(QLatin1Char('\n')))
        tekst.chop(1);
    return voorbeeld;
}

TformLumaro::TformLumaro(TDialogs &dialogen, QWidget *parent)
    : QMainWindow(parent)
    , dialogs(dialogen)
{
    Q_INIT_RESOURCE(lumaro);
    maakControls();
    FormCreate();
    leesInstellingen();
}

TformLumaro::~TformLumaro()
{
    // The workers and the preview's reading report to this window; they end first.
    batch.reset();
    voorbeeldWerk.waitForDone();
}

void TformLumaro::maakControls()
{
    setWindowTitle(QStringLiteral("Lumaro"));
    setWindowIcon(QIcon(QStringLiteral(":/images/lumaro.svg")));
    resize(1155, 568);
    // Files and folders dropped anywhere on the window are opened; the controls that would
    // take a drop as text leave it to the window.
    setAcceptDrops(true);

    auto *midden = new QWidget(this);
    auto *kolom = new QVBoxLayout(midden);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(0);
    setCentralWidget(midden);

    kolom->addWidget(maakKop(midden));
    maakMenu();
    kolom->addWidget(mbFromTo);
    tcData = new QTabWidget(midden);
    tcData->setObjectName(QStringLiteral("tcData"));
    tcData->addTab(maakBestandenTab(), tr("Convert"));
    tcData->addTab(maakVoorbeeldTab(), tr("View"));
    tcData->setCurrentWidget(tiConvert);
    kolom->addWidget(tcData, 1);
    kolom->addWidget(maakVoortgang(midden));
    kolom->addWidget(maakMapRegel(midden));
    kolom->addWidget(maakVoet(midden));

    // A batch's rows are shown at most every few hundredths of a second; the clock shows
    // those that came in between.
    toonKlok = new QTimer(this);
    toonKlok->setSingleShot(true);
    connect(toonKlok, &QTimer::timeout, this, [this] { voerUit([this] { toonUitslagen(); }); });
}

QWidget *TformLumaro::maakKop(QWidget *ouder)
{
    Header = new QToolBar(ouder);
    Header->setObjectName(QStringLiteral("Header"));
    maakBand(Header);
    Header->setFixedHeight(48);
    Rectangle1 = new QWidget(Header);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    // A tool bar paints in the button roles, which its children would otherwise take over.
    Rectangle1->setBackgroundRole(QPalette::Window);
    Rectangle1->setAutoFillBackground(true);
    QPalette goud = Rectangle1->palette();
    goud.setColor(QPalette::Window, QColor(0xFF, 0xD7, 0x00));
    Rectangle1->setPalette(goud);
    Rectangle1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Rectangle1->setFixedHeight(48);
    auto *kop = new QHBoxLayout(Rectangle1);
    kop->setContentsMargins(0, 0, 0, 0);
    kop->setSpacing(0);
    const qreal schaal = devicePixelRatioF();
    ImageLinks = new QLabel(Rectangle1);
    ImageLinks->setObjectName(QStringLiteral("ImageLinks"));
    ImageLinks->setFixedSize(81, 48);
    ImageLinks->setPixmap(tekenPlaatje(QStringLiteral("film-strip"), QSize(81, 48), schaal));
    laTitel = new QLabel(QStringLiteral("Lumaro V1.1"), Rectangle1);
    laTitel->setObjectName(QStringLiteral("laTitel"));
    laTitel->setFixedSize(289, 25);
    laTitel->setAlignment(Qt::AlignCenter);
    QFont titelFont = laTitel->font();
    titelFont.setPixelSize(24);
    laTitel->setFont(titelFont);
    QPalette blauw = laTitel->palette();
    blauw.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x8B));
    laTitel->setPalette(blauw);
    laTitel->setForegroundRole(QPalette::WindowText);
    ImageRechts = new QLabel(Rectangle1);
    ImageRechts->setObjectName(QStringLiteral("ImageRechts"));
    ImageRechts->setFixedSize(81, 48);
    ImageRechts->setPixmap(tekenPlaatje(QStringLiteral("speech-bubble"), QSize(81, 48), schaal));
    kop->addWidget(ImageLinks);
    kop->addStretch(1);
    kop->addWidget(laTitel);
    kop->addStretch(1);
    kop->addWidget(ImageRechts);
    Header->addWidget(Rectangle1);
    return Header;
}

QWidget *TformLumaro::maakBestandenTab()
{
    tiConvert = new QWidget;
    tiConvert->setObjectName(QStringLiteral("tiConvert"));
    auto *convertKolom = new QVBoxLayout(tiConvert);
    convertKolom->setContentsMargins(0, 0, 0, 0);
    // No rows until something is listed: empty rows would look like files.
    sgFiles = new QTableWidget(0, 4, tiConvert);
    sgFiles->setObjectName(QStringLiteral("sgFiles"));
    sgFiles->setHorizontalHeaderLabels(
        { QStringLiteral("#"), tr("Status"), tr("Input-file(s) ()"), tr("Output-file(s) ()") });
    // The end of a name (episode, language, extension) tells files apart: the middle goes.
    sgFiles->setTextElideMode(Qt::ElideMiddle);
    sgFiles->setWordWrap(false);
    sgFiles->verticalHeader()->hide();
    // Rows as high as a line of text and the status picture, with a little air.
    const int rijHoogte = qMax(sgFiles->fontMetrics().height(),
                              sgFiles->style()->pixelMetric(QStyle::PM_SmallIconSize))
        + 4;
    sgFiles->verticalHeader()->setMinimumSectionSize(rijHoogte);
    sgFiles->verticalHeader()->setDefaultSectionSize(rijHoogte);
    sgFiles->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    sgFiles->horizontalHeader()->setSectionsMovable(true);
    sgFiles->setColumnWidth(scInput, 455);
    sgFiles->setColumnWidth(scOutput, 383);
    // The grid shows what the batch does; what it converts comes from the list alone.
    sgFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgFiles->setTabKeyNavigation(false);
    auto *prototype = new QTableWidgetItem;
    prototype->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    sgFiles->setItemPrototype(prototype);
    sgFiles->installEventFilter(this);
    zetKolommen();
    connect(sgFiles, &QTableWidget::cellClicked, this, [this](int rij, int kolomNr) {
        voerUit([=, this] { sgFilesCellDblClick(kolomNr, rij); });
    });
    convertKolom->addWidget(sgFiles);

    // What the selected rows offer, in the grid's context menu and by key.
    const auto rijActie = [this](const char *naam, const QString &tekst, const QKeySequence &toets,
                              void (TformLumaro::*handler)()) {
        auto *actie = new QAction(tekst, sgFiles);
        actie->setObjectName(QLatin1String(naam));
        actie->setShortcut(toets);
        actie->setShortcutContext(Qt::WidgetShortcut);
        sgFiles->addAction(actie);
        verbind(actie, handler);
        return actie;
    };
    miVerwijder = rijActie("miVerwijder", tr("&Remove from list"), QKeySequence::Delete,
        &TformLumaro::miVerwijderClick);
    miOpenMap = rijActie(
        "miOpenMap", tr("Open containing &folder"), QKeySequence(), &TformLumaro::miOpenMapClick);
    miKopieerPad = rijActie(
        "miKopieerPad", tr("&Copy path"), QKeySequence::Copy, &TformLumaro::miKopieerPadClick);
    sgFiles->setContextMenuPolicy(Qt::ActionsContextMenu);

    // Centred in the grid's visible part whatever its size.
    auto *leegVak = new QVBoxLayout(sgFiles->viewport());
    laLeeg = new QLabel(sgFiles->viewport());
    leegVak->addWidget(laLeeg);
    laLeeg->setObjectName(QStringLiteral("laLeeg"));
    laLeeg->setAlignment(Qt::AlignCenter);
    laLeeg->setWordWrap(true);
    laLeeg->setForegroundRole(QPalette::PlaceholderText);
    laLeeg->setAttribute(Qt::WA_TransparentForMouseEvents);
    return tiConvert;
}

QWidget *TformLumaro::maakVoorbeeldVak(
    const char *labelNaam, QLabel *&label, const char *memoNaam, QPlainTextEdit *&memo)
{
    auto *vak = new QWidget(Splitter1);
    auto *vakKolom = new QVBoxLayout(vak);
    vakKolom->setSpacing(2);
    // The file's name above its text.
    label = new QLabel(vak);
    label->setObjectName(QLatin1String(labelNaam));
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    memo = new QPlainTextEdit(vak);
    memo->setObjectName(QLatin1String(memoNaam));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setAcceptDrops(false);
    vakKolom->addWidget(label);
    vakKolom->addWidget(memo);
    return vak;
}

QWidget *TformLumaro::maakVoorbeeldTab()
{
    tiView = new QWidget;
    tiView->setObjectName(QStringLiteral("tiView"));
    auto *viewRij = new QHBoxLayout(tiView);
    viewRij->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal, tiView);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(5);
    Splitter1->setChildrenCollapsible(false);
    QWidget *vanVak = maakVoorbeeldVak("laVan", laVan, "meVan", meVan);
    vanVak->layout()->setContentsMargins(0, 0, 0, 0);
    vanVak->setMinimumWidth(20);
    QWidget *naarVak = maakVoorbeeldVak("laNaar", laNaar, "meNaar", meNaar);
    naarVak->layout()->setContentsMargins(10, 10, 10, 10);
    meNaar->document()->setDocumentMargin(100);
    Splitter1->addWidget(vanVak);
    Splitter1->addWidget(naarVak);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({ 481, width() - 481 - 5 });
    connect(meVan->verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this] { scrollMee(meVan, meNaar); });
    connect(meNaar->verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this] { scrollMee(meNaar, meVan); });
    // Moved by the keyboard, the text edit sets its bar with the bar's signals blocked; it
    // still asks for the scrolled part to be redrawn.
    connect(meVan, &QPlainTextEdit::updateRequest, this, [this](const QRect &, int dy) {
        if (dy != 0)
            scrollMee(meVan, meNaar);
    });
    connect(meNaar, &QPlainTextEdit::updateRequest, this, [this](const QRect &, int dy) {
        if (dy != 0)
            scrollMee(meNaar, meVan);
    });
    viewRij->addWidget(Splitter1);
    return tiView;
}

QWidget *TformLumaro::maakVoortgang(QWidget *ouder)
{
    pbVoortgang = new QProgressBar(ouder);
    pbVoortgang->setObjectName(QStringLiteral("pbVoortgang"));
    pbVoortgang->setOrientation(Qt::Horizontal);
    pbVoortgang->setFixedHeight(20);
    pbVoortgang->setRange(0, 100);
    pbVoortgang->setValue(0);
    return pbVoortgang;
}

QWidget *TformLumaro::maakMapRegel(QWidget *ouder)
{
    auto *mapVak = new QWidget(ouder);
    auto *mapRij = new QHBoxLayout(mapVak);
    mapRij->setContentsMargins(10, 5, 10, 5);
    edLeesDir = new QLineEdit(tr("Lees Directory"), mapVak);
    edLeesDir->setObjectName(QStringLiteral("edLeesDir"));
    edLeesDir->setFixedHeight(21);
    edLeesDir->setAcceptDrops(false);
    mapRij->addWidget(edLeesDir);
    return mapVak;
}

QWidget *TformLumaro::maakVoet(QWidget *ouder)
{
    Footer = new QToolBar(ouder);
    Footer->setObjectName(QStringLiteral("Footer"));
    maakBand(Footer);
    Footer->setFixedHeight(63);
    auto *regels = new QWidget(Footer);
    regels->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *regelKolom = new QVBoxLayout(regels);
    regelKolom->setContentsMargins(10, 3, 10, 3);
    regelKolom->setSpacing(3);
    for (QLabel **label : { &laFooter1, &laFooter2, &laFooter3 }) {
        *label = new QLabel(regels);
        (*label)->setFixedHeight(17);
        (*label)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        regelKolom->addWidget(*label);
    }
    laFooter1->setObjectName(QStringLiteral("laFooter1"));
    laFooter2->setObjectName(QStringLiteral("laFooter2"));
    laFooter3->setObjectName(QStringLiteral("laFooter3"));
    Footer->addWidget(regels);
    return Footer;
}

void TformLumaro::maakMenu()
{
    for (const char *naam : statusPlaatjes)
        ImageLijst.insert(QLatin1String(naam), maakIcoon(QLatin1String(naam), palette()));
    for (const char *naam : balkPlaatjes)
        ImageLijst.insert(QLatin1String(naam), maakIcoon(QLatin1String(naam), palette()));

    mbFromTo = new QMenuBar(centralWidget());
    mbFromTo->setObjectName(QStringLiteral("mbFromTo"));
    mbFromTo->setNativeMenuBar(false);
    mbFromTo->setFixedHeight(24);
    auto *stijl = new TMenuBalkStijl;
    stijl->setParent(mbFromTo);
    mbFromTo->setStyle(stijl);

    // The letter after "&" opens or chooses an item with Alt; the keys are the platform's
    // own where Qt knows one (Open, Quit, Help).
    auto maakItem = [this](const char *naam, const QString &tekst, const char *plaatje,
                        const QKeySequence &toets) {
        auto *actie = new QAction(tekst, this);
        actie->setObjectName(QLatin1String(naam));
        if (plaatje)
            actie->setIcon(ImageLijst.value(QLatin1String(plaatje)));
        actie->setShortcut(toets);
        return actie;
    };
    const auto standaard = [](QKeySequence::StandardKey toets, const QKeySequence &anders) {
        const QKeySequence eigen(toets);
        return eigen.isEmpty() ? anders : eigen;
    };
    miExit = maakItem("miExit", tr("E&xit"), "door-exit",
        standaard(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
    miClear = maakItem(
        "miClear", tr("&Clear"), "file-sketch-with-text-lines", QKeySequence(Qt::CTRL | Qt::Key_L));
    miOpen = new QMenu(tr("&Open"), mbFromTo);
    miOpen->setObjectName(QStringLiteral("miOpen"));
    miOpen->setIcon(ImageLijst.value(QStringLiteral("open-folder-outline")));
    miSRTfiles = maakItem("miSRTfiles", tr("&SRT (files)"), nullptr,
        standaard(QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O)));
    miSRTdir = maakItem("miSRTdir", tr("SRT (&dir)"), nullptr, QKeySequence(Qt::CTRL | Qt::Key_D));
    miVTTfiles = maakItem(
        "miVTTfiles", tr("&VTT (files)"), nullptr, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    miVTTdir = maakItem(
        "miVTTdir", tr("VTT (d&ir)"), nullptr, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    miOpen->addActions({ miSRTfiles, miSRTdir, miVTTfiles, miVTTdir });
    miConvert = maakItem("miConvert", tr("Con&vert"), "ic_import_export_black_48dp",
        QKeySequence(Qt::CTRL | Qt::Key_R));
    miStop = maakItem("miStop", tr("&Stop"), "stop-sign", QKeySequence(Qt::Key_Escape));
    miStop->setEnabled(false);
    miSettings = new QMenu(tr("Se&ttings"), mbFromTo);
    miSettings->setObjectName(QStringLiteral("miSettings"));
    miNaastInvoer = maakItem("miNaastInvoer", tr("Outputs &beside their inputs"), nullptr,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    miUitvoerMap = maakItem("miUitvoerMap", tr("Outputs into a &folder\u2026"), nullptr,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    auto *waar = new QActionGroup(miSettings);
    for (QAction *keuze : { miNaastInvoer, miUitvoerMap }) {
        keuze->setCheckable(true);
        waar->addAction(keuze);
    }
    miBehouden = maakItem("miBehouden", tr("&Keep existing outputs"), nullptr,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    miBom = maakItem("miBom", tr("Byte-order &mark at the start"), nullptr,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    miSlaCuesOver = maakItem("miSlaCuesOver", tr("&Leave out cues whose time cannot be read"),
        nullptr, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    miBehouden->setCheckable(true);
    miBom->setCheckable(true);
    miSlaCuesOver->setCheckable(true);
    miSettings->addActions({ miNaastInvoer, miUitvoerMap });
    miSettings->addSeparator();
    miSettings->addActions({ miBehouden, miBom });
    miSettings->addSeparator();
    miCodering = miSettings->addMenu(tr("&Encoding of the inputs"));
    miCodering->setObjectName(QStringLiteral("miCodering"));
    coderingen = new QActionGroup(miCodering);
    auto voegCoderingToe = [this](const QString &tekst, const QString &keuze) {
        QAction *item = miCodering->addAction(tekst);
        item->setObjectName(
            QStringLiteral("miCodering-") + (keuze.isEmpty() ? QStringLiteral("auto") : keuze));
        item->setCheckable(true);
        item->setData(keuze);
        coderingen->addAction(item);
        return item;
    };
    voegCoderingToe(tr("&Detect"), QString())
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    voegCoderingToe(tr("&UTF-8 (and files with a Unicode mark)"),
        QString::fromLatin1(lumaro::coderingUtf8.data(), qsizetype(lumaro::coderingUtf8.size())))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U));
    miCodering->addSeparator();
    for (const TCoderingKeuze &gewoon : gewoneCoderingen)
        voegCoderingToe(tr(gewoon.tekst), QLatin1String(gewoon.naam));
    for (QAction *item : coderingen->actions())
        connect(
            item, &QAction::triggered, this, [this] { voerUit([this] { miCoderingClick(); }); });
    miMooi = miSettings->addMenu(tr("T&idying"));
    miMooi->setObjectName(QStringLiteral("miMooi"));
    miAnnotaties = maakItem("miAnnotaties", tr("Remove [&annotations]"), nullptr,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    miRegels = maakItem("miRegels", tr("&Split long cues and break long lines"), nullptr,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    miTijden = maakItem("miTijden", tr("Repair overlapping &times"), nullptr,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    for (QAction *keuze : { miAnnotaties, miRegels, miTijden }) {
        keuze->setCheckable(true);
        miMooi->addAction(keuze);
        verbind(keuze, &TformLumaro::miMooiClick);
    }
    miSettings->addAction(miSlaCuesOver);

    miHelp = new QMenu(tr("&Help"), mbFromTo);
    miHelp->setObjectName(QStringLiteral("miHelp"));
    miAbout = maakItem("miAbout", tr("&About Lumaro"), nullptr,
        standaard(QKeySequence::HelpContents, QKeySequence(Qt::Key_F1)));
    miOverzicht = maakItem("miOverzicht", tr("Show the last &summary"), nullptr,
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Y));
    miOverzicht->setEnabled(false);
    miHelp->addAction(miOverzicht);
    miHelp->addAction(miAbout);

    mbFromTo->addAction(miExit);
    mbFromTo->addAction(miClear);
    mbFromTo->addMenu(miOpen);
    mbFromTo->addAction(miConvert);
    mbFromTo->addAction(miStop);
    mbFromTo->addMenu(miSettings);
    mbFromTo->addMenu(miHelp);

    verbind(miExit, &TformLumaro::miExitClick);
    verbind(miClear, &TformLumaro::miClearClick);
    verbind(miSRTfiles, &TformLumaro::miSRTfilesClick);
    verbind(miSRTdir, &TformLumaro::miOpenSRTdirClick);
    verbind(miVTTfiles, &TformLumaro::miVTTfilesClick);
    verbind(miVTTdir, &TformLumaro::miOpenVTTdirClick);
    verbind(miConvert, &TformLumaro::miConvertClick);
    verbind(miStop, &TformLumaro::miStopClick);
    verbind(miNaastInvoer, &TformLumaro::miNaastInvoerClick);
    verbind(miUitvoerMap, &TformLumaro::miUitvoerMapClick);
    verbind(miBehouden, &TformLumaro::miBehoudenClick);
    verbind(miBom, &TformLumaro::miBomClick);
    verbind(miSlaCuesOver, &TformLumaro::miSlaCuesOverClick);
    verbind(miAbout, &TformLumaro::miAboutClick);
    verbind(miOverzicht, &TformLumaro::miOverzichtClick);
}

void TformLumaro::verbind(QAction *actie, void (TformLumaro::*handler)())
{
    connect(actie, &QAction::triggered, this,
        [this, handler] { voerUit([this, handler] { (this->*handler)(); }); });
}

void TformLumaro::voerUit(const std::function<void()> &opdracht)
{
    try {
        opdracht();
    } catch (const std::exception &fout) {
        dialogs.toonFout(metPunt(QString::fromUtf8(fout.what())));
    }
}

void TformLumaro::beginWerk()
{
    ++bezig;
    zetCommandos();
}

void TformLumaro::eindeWerk()
{
    --bezig;
    zetCommandos();
    if (bezig == 0 && sluitNaWerk) {
        TformLumaro *w = this;
        QMetaObject::invokeMethod(
            w, [w] { w->close(); }, Qt::QueuedConnection);
    }
}

void TformLumaro::zetCommandos()
{
    const bool vrij = bezig == 0;
    // The choices of Settings hold for a whole batch, and name the outputs of a fill.
    for (QAction *actie :
        { miExit, miClear, miSRTfiles, miSRTdir, miVTTfiles, miVTTdir, miNaastInvoer, miUitvoerMap,
            miBehouden, miBom, miAnnotaties, miRegels, miTijden, miVerwijder, miSlaCuesOver })
        actie->setEnabled(vrij);
    coderingen->setEnabled(vrij);
    miConvert->setEnabled(vrij && convertAan && !deLeesFiles.isEmpty());
    miOverzicht->setEnabled(vrij && !laatsteKop.isEmpty());
    zetLeegHint();
    miStop->setEnabled(batch && stand && !stand->gestopt);
}

void TformLumaro::zetConvert(bool aan)
{
    convertAan = aan;
    zetCommandos();
}

void TformLumaro::zetBereik(int aantal)
{
    // A range of zero width turns Qt's bar into a busy indicator, which would look like
    // work going on; one or no file shows an empty bar instead.
    pbVoortgang->setRange(0, qMax(aantal - 1, 1));
    pbVoortgang->setValue(0);
    pbVoortgang->resetFormat();
}

void TformLumaro::zetCel(int rij, int kolom, const QString &tekst)
{
    if (QTableWidgetItem *cel = sgFiles->item(rij, kolom)) {
        cel->setText(tekst);
        return;
    }
    QTableWidgetItem *cel = sgFiles->itemPrototype()->clone();
    cel->setText(tekst);
    sgFiles->setItem(rij, kolom, cel);
}

void TformLumaro::zetStatus(
    int rij, TRijStatus status, const QStringList &voorbeeld, const QString &uitleg)
{
    QTableWidgetItem *cel = sgFiles->item(rij, scStatus);
    if (!cel) {
        cel = sgFiles->itemPrototype()->clone();
        // Level with its picture, which the grid centres.
        cel->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        sgFiles->setItem(rij, scStatus, cel);
    }
    const TStatusBeeld &beeld = statusBeeld(status);
    cel->setText(statusTekst(status));
    cel->setIcon(beeld.plaatje ? ImageLijst.value(QLatin1String(beeld.plaatje)) : QIcon());
    if (status == TRijStatus::leeg)
        cel->setData(Qt::ForegroundRole, QVariant());
    else
        cel->setForeground(statusKleur(status, sgFiles->palette()));
    cel->setData(Qt::UserRole, voorbeeld);
    // The status alone says little of why a file failed or was passed over.
    cel->setToolTip(uitleg);
    cel->setData(Qt::UserRole + 1, static_cast<int>(status));
}

void TformLumaro::zetKleuren()
{
    for (const char *naam : balkPlaatjes)
        ImageLijst.insert(QLatin1String(naam), maakIcoon(QLatin1String(naam), palette()));
    miExit->setIcon(ImageLijst.value(QStringLiteral("door-exit")));
    miClear->setIcon(ImageLijst.value(QStringLiteral("file-sketch-with-text-lines")));
    miOpen->setIcon(ImageLijst.value(QStringLiteral("open-folder-outline")));
    miConvert->setIcon(ImageLijst.value(QStringLiteral("ic_import_export_black_48dp")));
    miStop->setIcon(ImageLijst.value(QStringLiteral("stop-sign")));
    for (int rij = 0; rij < sgFiles->rowCount(); ++rij)
        if (QTableWidgetItem *cel = sgFiles->item(rij, scStatus)) {
            const auto status = static_cast<TRijStatus>(cel->data(Qt::UserRole + 1).toInt());
            if (status != TRijStatus::leeg)
                cel->setForeground(statusKleur(status, sgFiles->palette()));
        }
}

void TformLumaro::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange && miExit)
        zetKleuren();
    QMainWindow::changeEvent(event);
}

void TformLumaro::zetLeegHint()
{
    if (!laLeeg)
        return;
    laLeeg->setText(tr("Nothing is listed yet. Open files (%1, %2) or a folder (%3, %4), or "
                       "drop files or folders here.")
                        .arg(miSRTfiles->shortcut().toString(QKeySequence::NativeText),
                            miVTTfiles->shortcut().toString(QKeySequence::NativeText),
                            miSRTdir->shortcut().toString(QKeySequence::NativeText),
                            miVTTdir->shortcut().toString(QKeySequence::NativeText)));
    laLeeg->setVisible(sgFiles->rowCount() == 0);
}

QList<int> TformLumaro::gekozenRijen() const
{
    QList<int> rijen;
    for (const QModelIndex &index : sgFiles->selectionModel()->selectedRows())
        if (index.row() < deLeesFiles.count())
            rijen.append(index.row());
    // A row that has the focus but no selection is the one meant.
    if (rijen.isEmpty() && sgFiles->currentRow() >= 0 && sgFiles->currentRow() < deLeesFiles.count()
        && sgFiles->selectionModel()->selectedIndexes().isEmpty())
        rijen.append(sgFiles->currentRow());
    std::sort(rijen.begin(), rijen.end());
    return rijen;
}

void TformLumaro::zetKolommen()
{
    // A hidden grid of the same style measures the cells as sgFiles would draw them.
    const auto breedte = [this](int kolom, const QStringList &teksten, bool metPlaatje) {
        QTableWidget proef(int(teksten.size()), 1);
        const QAbstractItemView &meter = proef;
        proef.setFont(sgFiles->font());
        proef.setStyle(sgFiles->style());
        for (int r = 0; r < teksten.size(); ++r) {
            auto *cel = new QTableWidgetItem(teksten[r]);
            if (metPlaatje)
                cel->setIcon(ImageLijst.value(QStringLiteral("status-ok")));
            proef.setItem(r, 0, cel);
        }
        return qMax(
            meter.sizeHintForColumn(0), sgFiles->horizontalHeader()->sectionSizeHint(kolom));
    };
    QStringList statussen;
    for (const TRijStatus status : { TRijStatus::ok, TRijStatus::fout, TRijStatus::overgeslagen,
             TRijStatus::nietGevonden, TRijStatus::geenCues, TRijStatus::nietGeconverteerd })
        statussen.append(statusTekst(status));
    // The widest number has the most digits; 8 is among the widest digits in most fonts.
    const QString nummer
        = QString(QString::number(qMax(sgFiles->rowCount(), 1)).size(), QLatin1Char('8'));
    sgFiles->setColumnWidth(scCaption, qMax(33, breedte(scCaption, { nummer }, false)));
    sgFiles->setColumnWidth(scStatus, qMax(47, breedte(scStatus, statussen, true)));
    sgFilesResize();
}

bool TformLumaro::eventFilter(QObject *object, QEvent *event)
{
    if (object == sgFiles && event->type() == QEvent::Resize) {
        sgFilesResize();
        zetLeegHint();
    }
    // Enter opens the preview of a row converted "Ok", as a click does.
    if (object == sgFiles && event->type() == QEvent::KeyPress) {
        const auto *toets = static_cast<QKeyEvent *>(event);
        if ((toets->key() == Qt::Key_Return || toets->key() == Qt::Key_Enter)
            && toets->modifiers() == Qt::NoModifier) {
            voerUit(
                [this] { sgFilesCellDblClick(sgFiles->currentColumn(), sgFiles->currentRow()); });
            return true;
        }
    }
    return QMainWindow::eventFilter(object, event);
}

void TformLumaro::closeEvent(QCloseEvent *event)
{
    // Closing during a batch stops it; the window closes once the files in progress are done.
    if (bezig > 0) {
        sluitNaWerk = true;
        if (batch)
            miStopClick();
        event->ignore();
        return;
    }
    bewaarVenster();
    QMainWindow::closeEvent(event);
}

void TformLumaro::dragEnterEvent(QDragEnterEvent *event)
{
    if (!isBezig() && !lokalePaden(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TformLumaro::dragMoveEvent(QDragMoveEvent *event)
{
    if (!isBezig() && !lokalePaden(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TformLumaro::dropEvent(QDropEvent *event)
{
    const QStringList paden = lokalePaden(event->mimeData());
    if (isBezig() || paden.isEmpty())
        return;
    event->acceptProposedAction();
    // The program that the files come from waits until the drop returns; the question and
    // the search come once it has.
    QMetaObject::invokeMethod(
        this, [this, paden] { voerUit([this, &paden] { openGesleept(paden); }); },
        Qt::QueuedConnection);
}

void TformLumaro::leesInstellingen()
{
    const QSettings instellingen;
    if (!restoreGeometry(instellingen.value(sleutelGeometrie).toByteArray())) {
        resize(1155, 568);
        if (const QScreen *scherm = QGuiApplication::primaryScreen())
            move(scherm->availableGeometry().center() - rect().center());
    }
    Splitter1->restoreState(instellingen.value(sleutelSplitter).toByteArray());
    bestandenMap = instellingen.value(sleutelBestandenMap).toString();
    leesDir = instellingen.value(sleutelLeesMap).toString();
    uitvoerMap = instellingen.value(sleutelUitvoerMap).toString();
    nietVervangen = instellingen.value(sleutelBehouden, false).toBool();
    metBom = instellingen.value(sleutelBom, true).toBool();
    codering = QString::fromStdString(
        lumaro::coderingKeuze(instellingen.value(sleutelCodering).toString().toStdString()));
    // A name that this system's iconv does not know (kept on another machine) is no choice.
    if (!lumaro::bekendeCodering(codering.toStdString()))
        codering.clear();
    mooi.annotaties = instellingen.value(sleutelAnnotaties, true).toBool();
    mooi.regels = instellingen.value(sleutelRegels, true).toBool();
    mooi.tijden = instellingen.value(sleutelTijden, true).toBool();
    slaFouteCuesOver = instellingen.value(sleutelSlaCuesOver, false).toBool();
    zetKeuzes();
}

void TformLumaro::bewaarVenster()
{
    QSettings instellingen;
    instellingen.setValue(sleutelGeometrie, saveGeometry());
    instellingen.setValue(sleutelSplitter, Splitter1->saveState());
}

// ---- Window, Exit, Clear, column widths, preview ----

void TformLumaro::FormCreate()
{
    deLeesFiles.clear();
    deSRTs = std::make_unique<lumaro::TleesSRTs>();
    teDoen.clear();
    laFooter1->clear();
    laFooter2->clear();
    laFooter3->clear();
    zetCommandos();
}

void TformLumaro::miExitClick()
{
    deSRTs.reset();
    close();
}

void TformLumaro::miClearClick()
{
    deLeesFiles.clear();
    zoekMapVan.clear();
    sgFiles->setRowCount(0);
    zetKolommen();
    teDoen.clear();
    zetCommandos();
}

void TformLumaro::sgFilesResize()
{
    // The file names share what the number and status columns leave, less 25 for the
    // scroll bar and the lines; with columns of 33 and 47 that is (w - 105) / 2.
    const double w = sgFiles->width();
    const double rest = sgFiles->columnWidth(scCaption) + sgFiles->columnWidth(scStatus) + 25.0;
    sgFiles->setColumnWidth(scInput, static_cast<int>(lumaro::afgerond((w - rest) / 2.0)));
    sgFiles->setColumnWidth(scOutput, sgFiles->columnWidth(scInput));
}

void TformLumaro::sgFilesCellDblClick(int aCol, int aRow)
{
    Q_UNUSED(aCol);
    if (aRow < 0 || aRow >= sgFiles->rowCount())
        return;
    // Only a row converted "Ok" in this window has an output that belongs to its input; an
    // older file at the output path may be anything.
    const QTableWidgetItem *statusCel = sgFiles->item(aRow, scStatus);
    const QStringList paden
        = statusCel ? statusCel->data(Qt::UserRole).toStringList() : QStringList();
    if (paden.size() != 2 && paden.size() != 3)
        return;
    if (!lumaro::bestandBestaat(u16(paden[0])) || !lumaro::bestandBestaat(u16(paden[1])))
        return;
    laadVoorbeeld(paden[0], paden[1], paden.value(2));
}

void TformLumaro::laadVoorbeeld(
    const QString &invoer, const QString &uitvoer, const QString &gelezenAls)
{
    struct TGelezen {
        TVoorbeeld van;
        TVoorbeeld naar;
        QString fout;
    };
    const int generatie = ++voorbeeldGeneratie;
    if (vulling)
        vulling->klok.stop();
    voorbeeldBezig = true;
    voorbeeldWerk.start([this, generatie, invoer, uitvoer, gelezenAls] {
        auto gelezen = std::make_shared<TGelezen>();
        try {
            gelezen->van = leesVoorbeeld(invoer, voorbeeldLimiet, gelezenAls);
            gelezen->naar = leesVoorbeeld(uitvoer);
        } catch (const std::exception &fout) {
            gelezen->fout = QString::fromUtf8(fout.what());
        }
        QMetaObject::invokeMethod(
            this,
            [this, generatie, invoer, uitvoer, gelezen] {
                if (generatie != voorbeeldGeneratie)
                    return;
                meVan->clear();
                meNaar->clear();
                if (!gelezen->fout.isEmpty()) {
                    meVan->document()->setUndoRedoEnabled(true);
                    meNaar->document()->setUndoRedoEnabled(true);
                    voorbeeldBezig = false;
                    dialogs.toonFout(metPunt(toonbaar(gelezen->fout)));
                    return;
                }
                laVan->setText(toonbaar(invoer));
                laNaar->setText(toonbaar(uitvoer));
                vulling = std::make_unique<TVoorbeeldVulling>();
                const std::pair<QPlainTextEdit *, TVoorbeeld *> delen[]
                    = { { meVan, &gelezen->van }, { meNaar, &gelezen->naar } };
                for (size_t i = 0; i < 2; ++i) {
                    auto &[memo, voorbeeld] = delen[i];
                    TVoorbeeldVulling::TPaneel &paneel = vulling->panelen[i];
                    paneel.memo = memo;
                    paneel.tekst = std::move(voorbeeld->tekst);
                    if (voorbeeld->getoond < voorbeeld->grootte)
                        paneel.tekst += QLatin1Char('\n')
                            + ingekortTekst(voorbeeld->getoond, voorbeeld->grootte);
                    // Filled a slice at a time, the memo would keep every slice to undo.
                    memo->document()->setUndoRedoEnabled(false);
                }
                tcData->setCurrentWidget(tiView);
                connect(&vulling->klok, &QTimer::timeout, this, &TformLumaro::vulVoorbeeld);
                vulling->klok.start(0);
                vulVoorbeeld();
            },
            Qt::QueuedConnection);
    });
}

void TformLumaro::vulVoorbeeld()
{
    // About 8 ms of the window's time at a time: a memo lays out each slice as it comes.
    constexpr qsizetype stukGrootte = 8000;
    QElapsedTimer klok;
    klok.start();
    bool klaar = true;
    do {
        klaar = true;
        for (TVoorbeeldVulling::TPaneel &paneel : vulling->panelen) {
            if (paneel.klaar())
                continue;
            qsizetype lengte = qMin(stukGrootte, paneel.tekst.size() - paneel.plaats);
            // Whole lines where there are any, so that no character is cut in two.
            if (paneel.plaats + lengte < paneel.tekst.size()) {
                const qsizetype regelEind
                    = paneel.tekst.lastIndexOf(QLatin1Char('\n'), paneel.plaats + lengte - 1);
                if (regelEind >= paneel.plaats)
                    lengte = regelEind + 1 - paneel.plaats;
                else if (paneel.tekst[paneel.plaats + lengte - 1].isHighSurrogate())
                    ++lengte;
            }
            QTextCursor cursor(paneel.memo->document());
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(paneel.tekst.mid(paneel.plaats, lengte));
            paneel.plaats += lengte;
            klaar = klaar && paneel.klaar();
        }
    } while (!klaar && klok.elapsed() < 8);
    if (!klaar)
        return;
    vulling->klok.stop();
    for (TVoorbeeldVulling::TPaneel &paneel : vulling->panelen) {
        paneel.tekst.clear();
        paneel.memo->document()->setUndoRedoEnabled(true);
    }
    voorbeeldBezig = false;
    emit voorbeeldGeladen();
}

void TformLumaro::scrollMee(QPlainTextEdit *van, QPlainTextEdit *naar)
{
    if (scrollSamen)
        return;
    const QScopedValueRollback<bool> bezigMet(scrollSamen, true);
    // The same share of each text: a converted file has about as many lines as its input,
    // but rarely exactly as many.
    const QScrollBar *bron = van->verticalScrollBar();
    QScrollBar *doel = naar->verticalScrollBar();
    doel->setValue(bron->maximum() > 0
            ? int(std::lround(double(bron->value()) * doel->maximum() / bron->maximum()))
            : 0);
}

// ---- Choosing the inputs ----

void TformLumaro::miSRTfilesClick()
{
    kiesBestanden(srtNaarVtt);
}

void TformLumaro::miVTTfilesClick()
{
    kiesBestanden(vttNaarSrt);
}

void TformLumaro::miOpenSRTdirClick()
{
    openMap(srtNaarVtt);
}

void TformLumaro::miOpenVTTdirClick()
{
    openMap(vttNaarSrt);
}

void TformLumaro::leesSRTDir()
{
    leesMap(srtNaarVtt);
}

void TformLumaro::leesVTTDir()
{
    leesMap(vttNaarSrt);
}

std::vector<TZoekFout> TformLumaro::zoekSRTs(const QString &patroon)
{
    return zoekBestanden(lumaro::mapDeel(u16(patroon)), u".srt", deLeesFiles);
}

std::vector<TZoekFout> TformLumaro::zoekVTTs(const QString &patroon)
{
    return zoekBestanden(lumaro::mapDeel(u16(patroon)), u".vtt", deLeesFiles);
}

void TformLumaro::kiesBestanden(const TRichting &richting)
{
    const std::optional<QStringList> gekozen
        = dialogs.kiesBestanden(richting.filterIndex, tr(richting.dialoogTitel), bestandenMap);
    if (!gekozen || gekozen->isEmpty())
        return;
    dialoogBestand = gekozen->first();
    bestandenMap = qs(lumaro::mapDeel(u16(dialoogBestand)));
    QSettings().setValue(sleutelBestandenMap, bestandenMap);
    teDoen = QLatin1String(richting.teDoen);
    deLeesFiles.clear();
    zoekMapVan.clear();
    for (const QString &pad : *gekozen)
        deLeesFiles.add(u16(pad));
    sgFiles->setRowCount(deLeesFiles.count());
    zetKolommen();
    for (int rij = 0; rij < deLeesFiles.count(); ++rij)
        vulRij(rij, richting);
    leesDir = qs(lumaro::metScheiding(lumaro::mapDeel(u16(dialoogBestand))));
    edLeesDir->setText(leesDir);
    zetConvert(true);
    zetBereik(deLeesFiles.count());
}

void TformLumaro::openMap(const TRichting &richting)
{
    eenTitel = tr(richting.eenTitel);
    laFooter3->setText(eenTitel);
    leesDir = dialogs.kiesMap(tr(richting.mapCaption), leesDir);
    if (!leesDir.isEmpty()) {
        TBezigWacht wacht(*this);
        teDoen = QLatin1String(richting.teDoen);
        leesDir = qs(lumaro::metScheiding(u16(leesDir)));
        QSettings().setValue(sleutelLeesMap, leesDir);
        edLeesDir->setText(leesDir);
        if (richting.vanSRT)
            leesSRTDir();
        else
            leesVTTDir();
        vulRijen(richting);
        // The next WebVTT chooser opens where the first file was found.
        if (!richting.vanSRT && !deLeesFiles.isEmpty())
            leesDir = qs(lumaro::mapDeel(deLeesFiles[0]));
    }
    laFooter1->setText(dialoogBestand);
    laFooter2->setText(tr(richting.gevonden, nullptr, deLeesFiles.count()));
    zetConvert(sgFiles->rowCount() > 0);
    zetBereik(deLeesFiles.count());
}

void TformLumaro::leesMap(const TRichting &richting)
{
    deLeesFiles.clear();
    std::vector<TZoekFout> fouten;
    {
        // The title changes even when the search ends with an exception.
        TBijEinde titel(
            [this, &richting] { laTitel->setText(QLatin1String(richting.titelNaZoeken)); });
        const QString patroon = leesDir + QLatin1Char('*') + qs(richting.invoerExtensie);
        fouten = richting.vanSRT ? zoekSRTs(patroon) : zoekVTTs(patroon);
    }
    zoekMapVan.clear();
    for (const std::u16string &pad : deLeesFiles.paden())
        zoekMapVan.insert(qs(pad), leesDir);
    laFooter1->setText(tr(richting.gevondenTijdensVullen, nullptr, deLeesFiles.count()));
    toonZoekFouten(fouten);
}

void TformLumaro::toonZoekFouten(const std::vector<TZoekFout> &fouten)
{
    // Nothing the search met is left out without a word: one message lists what it could
    // not take, each name shown safely.
    if (fouten.empty())
        return;
    QString tekst = tr("The search could not take these entries:");
    for (const TZoekFout &fout : fouten)
        tekst += QLatin1Char('\n') + qs(lumaro::toonbaar(fout.pad)) + QStringLiteral(": ")
            + QString::fromStdString(fout.melding);
    dialogs.toonFout(tekst);
}

void TformLumaro::vulRijen(const TRichting &richting)
{
    const int aantal = deLeesFiles.count();
    sgFiles->setRowCount(aantal);
    zetKolommen();
    for (int rij = 0; rij < aantal && !sluitNaWerk; ++rij) {
        vulRij(rij, richting);
        dialogs.verwerkBerichten();
    }
}

void TformLumaro::openGesleept(const QStringList &paden)
{
    if (isBezig() || paden.isEmpty())
        return;
    QStringList srts;
    QStringList vtts;
    QStringList mappen;
    int anders = 0;
    for (const QString &pad : paden) {
        if (QFileInfo(pad).isDir())
            mappen << pad;
        else if (pad.endsWith(QLatin1String(".srt"), Qt::CaseInsensitive))
            srts << pad;
        else if (pad.endsWith(QLatin1String(".vtt"), Qt::CaseInsensitive))
            vtts << pad;
        else
            ++anders;
    }

    // The files' extensions decide; folders alone go the current way.
    const TRichting *richting = nullptr;
    QString vraag;
    if (!srts.isEmpty() && !vtts.isEmpty())
        vraag = tr("SubRip and WebVTT files were dropped together. Which way should they be "
                   "converted? Only the files of that kind are listed.");
    else if (!srts.isEmpty())
        richting = &srtNaarVtt;
    else if (!vtts.isEmpty())
        richting = &vttNaarSrt;
    else if (mappen.isEmpty())
        richting = nullptr;
    else if (teDoen == QLatin1String("srt"))
        richting = &srtNaarVtt;
    else if (teDoen == QLatin1String("vtt"))
        richting = &vttNaarSrt;
    else
        vraag = tr("Which way should the files in the dropped folders be converted?");
    if (!vraag.isEmpty()) {
        const std::optional<TRichtingKeuze> keuze = dialogs.vraagRichting(vraag);
        if (!keuze)
            return;
        richting = *keuze == TRichtingKeuze::srtNaarVtt ? &srtNaarVtt : &vttNaarSrt;
    }
    if (!richting) {
        laFooter1->setText(tr("Nothing opened: no .srt or .vtt file or folder was dropped."));
        return;
    }

    TBezigWacht wacht(*this);
    teDoen = QLatin1String(richting->teDoen);
    const QStringList &bestanden = richting->vanSRT ? srts : vtts;
    deLeesFiles.clear();
    zoekMapVan.clear();
    deLeesFiles.add(u16Lijst(bestanden));
    leesDir = qs(lumaro::metScheiding(
        mappen.isEmpty() ? lumaro::mapDeel(u16(bestanden.first())) : u16(mappen.first())));
    edLeesDir->setText(leesDir);
    std::vector<TZoekFout> fouten;
    const QSet<QString> genoemd(bestanden.begin(), bestanden.end());
    if (!mappen.isEmpty()) {
        TBijEinde titel(
            [this, richting] { laTitel->setText(QLatin1String(richting->titelNaZoeken)); });
        for (const QString &map : mappen) {
            TInputList gevonden;
            for (TZoekFout &fout : zoekBestanden(u16(map), richting->invoerExtensie, gevonden))
                fouten.push_back(std::move(fout));
            for (const std::u16string &gevondenPad : gevonden.paden())
                if (const QString pad = qs(gevondenPad);
                    !genoemd.contains(pad) && !zoekMapVan.contains(pad))
                    zoekMapVan.insert(pad, map);
            deLeesFiles.add(gevonden.paden());
        }
    }
    toonZoekFouten(fouten);
    vulRijen(*richting);
    const int weggelaten = anders + int((richting->vanSRT ? vtts : srts).size());
    laFooter1->setText(weggelaten == 0
            ? QString()
            : tr("%n dropped file(s) left out: not %1", nullptr, weggelaten)
                  .arg(qs(richting->invoerExtensie)));
    laFooter2->setText(tr(richting->gevonden, nullptr, deLeesFiles.count()));
    zetConvert(deLeesFiles.count() > 0);
    zetBereik(deLeesFiles.count());
}

void TformLumaro::vulRij(int rij, const TRichting &richting)
{
    const QString pad = qs(deLeesFiles[rij]);
    zetCel(rij, scCaption, QString::number(rij + 1));
    zetStatus(rij, TRijStatus::leeg);
    zetCel(rij, scInput, qs(lumaro::naamDeel(u16(pad))));
    sgFiles->item(rij, scInput)->setToolTip(toonbaar(pad));
    zetUitvoerCel(rij, richting);
}

void TformLumaro::zetUitvoerCel(int rij, const TRichting &richting)
{
    const QString pad = qs(deLeesFiles[rij]);
    zetCel(rij, scOutput, uitvoerNaam(rij, richting));
    // The whole path, where the cell may show only its end.
    sgFiles->item(rij, scOutput)
        ->setToolTip(toonbaar(
            qs(lumaro::uitvoerVan(u16(pad), u16(zoekMapVan.value(pad)), batchKeuzes(richting)))));
}

QString TformLumaro::uitvoerNaam(int rij, const TRichting &richting) const
{
    const QString pad = qs(deLeesFiles[rij]);
    if (uitvoerMap.isEmpty())
        return qs(lumaro::veranderExtensie(lumaro::naamDeel(u16(pad)), richting.uitvoerExtensie));
    // Where the batch will write it, below the output folder that the header shows.
    const std::u16string uitvoer
        = lumaro::uitvoerVan(u16(pad), u16(zoekMapVan.value(pad)), batchKeuzes(richting));
    const std::u16string boven = lumaro::metScheiding(u16(uitvoerMap));
    return qs(
        uitvoer.starts_with(boven) ? uitvoer.substr(boven.size()) : lumaro::naamDeel(uitvoer));
}

lumaro::TBatchKeuzes TformLumaro::batchKeuzes(const TRichting &richting) const
{
    lumaro::TBatchKeuzes keuzes(richting.vanSRT ? lumaro::TDoel::vtt : lumaro::TDoel::srt);
    keuzes.uitvoerMap = u16(uitvoerMap);
    keuzes.nietVervangen = nietVervangen;
    keuzes.metBom = metBom;
    keuzes.codering = codering.toStdString();
    keuzes.mooi = mooi;
    keuzes.slaFouteCuesOver = slaFouteCuesOver;
    return keuzes;
}

// ---- Converting ----

void TformLumaro::miConvertClick()
{
    laFooter1->clear();
    laFooter2->clear();
    laFooter3->clear();
    // Convert is disabled while nothing is listed, which is when no direction is chosen.
    if (teDoen == QLatin1String("srt"))
        converteerAlles(srtNaarVtt);
    else if (teDoen == QLatin1String("vtt"))
        converteerAlles(vttNaarSrt);
}

void TformLumaro::miStopClick()
{
    if (!batch || stand->gestopt)
        return;
    stand->gestopt = true;
    batch->stop();
    zetCommandos();
}

void TformLumaro::converteerAlles(const TRichting &richting)
{
    if (batch)
        return;
    const int aantal = deLeesFiles.count();
    if (aantal == 0)
        return;
    laFooter1->setText(tr(richting.batchTekst, nullptr, aantal));
    // Every status is this batch's: an earlier batch's "Ok" would claim an output that this
    // one may never write.
    for (int rij = 0; rij < sgFiles->rowCount(); ++rij)
        zetStatus(rij, TRijStatus::leeg);
    laatsteKop.clear();
    laatsteOverzicht.clear();
    std::vector<std::u16string> paden;
    std::vector<std::u16string> basis;
    paden.reserve(size_t(aantal));
    basis.reserve(size_t(aantal));
    for (const std::u16string &pad : deLeesFiles.paden()) {
        paden.push_back(pad);
        basis.push_back(u16(zoekMapVan.value(qs(pad))));
    }

    stand = std::make_unique<TBatchStand>();
    stand->aantal = aantal;
    stand->klok.start();
    zetVoortgang(false);
    uitslagGemeld.store(false);
    laatstGetoond.invalidate();
    // Workers report from their own threads; one queued call at a time takes whatever is
    // done by then.
    batch = std::make_unique<TBatchWerk>(std::move(paden), std::move(basis), batchKeuzes(richting),
        aantalTaken > 0 ? aantalTaken : TBatchWerk::standaardTaken(), [this] {
            if (!uitslagGemeld.exchange(true))
                QMetaObject::invokeMethod(
                    this, [this] { voerUit([this] { toonUitslagen(); }); }, Qt::QueuedConnection);
        });
    beginWerk();
}

void TformLumaro::toonUitslagen()
{
    if (!batch)
        return;
    // The question about a failure waits in a dialog of its own, where further reports
    // arrive; the call that asked takes them when the answer is in.
    if (inToonUitslagen) {
        nogEensTonen = true;
        return;
    }
    // The rows are shown at most about 25 times a second: redrawing the grid and the bar for
    // every file of a fast batch would take the window a fifth of the workers' time.
    constexpr qint64 pauze = 40;
    if (laatstGetoond.isValid() && laatstGetoond.elapsed() < pauze && !batch->isKlaar()) {
        if (!toonKlok->isActive())
            toonKlok->start(int(pauze - laatstGetoond.elapsed()));
        return;
    }
    laatstGetoond.start();
    const QScopedValueRollback<bool> bezigMet(inToonUitslagen, true);
    // Rows are shown for at most about 20 ms at a time, so that the window stays responsive
    // when many files are done at once.
    QElapsedTimer klok;
    klok.start();
    bool later = false;
    do {
        nogEensTonen = false;
        uitslagGemeld.store(false);
        while (!later && stand->volgende < stand->aantal) {
            std::optional<TBatchUitslag> uitslag = batch->neem(size_t(stand->volgende));
            if (!uitslag)
                break;
            toonRij(stand->volgende++, *uitslag);
            later = klok.elapsed() >= 20;
        }
    } while (nogEensTonen && !later);

    if (later) {
        QMetaObject::invokeMethod(
            this, [this] { voerUit([this] { toonUitslagen(); }); }, Qt::QueuedConnection);
        return;
    }
    if (!batch->isKlaar())
        return;
    // After Stop some rows were never started; the files done after them are shown still.
    for (; stand->volgende < stand->aantal; ++stand->volgende)
        if (std::optional<TBatchUitslag> uitslag = batch->neem(size_t(stand->volgende)))
            toonRij(stand->volgende, *uitslag);
    eindeBatch();
}

void TformLumaro::toonRij(int rij, const TBatchUitslag &uitslag)
{
    const lumaro::TResultaat &resultaat = uitslag.resultaat;
    const TRijStatus status = statusVan(resultaat.uitkomst);
    const QString invoer = qs(uitslag.stap.invoer);
    const QString uitvoer = qs(uitslag.stap.uitvoer);
    fn = invoer;
    laFooter2->setText(toonbaar(invoer));
    if (status == TRijStatus::ok || status == TRijStatus::geenCues)
        laFooter3->setText(toonbaar(uitvoer));
    const QString gelezenAls = QString::fromStdString(resultaat.gelezenAls);
    const QString leesUitleg = gelezenAls.isEmpty() ? QString() : tr("Read as %1.").arg(gelezenAls);
    // The status alone says little of why a file failed or was passed over, or of how it was
    // read.
    const bool metMelding = status == TRijStatus::fout || status == TRijStatus::overgeslagen
        || status == TRijStatus::nietGevonden;
    QString uitleg = metMelding ? meldingTekst(resultaat) : QString();
    if (!leesUitleg.isEmpty())
        uitleg = uitleg.isEmpty() ? leesUitleg : uitleg + u' ' + leesUitleg;
    QStringList voorbeeld;
    if (status == TRijStatus::ok)
        voorbeeld = gelezenAls.isEmpty() ? QStringList { invoer, uitvoer }
                                         : QStringList { invoer, uitvoer, gelezenAls };
    zetStatus(rij, status, voorbeeld, uitleg);
    ++stand->getoond;
    zetVoortgang(false);

    switch (status) {
    case TRijStatus::ok:
        ++stand->geconverteerd;
        break;
    case TRijStatus::geenCues:
        ++stand->zonderCues;
        break;
    case TRijStatus::overgeslagen:
        ++stand->overgeslagen;
        break;
    case TRijStatus::leeg:
    case TRijStatus::nietGeconverteerd:
    case TRijStatus::fout:
    case TRijStatus::nietGevonden:
        ++stand->mislukt;
        break;
    }
    if (status != TRijStatus::ok)
        stand->overzicht.append({ toonbaar(invoer), statusTekst(status),
            leesUitleg.isEmpty() ? meldingTekst(resultaat)
                                 : meldingTekst(resultaat) + u' ' + leesUitleg });
    else if (!leesUitleg.isEmpty())
        stand->overzicht.append({ toonbaar(invoer), statusTekst(status), leesUitleg });
    for (const lumaro::TOpmerking &opmerking : resultaat.opmerkingen)
        stand->overzicht.append(
            { toonbaar(invoer), statusTekst(status), opmerkingTekst(opmerking) });

    if (isFout(resultaat.uitkomst)) {
        if (stand->vragen && !stand->gestopt) {
            sgFiles->scrollToItem(sgFiles->item(rij, scStatus));
            QElapsedTimer vraagKlok;
            vraagKlok.start();
            const TFoutKeuze keuze = dialogs.vraagFout(toonbaar(invoer), meldingTekst(resultaat));
            stand->vraagMs += vraagKlok.elapsed();
            switch (keuze) {
            case TFoutKeuze::overslaan:
                break;
            case TFoutKeuze::allesOverslaan:
                stand->vragen = false;
                batch->vraagNietMeer();
                break;
            case TFoutKeuze::stoppen:
                miStopClick();
                break;
            }
        }
        if (uitslag.houdtOp)
            batch->laatLos();
    }
    emit rijGetoond(rij);
}

void TformLumaro::zetVoortgang(bool klaar)
{
    const int aantal = stand->aantal;
    // A range of zero width would turn the bar into a busy indicator.
    pbVoortgang->setRange(0, qMax(aantal, 1));
    pbVoortgang->setValue(aantal == 0 ? 1 : stand->getoond);
    pbVoortgang->setFormat(
        voortgangTekst(stand->getoond, aantal, stand->klok.elapsed() - stand->vraagMs, klaar));
}

void TformLumaro::eindeBatch()
{
    const int gelopen = batch->werkersGelopen();
    const int gevraagd = batch->werkersGevraagd();
    batch.reset();
    // The rows that a stopped batch never reached say so.
    for (int rij = 0; rij < stand->aantal && rij < sgFiles->rowCount(); ++rij) {
        const QTableWidgetItem *cel = sgFiles->item(rij, scStatus);
        if (cel && static_cast<TRijStatus>(cel->data(Qt::UserRole + 1).toInt()) == TRijStatus::leeg)
            zetStatus(rij, TRijStatus::nietGeconverteerd);
    }
    const int over = stand->aantal - stand->getoond;
    QString telling = stand->gestopt || over > 0
        ? tr("Stopped: %1 converted, %2 failed, %3 skipped, %4 without cues, %5 not converted")
              .arg(stand->geconverteerd)
              .arg(stand->mislukt)
              .arg(stand->overgeslagen)
              .arg(stand->zonderCues)
              .arg(over)
        : tr("%1 converted, %2 failed, %3 skipped, %4 without cues")
              .arg(stand->geconverteerd)
              .arg(stand->mislukt)
              .arg(stand->overgeslagen)
              .arg(stand->zonderCues);
    // Where the system let fewer threads start than the batch asked for, the user learns why
    // it took longer, or why every file failed.
    if (gelopen < gevraagd)
        telling += tr("; %1 of %2 workers ran").arg(gelopen).arg(gevraagd);
    laFooter1->setText(telling);
    zetVoortgang(true);
    const std::unique_ptr<TBatchStand> gedaan = std::move(stand);
    laatsteKop = telling;
    laatsteOverzicht = gedaan->overzicht;
    eindeWerk();
    if (!sluitNaWerk && !gedaan->overzicht.isEmpty())
        dialogs.toonOverzicht(laatsteKop, laatsteOverzicht);
    emit batchKlaar();
}

void TformLumaro::miOverzichtClick()
{
    if (!laatsteKop.isEmpty())
        dialogs.toonOverzicht(laatsteKop, laatsteOverzicht);
}

void TformLumaro::miMooiClick()
{
    mooi.annotaties = miAnnotaties->isChecked();
    mooi.regels = miRegels->isChecked();
    mooi.tijden = miTijden->isChecked();
    bewaarKeuzes();
}

void TformLumaro::miVerwijderClick()
{
    if (isBezig())
        return;
    const QList<int> rijen = gekozenRijen();
    if (rijen.isEmpty())
        return;
    QStringList blijven;
    for (int rij = 0, k = 0; rij < deLeesFiles.count(); ++rij) {
        if (k < rijen.size() && rijen[k] == rij) {
            zoekMapVan.remove(qs(deLeesFiles[rij]));
            ++k;
            continue;
        }
        blijven << qs(deLeesFiles[rij]);
    }
    for (auto rij = rijen.crbegin(); rij != rijen.crend(); ++rij)
        sgFiles->removeRow(*rij);
    deLeesFiles.clear();
    deLeesFiles.add(u16Lijst(blijven));
    for (int rij = 0; rij < sgFiles->rowCount(); ++rij)
        zetCel(rij, scCaption, QString::number(rij + 1));
    zetKolommen();
    zetBereik(deLeesFiles.count());
    zetCommandos();
}

void TformLumaro::miOpenMapClick()
{
    QStringList mappen;
    for (const int rij : gekozenRijen()) {
        const QString map = QFileInfo(qs(deLeesFiles[rij])).absolutePath();
        if (!mappen.contains(map))
            mappen << map;
    }
    for (const QString &map : mappen)
        dialogs.openMap(map);
}

void TformLumaro::miKopieerPadClick()
{
    QString tekst;
    for (const int rij : gekozenRijen())
        tekst += qs(deLeesFiles[rij]) + QLatin1Char('\n');
    if (!tekst.isEmpty())
        QGuiApplication::clipboard()->setText(tekst);
}

void TformLumaro::miNaastInvoerClick()
{
    uitvoerMap.clear();
    zetKeuzes();
    bewaarKeuzes();
}

void TformLumaro::miUitvoerMapClick()
{
    // A cancelled dialog leaves the choice as it was.
    QSettings instellingen;
    const QString start
        = uitvoerMap.isEmpty() ? instellingen.value(sleutelUitvoerKeuze).toString() : uitvoerMap;
    const QString gekozen = dialogs.kiesMap(tr("Select the folder for the outputs"), start);
    if (!gekozen.isEmpty()) {
        uitvoerMap = QDir::cleanPath(gekozen);
        instellingen.setValue(sleutelUitvoerKeuze, uitvoerMap);
        bewaarKeuzes();
    }
    zetKeuzes();
}

void TformLumaro::miBehoudenClick()
{
    nietVervangen = miBehouden->isChecked();
    zetKeuzes();
    bewaarKeuzes();
}

void TformLumaro::miBomClick()
{
    metBom = miBom->isChecked();
    zetKeuzes();
    bewaarKeuzes();
}

void TformLumaro::miCoderingClick()
{
    if (const QAction *gekozen = coderingen->checkedAction())
        codering = gekozen->data().toString();
    zetKeuzes();
    bewaarKeuzes();
}

void TformLumaro::miSlaCuesOverClick()
{
    slaFouteCuesOver = miSlaCuesOver->isChecked();
    zetKeuzes();
    bewaarKeuzes();
}

void TformLumaro::zetKeuzes()
{
    miNaastInvoer->setChecked(uitvoerMap.isEmpty());
    miUitvoerMap->setChecked(!uitvoerMap.isEmpty());
    miBehouden->setChecked(nietVervangen);
    miBom->setChecked(metBom);
    for (QAction *item : coderingen->actions())
        item->setChecked(item->data().toString() == codering);
    miAnnotaties->setChecked(mooi.annotaties);
    miRegels->setChecked(mooi.regels);
    miTijden->setChecked(mooi.tijden);
    miSlaCuesOver->setChecked(slaFouteCuesOver);
    sgFiles->horizontalHeaderItem(scOutput)->setText(
        tr("Output-file(s) (%1)").arg(toonbaar(uitvoerMap)));
    const TRichting *richting = teDoen == QLatin1String("srt") ? &srtNaarVtt
        : teDoen == QLatin1String("vtt")                       ? &vttNaarSrt
                                                               : nullptr;
    if (richting)
        for (int rij = 0; rij < deLeesFiles.count() && rij < sgFiles->rowCount(); ++rij)
            zetUitvoerCel(rij, *richting);
}

void TformLumaro::bewaarKeuzes()
{
    QSettings instellingen;
    instellingen.setValue(sleutelUitvoerMap, uitvoerMap);
    instellingen.setValue(sleutelBehouden, nietVervangen);
    instellingen.setValue(sleutelBom, metBom);
    instellingen.setValue(sleutelCodering, codering.isEmpty() ? QStringLiteral("auto") : codering);
    instellingen.setValue(sleutelAnnotaties, mooi.annotaties);
    instellingen.setValue(sleutelRegels, mooi.regels);
    instellingen.setValue(sleutelTijden, mooi.tijden);
    instellingen.setValue(sleutelSlaCuesOver, slaFouteCuesOver);
}

void TformLumaro::miAboutClick()
{
    dialogs.toonOver(tr("About Lumaro"), overTekst());
}

QString TformLumaro::converteerSRT(const QString &pad)
{
    return converteer(pad, srtNaarVtt);
}

QString TformLumaro::converteerVTT(const QString &pad)
{
    return converteer(pad, vttNaarSrt);
}

QString TformLumaro::converteer(const QString &pad, const TRichting &richting)
{
    const lumaro::TBatchKeuzes keuzes = batchKeuzes(richting);
    const lumaro::TBatchStap stap = lumaro::maakPlan({ u16(pad) }, keuzes).front();
    const lumaro::TResultaat resultaat = lumaro::voerStapUit(*deSRTs, stap, keuzes);
    const TRijStatus status = statusVan(resultaat.uitkomst);
    if (isFout(resultaat.uitkomst))
        throw std::runtime_error(meldingTekst(resultaat).toStdString());
    if (status == TRijStatus::ok || status == TRijStatus::geenCues)
        laFooter3->setText(toonbaar(qs(stap.uitvoer)));
    return statusTekst(status);
}
