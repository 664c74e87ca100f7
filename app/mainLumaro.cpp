#include "mainLumaro.h"

#include "uBatch.h"
#include "uFouten.h"
#include "uPaden.h"
#include "uTekst.h"
#include "uTonen.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProxyStyle>
#include <QScreen>
#include <QSplitter>
#include <QStringDecoder>
#include <QStyleOptionMenuItem>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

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

const TformLumaro::TRichting TformLumaro::srtNaarVtt {
    .vanSRT = true,
    .filterIndex = 1,
    .dialoogTitel = "Open SRT-Files",
    .teDoen = "srt",
    .invoerExtensie = u".srt",
    .uitvoerExtensie = u".vtt",
    .eenTitel = "Lees SRT-files",
    .mapCaption = "Select your basis SRT-reading directory ",
    .titelNaZoeken = "SRT -> VTT",
    .gevondenTijdensVullen = " SRT-Files found",
    .gevonden = " SRT file(s) gevonden!",
    .batchTekst = " files from SRT to VTT",
};

const TformLumaro::TRichting TformLumaro::vttNaarSrt {
    .vanSRT = false,
    .filterIndex = 2,
    .dialoogTitel = "Open VTT-Files",
    .teDoen = "vtt",
    .invoerExtensie = u".vtt",
    .uitvoerExtensie = u".srt",
    .eenTitel = "Lees VTT-files",
    .mapCaption = "Select your basis VTT-reading directory ",
    .titelNaZoeken = "VTT -> SRT",
    .gevondenTijdensVullen = " VTT-Files found",
    .gevonden = " VTT file(s)",
    .batchTekst = " files from VTT to SRT",
};

// While a directory fill or a batch processes messages, the commands that would empty or
// replace the list, the direction or the cue list under it are disabled. A close asked for
// meanwhile waits until the work has stopped.
class TformLumaro::TBezigWacht {
public:
    explicit TBezigWacht(TformLumaro &v)
        : venster(v)
    {
        ++venster.bezig;
        venster.zetCommandos();
    }
    ~TBezigWacht()
    {
        --venster.bezig;
        venster.zetCommandos();
        if (venster.bezig == 0 && venster.sluitNaWerk) {
            TformLumaro *w = &venster;
            QMetaObject::invokeMethod(
                w, [w] { w->close(); }, Qt::QueuedConnection);
        }
    }
    TBezigWacht(const TBezigWacht &) = delete;
    TBezigWacht &operator=(const TBezigWacht &) = delete;

private:
    TformLumaro &venster;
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

QPixmap tekenPlaatje(const QString &naam, QSize grootte, qreal schaal)
{
    QPixmap pixmap(grootte * schaal);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/images/%1.svg").arg(naam));
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(schaal);
    return pixmap;
}

QIcon maakIcoon(const QString &naam)
{
    QIcon icoon;
    for (const int maat : { 16, 24, 32, 48 })
        icoon.addPixmap(tekenPlaatje(naam, QSize(maat, maat), 1.0));
    return icoon;
}

// The menu bar's items show their picture beside their text; the styles draw only the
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
        const QSize inhoud(icoon + afstand + tekst.width(), qMax(icoon, tekst.height()));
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
        // The style draws the background and the highlight; the picture and text go on it.
        QStyleOptionMenuItem achtergrond(*item);
        achtergrond.text.clear();
        achtergrond.icon = QIcon();
        QProxyStyle::drawControl(element, &achtergrond, painter, widget);

        const bool aan = item->state & State_Enabled;
        const int icoon = pixelMetric(PM_SmallIconSize, optie, widget);
        const QSize tekst = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
        const QRect vak = item->rect;
        const int x = vak.x() + (vak.width() - (icoon + afstand + tekst.width())) / 2;
        const QPixmap pixmap = item->icon.pixmap(QSize(icoon, icoon),
            painter->device()->devicePixelRatioF(), aan ? QIcon::Normal : QIcon::Disabled);
        painter->drawPixmap(x, vak.y() + (vak.height() - icoon) / 2, pixmap);
        const QRect tekstVak(x + icoon + afstand, vak.y(), tekst.width(), vak.height());
        const bool gekozen = (item->state & State_Selected) && (item->state & State_Enabled);
        drawItemText(painter, tekstVak, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
            item->palette, aan, item->text,
            gekozen ? QPalette::HighlightedText : QPalette::ButtonText);
    }

private:
    static constexpr int afstand = 4;
};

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

QString leesVoorbeeld(const QString &pad)
{
    QFile bestand(pad);
    if (!bestand.open(QIODevice::ReadOnly))
        throw lumaro::EFOpenError("Cannot open file \"" + lumaro::volledigPad(u16(pad)) + "\". "
            + bestand.errorString().toStdString());
    const QByteArray bytes = bestand.readAll();

    QString tekst;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        tekst = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        tekst = QStringDecoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless)(
            bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        tekst = QStringDecoder(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless)(
            bytes.mid(2));
    } else {
        // The program's own inputs are UTF-8 without a mark; anything else is taken as the
        // 8-bit code page, for which Latin-1 stands on Linux.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        tekst = utf8(bytes);
        if (utf8.hasError())
            tekst = QString::fromLatin1(bytes);
    }
    tekst.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    tekst.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A final line break ends the last line; it opens no empty one.
    if (tekst.endsWith(QLatin1Char('\n')))
        tekst.chop(1);
    return tekst;
}

TformLumaro::TformLumaro(TDialogs &dialogen, QWidget *parent)
    : QMainWindow(parent)
    , dialogs(dialogen)
{
    Q_INIT_RESOURCE(lumaro);
    maakControls();
    FormCreate();
}

TformLumaro::~TformLumaro() = default;

void TformLumaro::maakControls()
{
    setWindowTitle(QStringLiteral("Lumaro"));
    resize(1155, 568);
    if (const QScreen *scherm = QGuiApplication::primaryScreen())
        move(scherm->availableGeometry().center() - rect().center());

    auto *midden = new QWidget(this);
    auto *kolom = new QVBoxLayout(midden);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(0);
    setCentralWidget(midden);

    Header = new QToolBar(midden);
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
    kolom->addWidget(Header);

    maakMenu();
    kolom->addWidget(mbFromTo);

    tcData = new QTabWidget(midden);
    tcData->setObjectName(QStringLiteral("tcData"));
    tiConvert = new QWidget;
    tiConvert->setObjectName(QStringLiteral("tiConvert"));
    auto *convertKolom = new QVBoxLayout(tiConvert);
    convertKolom->setContentsMargins(0, 0, 0, 0);
    sgFiles = new QTableWidget(100, 4, tiConvert);
    sgFiles->setObjectName(QStringLiteral("sgFiles"));
    sgFiles->setHorizontalHeaderLabels({ QStringLiteral("#"), QStringLiteral("Status"),
        QStringLiteral("Input-file(s) ()"), QStringLiteral("Output-file(s) ()") });
    sgFiles->verticalHeader()->hide();
    sgFiles->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    sgFiles->horizontalHeader()->setSectionsMovable(true);
    sgFiles->setColumnWidth(scCaption, 33);
    sgFiles->setColumnWidth(scStatus, 47);
    sgFiles->setColumnWidth(scInput, 455);
    sgFiles->setColumnWidth(scOutput, 383);
    auto *prototype = new QTableWidgetItem;
    prototype->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    sgFiles->setItemPrototype(prototype);
    sgFiles->installEventFilter(this);
    convertKolom->addWidget(sgFiles);
    tcData->addTab(tiConvert, QStringLiteral("Convert"));

    tiView = new QWidget;
    tiView->setObjectName(QStringLiteral("tiView"));
    auto *viewRij = new QHBoxLayout(tiView);
    viewRij->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal, tiView);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(5);
    Splitter1->setChildrenCollapsible(false);
    meVan = new QPlainTextEdit(Splitter1);
    meVan->setObjectName(QStringLiteral("meVan"));
    meVan->setLineWrapMode(QPlainTextEdit::NoWrap);
    meVan->setMinimumWidth(20);
    auto *naarVak = new QWidget(Splitter1);
    auto *naarRij = new QHBoxLayout(naarVak);
    naarRij->setContentsMargins(10, 10, 10, 10);
    meNaar = new QPlainTextEdit(naarVak);
    meNaar->setObjectName(QStringLiteral("meNaar"));
    meNaar->setLineWrapMode(QPlainTextEdit::NoWrap);
    meNaar->document()->setDocumentMargin(100);
    naarRij->addWidget(meNaar);
    Splitter1->addWidget(meVan);
    Splitter1->addWidget(naarVak);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({ 481, width() - 481 - 5 });
    viewRij->addWidget(Splitter1);
    tcData->addTab(tiView, QStringLiteral("View"));
    tcData->setCurrentWidget(tiConvert);
    kolom->addWidget(tcData, 1);

    pbVoortgang = new QProgressBar(midden);
    pbVoortgang->setObjectName(QStringLiteral("pbVoortgang"));
    pbVoortgang->setOrientation(Qt::Horizontal);
    pbVoortgang->setFixedHeight(20);
    pbVoortgang->setRange(0, 100);
    pbVoortgang->setValue(0);
    kolom->addWidget(pbVoortgang);

    auto *mapVak = new QWidget(midden);
    auto *mapRij = new QHBoxLayout(mapVak);
    mapRij->setContentsMargins(10, 5, 10, 5);
    edLeesDir = new QLineEdit(QStringLiteral("Lees Directory"), mapVak);
    edLeesDir->setObjectName(QStringLiteral("edLeesDir"));
    edLeesDir->setFixedHeight(21);
    mapRij->addWidget(edLeesDir);
    kolom->addWidget(mapVak);

    Footer = new QToolBar(midden);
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
    kolom->addWidget(Footer);

    connect(sgFiles, &QTableWidget::cellClicked, this, [this](int rij, int kolomNr) {
        voerUit([=, this] { sgFilesCellDblClick(kolomNr, rij); });
    });
}

void TformLumaro::maakMenu()
{
    for (const char *naam : { "door-exit", "file-sketch-with-text-lines", "open-folder-outline",
             "ic_import_export_black_48dp" })
        ImageLijst.insert(QLatin1String(naam), maakIcoon(QLatin1String(naam)));

    mbFromTo = new QMenuBar(centralWidget());
    mbFromTo->setObjectName(QStringLiteral("mbFromTo"));
    mbFromTo->setNativeMenuBar(false);
    mbFromTo->setFixedHeight(24);
    auto *stijl = new TMenuBalkStijl;
    stijl->setParent(mbFromTo);
    mbFromTo->setStyle(stijl);

    auto maakItem = [this](const char *naam, const QString &tekst, const char *plaatje) {
        auto *actie = new QAction(tekst, this);
        actie->setObjectName(QLatin1String(naam));
        if (plaatje)
            actie->setIcon(ImageLijst.value(QLatin1String(plaatje)));
        return actie;
    };
    miExit = maakItem("miExit", QStringLiteral("Exit"), "door-exit");
    miClear = maakItem("miClear", QStringLiteral("Clear"), "file-sketch-with-text-lines");
    miOpen = new QMenu(QStringLiteral("Open"), mbFromTo);
    miOpen->setObjectName(QStringLiteral("miOpen"));
    miOpen->setIcon(ImageLijst.value(QStringLiteral("open-folder-outline")));
    miSRTfiles = maakItem("miSRTfiles", QStringLiteral("SRT (files)"), nullptr);
    miSRTdir = maakItem("miSRTdir", QStringLiteral("SRT (dir)"), nullptr);
    miVTTfiles = maakItem("miVTTfiles", QStringLiteral("VTT (files)"), nullptr);
    miVTTdir = maakItem("miVTTdir", QStringLiteral("VTT (dir)"), nullptr);
    miOpen->addActions({ miSRTfiles, miSRTdir, miVTTfiles, miVTTdir });
    miConvert = maakItem("miConvert", QStringLiteral("Convert"), "ic_import_export_black_48dp");

    mbFromTo->addAction(miExit);
    mbFromTo->addAction(miClear);
    mbFromTo->addMenu(miOpen);
    mbFromTo->addAction(miConvert);

    verbind(miExit, &TformLumaro::miExitClick);
    verbind(miClear, &TformLumaro::miClearClick);
    verbind(miSRTfiles, &TformLumaro::miSRTfilesClick);
    verbind(miSRTdir, &TformLumaro::miOpenSRTdirClick);
    verbind(miVTTfiles, &TformLumaro::miVTTfilesClick);
    verbind(miVTTdir, &TformLumaro::miOpenVTTdirClick);
    verbind(miConvert, &TformLumaro::miConvertClick);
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

void TformLumaro::zetCommandos()
{
    const bool vrij = bezig == 0;
    for (QAction *actie : { miExit, miClear, miSRTfiles, miSRTdir, miVTTfiles, miVTTdir })
        actie->setEnabled(vrij);
    miConvert->setEnabled(vrij && convertAan);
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

bool TformLumaro::eventFilter(QObject *object, QEvent *event)
{
    if (object == sgFiles && event->type() == QEvent::Resize)
        sgFilesResize();
    return QMainWindow::eventFilter(object, event);
}

void TformLumaro::closeEvent(QCloseEvent *event)
{
    if (bezig > 0) {
        sluitNaWerk = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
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
}

void TformLumaro::miExitClick()
{
    deSRTs.reset();
    close();
}

void TformLumaro::miClearClick()
{
    deLeesFiles.clear();
    sgFiles->setRowCount(0);
    teDoen.clear();
}

void TformLumaro::sgFilesResize()
{
    const double w = sgFiles->width();
    sgFiles->setColumnWidth(scInput, static_cast<int>(lumaro::afgerond((w - 105.0) / 2.0)));
    sgFiles->setColumnWidth(scOutput, sgFiles->columnWidth(scInput));
}

void TformLumaro::sgFilesCellDblClick(int aCol, int aRow)
{
    Q_UNUSED(aCol);
    const QTableWidgetItem *invoerCel = sgFiles->item(aRow, scInput);
    if (!invoerCel || invoerCel->text().isEmpty())
        return;
    if (aRow < 0 || aRow >= deLeesFiles.count())
        return;
    // The names come from the grid, so a name the user has edited there is the one shown.
    const QString map = qs(lumaro::metScheiding(lumaro::mapDeel(u16(deLeesFiles[aRow]))));
    const QTableWidgetItem *uitvoerCel = sgFiles->item(aRow, scOutput);
    const QString invoer = map + invoerCel->text();
    const QString uitvoer = map + (uitvoerCel ? uitvoerCel->text() : QString());
    if (!lumaro::bestandBestaat(u16(invoer)) || !lumaro::bestandBestaat(u16(uitvoer)))
        return;
    meVan->clear();
    meNaar->clear();
    meVan->setPlainText(leesVoorbeeld(invoer));
    meNaar->setPlainText(leesVoorbeeld(uitvoer));
    tcData->setCurrentWidget(tiView);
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

QList<TZoekFout> TformLumaro::zoekSRTs(const QString &patroon)
{
    return zoekBestanden(qs(lumaro::mapDeel(u16(patroon))), QStringLiteral(".srt"), deLeesFiles);
}

QList<TZoekFout> TformLumaro::zoekVTTs(const QString &patroon)
{
    return zoekBestanden(qs(lumaro::mapDeel(u16(patroon))), QStringLiteral(".vtt"), deLeesFiles);
}

void TformLumaro::kiesBestanden(const TRichting &richting)
{
    const std::optional<QStringList> gekozen
        = dialogs.kiesBestanden(richting.filterIndex, QLatin1String(richting.dialoogTitel));
    if (!gekozen || gekozen->isEmpty())
        return;
    dialoogBestand = gekozen->first();
    teDoen = QLatin1String(richting.teDoen);
    deLeesFiles.clear();
    for (const QString &pad : *gekozen)
        deLeesFiles.add(pad);
    sgFiles->setRowCount(deLeesFiles.count());
    for (int rij = 0; rij < deLeesFiles.count(); ++rij)
        vulRij(rij, richting);
    leesDir = qs(lumaro::metScheiding(lumaro::mapDeel(u16(dialoogBestand))));
    edLeesDir->setText(leesDir);
    zetConvert(true);
    zetBereik(deLeesFiles.count());
}

void TformLumaro::openMap(const TRichting &richting)
{
    eenTitel = QLatin1String(richting.eenTitel);
    laFooter3->setText(eenTitel);
    leesDir = dialogs.kiesMap(QLatin1String(richting.mapCaption), leesDir);
    if (!leesDir.isEmpty()) {
        TBezigWacht wacht(*this);
        teDoen = QLatin1String(richting.teDoen);
        leesDir = qs(lumaro::metScheiding(u16(leesDir)));
        edLeesDir->setText(leesDir);
        if (richting.vanSRT)
            leesSRTDir();
        else
            leesVTTDir();
        const int aantal = deLeesFiles.count();
        sgFiles->setRowCount(aantal);
        for (int rij = 0; rij < aantal && !sluitNaWerk; ++rij) {
            vulRij(rij, richting);
            dialogs.verwerkBerichten();
        }
        // The next WebVTT chooser opens where the first file was found.
        if (!richting.vanSRT && !deLeesFiles.isEmpty())
            leesDir = qs(lumaro::mapDeel(u16(deLeesFiles[0])));
    }
    laFooter1->setText(dialoogBestand);
    laFooter2->setText(QString::number(deLeesFiles.count()) + QLatin1String(richting.gevonden));
    zetConvert(sgFiles->rowCount() > 0);
    zetBereik(deLeesFiles.count());
}

void TformLumaro::leesMap(const TRichting &richting)
{
    deLeesFiles.clear();
    QList<TZoekFout> fouten;
    {
        // The title changes even when the search ends with an exception.
        TBijEinde titel(
            [this, &richting] { laTitel->setText(QLatin1String(richting.titelNaZoeken)); });
        const QString patroon = leesDir + QLatin1Char('*') + qs(richting.invoerExtensie);
        fouten = richting.vanSRT ? zoekSRTs(patroon) : zoekVTTs(patroon);
    }
    laFooter1->setText(
        QString::number(deLeesFiles.count()) + QLatin1String(richting.gevondenTijdensVullen));
    // Nothing the search met is left out without a word: one message lists what it could
    // not take, each name shown safely.
    if (!fouten.isEmpty()) {
        QString tekst = QStringLiteral("The search could not take these entries:");
        for (const TZoekFout &fout : fouten)
            tekst += QLatin1Char('\n') + qs(lumaro::toonbaar(u16(fout.pad))) + QStringLiteral(": ")
                + fout.melding;
        dialogs.toonFout(tekst);
    }
}

void TformLumaro::vulRij(int rij, const TRichting &richting)
{
    const std::u16string naam = lumaro::naamDeel(u16(deLeesFiles[rij]));
    zetCel(rij, scCaption, QString::number(rij + 1));
    zetCel(rij, scStatus, QString());
    zetCel(rij, scInput, qs(naam));
    zetCel(rij, scOutput, qs(lumaro::veranderExtensie(naam, richting.uitvoerExtensie)));
}

// ---- Converting ----

void TformLumaro::miConvertClick()
{
    laFooter1->clear();
    laFooter2->clear();
    laFooter3->clear();
    if (teDoen == QLatin1String("srt"))
        converteerAlles(srtNaarVtt);
    else if (teDoen == QLatin1String("vtt"))
        converteerAlles(vttNaarSrt);
    else
        dialogs.toonInformatie(QStringLiteral("teDoen heeft geen goede waarde! "));
}

void TformLumaro::converteerAlles(const TRichting &richting)
{
    TBezigWacht wacht(*this);
    const int aantal = deLeesFiles.count();
    laFooter1->setText(QString::number(aantal) + QLatin1String(richting.batchTekst));
    std::vector<std::u16string> paden;
    paden.reserve(size_t(aantal));
    for (const QString &pad : deLeesFiles.paden())
        paden.push_back(u16(pad));
    batchPlan = lumaro::maakPlan(
        paden, lumaro::TBatchKeuzes{richting.vanSRT ? lumaro::TDoel::vtt : lumaro::TDoel::srt});
    TBijEinde planWeg([this] {
        batchPlan.clear();
        batchRij = -1;
    });
    for (int rij = 0; rij < aantal && !sluitNaWerk; ++rij) {
        fn = deLeesFiles[rij];
        batchRij = rij;
        // A file whose conversion fails shows "Error" in its row; the exception goes on to
        // the default handler and ends the batch.
        bool klaar = false;
        TBijEinde fout([&] {
            if (!klaar)
                zetCel(rij, scStatus, QStringLiteral("Error"));
        });
        const QString status = richting.vanSRT ? converteerSRT(fn) : converteerVTT(fn);
        klaar = true;
        laFooter2->setText(fn);
        pbVoortgang->setValue(rij);
        zetCel(rij, scStatus, status);
        dialogs.verwerkBerichten();
    }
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
    const lumaro::TBatchKeuzes keuzes{richting.vanSRT ? lumaro::TDoel::vtt : lumaro::TDoel::srt};
    const std::u16string invoer = u16(pad);
    // The batch plans its whole list once, so that an output that is another input of the
    // list is caught; a call outside a batch plans the one file.
    const bool inPlan = batchRij >= 0 && size_t(batchRij) < batchPlan.size()
                        && batchPlan[size_t(batchRij)].invoer == invoer;
    const lumaro::TBatchStap stap = inPlan ? batchPlan[size_t(batchRij)]
                                           : lumaro::maakPlan({invoer}, keuzes).front();
    const lumaro::TResultaat resultaat = lumaro::voerStapUit(*deSRTs, stap, keuzes);
    switch (resultaat.uitkomst) {
    case lumaro::TUitkomst::nietGevonden:
        return QStringLiteral("Not found");
    case lumaro::TUitkomst::overgeslagen:
        return QStringLiteral("Skipped");
    case lumaro::TUitkomst::mislukt:
        throw std::runtime_error(resultaat.melding);
    case lumaro::TUitkomst::geconverteerd:
    case lumaro::TUitkomst::geenCues:
        break;
    }
    laFooter3->setText(qs(deSRTs->fileNaam));
    return QStringLiteral("Ok");
}
