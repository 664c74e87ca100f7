
/*
 * Builds the main window of the subtitle converter, and keeps its grid, file list and commands in
 * step. Commands run through one wrapper that turns exceptions into a message, and a counter of
 * running work decides which of them are enabled. Row numbers in the grid are also indices into
 * deLeesFiles, so code that changes one has to change the other before the columns, progress range
 * and commands are refreshed. Closing while work runs is refused, remembered and repeated when the
 * counter returns to zero. The translators and the about text are free functions that need no
 * window.
 */
#include "mainLumaroIntern.h"

#include "batchWerk.h"
#include "uTekst.h"
#include "uTijdelijk.h"
#include "uTonen.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPalette>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QVBoxLayout>

TformLumaro *formLumaro = nullptr;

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

// The mirror of srtNaarVtt. Its teDoen text has to stay equal to the one gekozenRichting compares
// with, or the direction would no longer be found.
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

// Gives nullptr while no direction is chosen, as after FormCreate or miClearClick, so a caller has
// to test the result before using it.
const TformLumaro::TRichting *TformLumaro::gekozenRichting() const
{
    if (teDoen == QLatin1String("srt"))
        return &srtNaarVtt;
    if (teDoen == QLatin1String("vtt"))
        return &vttNaarSrt;
    return nullptr;
}

namespace {

// Tool bars here are plain bands that hold one widget, without handle or gaps around it.
void maakBand(QToolBar *band)
{
    band->setMovable(false);
    band->setFloatable(false);
    // Keeps a right click on the band from reaching the main window, whose standard menu could
    // hide the tool bar.
    band->setContextMenuPolicy(Qt::PreventContextMenu);
    band->setContentsMargins(0, 0, 0, 0);
    // The layout has margins and spacing of its own besides the widget's margins, so both are set
    // to zero.
    band->layout()->setContentsMargins(0, 0, 0, 0);
    band->layout()->setSpacing(0);
}

} // namespace

// Leaves a message alone when it is empty or when its last character has a code up to that of the
// full stop, which includes the space, "!" and ")". "Disk full" becomes "Disk full.", while
// "Stop!" stays as it is.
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

namespace {

// Installing a translator stores just its address, so the object has to outlive its use. A static
// local does that, and each call returns the same object.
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

// Also fit to call when nothing is installed: removing an unknown translator merely returns false.
void verwijderVertaling()
{
    QCoreApplication::removeTranslator(&eigenVertaler());
    QCoreApplication::removeTranslator(&qtVertaler());
}

// Both translators are taken out before they are loaded again, so a second call switches language
// instead of adding to the first. The result is the language in use, "nl" or "en", and can differ
// from the one asked for.
QString laadVertaling(const QLocale &taal)
{
    verwijderVertaling();
    QTranslator &eigen = eigenVertaler();
    QTranslator &vanQt = qtVertaler();
    // English where the locale asks for neither language.
    if (!eigen.load(taal, QStringLiteral("lumaro"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        (void)eigen.load(QStringLiteral(":/i18n/lumaro_en.qm"));
    QCoreApplication::installTranslator(&eigen);
    // Decided by the file that was loaded, not by the locale. For a German locale the English file
    // is loaded, so Qt's own texts are then sought in English too, and the two do not mix.
    const QString gekozen = eigen.language().startsWith(QLatin1String("nl")) ? QStringLiteral("nl")
                                                                             : QStringLiteral("en");
    // Where Qt's file is not found, its built-in English texts remain and the function still
    // succeeds.
    if (vanQt.load(QLocale(gekozen), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&vanQt);
    return gekozen;
}

// The English text is itself the key for the translation, so changing a word here also needs the
// translation files changed. Both values go into one arg call, so a percent sign in the first is
// not taken for a place marker.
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

// The order matters. The resources come first because the icon is read from them, then the
// controls, then FormCreate, which clears labels and sets the state of actions that must exist by
// then.
TformLumaro::TformLumaro(TDialogs &dialogen, QWidget *parent)
    : QMainWindow(parent)
    , dialogs(dialogen)
{
    Q_INIT_RESOURCE(lumaro);
    maakControls();
    FormCreate();
    leesInstellingen();
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TformLumaro::sessieEindigt);
}

TformLumaro::~TformLumaro()
{
    // The workers and the preview's reading report to this window; they end first.
    batch.reset();
    voorbeeldWerk.waitForDone();
}

// Stacks the parts from top to bottom in one column. The tab widget alone gets a stretch factor,
// so it takes the height left over when the window grows.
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
    // The slot is called from Qt's event loop, which exceptions must not cross; voerUit catches
    // them and shows the message.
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
    // Without this the gold colour in the palette would not be painted, as a plain child widget
    // leaves its background to its parent.
    Rectangle1->setAutoFillBackground(true);
    QPalette goud = Rectangle1->palette();
    goud.setColor(QPalette::Window, QColor(0xFF, 0xD7, 0x00));
    Rectangle1->setPalette(goud);
    Rectangle1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Rectangle1->setFixedHeight(48);
    auto *kop = new QHBoxLayout(Rectangle1);
    kop->setContentsMargins(0, 0, 0, 0);
    kop->setSpacing(0);
    // The pictures are drawn for the screen's pixel ratio, so that they stay sharp on a scaled
    // display.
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
    // In pixels, not points, so that the text keeps fitting the label's fixed height of 25
    // whatever the screen's resolution.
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
    // Equal stretches on both sides, between pictures of equal width, keep the title centred. At a
    // width of 1155 the space left is 1155 - 81 - 81 - 289 = 704, so 352 on each side.
    kop->addStretch(1);
    kop->addWidget(laTitel);
    kop->addStretch(1);
    kop->addWidget(ImageRechts);
    Header->addWidget(Rectangle1);
    return Header;
}

QWidget *TformLumaro::maakBestandenTab()
{
    // Made without a parent: addTab takes it over in maakControls.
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
    // The minimum is set along with the default, since the style's own minimum may be higher. With
    // text 17 high and a picture of 16 a row becomes 21.
    sgFiles->verticalHeader()->setMinimumSectionSize(rijHoogte);
    sgFiles->verticalHeader()->setDefaultSectionSize(rijHoogte);
    sgFiles->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    sgFiles->horizontalHeader()->setSectionsMovable(true);
    // Starting widths; zetKolommen below, and later each resize, divide the space anew.
    sgFiles->setColumnWidth(scInput, 455);
    sgFiles->setColumnWidth(scOutput, 383);
    // The grid shows what the batch does; what it converts comes from the list alone.
    sgFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then moves the focus to the next control instead of to the next cell.
    sgFiles->setTabKeyNavigation(false);
    // zetCel clones this item for each new cell, so the alignment set here holds for the whole
    // grid. The grid becomes its owner.
    auto *prototype = new QTableWidgetItem;
    prototype->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    sgFiles->setItemPrototype(prototype);
    // Resizes and key presses of the grid now pass through eventFilter first.
    sgFiles->installEventFilter(this);
    zetKolommen();
    // The signal gives the row first and the column second, while the handler takes them the other
    // way round.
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
        // The key works just while the grid itself has the focus. Delete and Copy thus keep their
        // usual meaning in the directory field.
        actie->setShortcutContext(Qt::WidgetShortcut);
        // Adding the action to the grid serves twice: it makes the shortcut work and puts the
        // entry in the context menu, which shows the grid's own actions.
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
    // The label lies over the grid's visible part; clicks go through it to the grid below.
    laLeeg->setAttribute(Qt::WA_TransparentForMouseEvents);
    return tiConvert;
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
    // Creates the three lines through the addresses of their members. The ignored width lets a
    // long path be cut off; otherwise it would raise the minimum width of the window.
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

// Every trigger goes through voerUit, so a handler may throw and the user gets a message.
void TformLumaro::verbind(QAction *actie, void (TformLumaro::*handler)())
{
    connect(actie, &QAction::triggered, this,
        [this, handler] { voerUit([this, handler] { (this->*handler)(); }); });
}

// Only exceptions derived from std::exception are caught. What the command changed before it
// failed stays changed, as nothing is rolled back here.
void TformLumaro::voerUit(const std::function<void()> &opdracht)
{
    try {
        opdracht();
    } catch (const std::exception &fout) {
        dialogs.toonFout(metPunt(QString::fromUtf8(fout.what())));
    }
}

// A counter and not a flag, because work can be nested: after two beginnings and one ending it
// stands at 1 and the commands stay disabled. Each call needs one eindeWerk to match.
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
        // The close is queued, not called directly, so that the code which has just ended its work
        // can return before closeEvent runs. By then bezig is 0, unless new work has begun, and
        // the close goes through.
        TformLumaro *w = this;
        QMetaObject::invokeMethod(
            w, [w] { w->close(); }, Qt::QueuedConnection);
    }
}

// Works out the enabled state from the present state alone, so it can be called at any time and
// has to be called after a change in work, list or batch.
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
    // Unlike the others this one needs a running batch, and it goes off as soon as a stop has been
    // asked for.
    miStop->setEnabled(batch && stand && !stand->gestopt);
}

void TformLumaro::zetConvert(bool aan)
{
    // Kept apart from the action's own state, because work in progress disables the action for a
    // while and zetCommandos must know what to restore.
    convertAan = aan;
    zetCommandos();
}

// The range ends at the index of the last row: 5 files give 0 to 4, while 1 file and 0 files both
// give 0 to 1.
void TformLumaro::zetBereik(int aantal)
{
    // A range of zero width turns Qt's bar into a busy indicator, which would look like
    // work going on; one or no file shows an empty bar instead.
    pbVoortgang->setRange(0, qMax(aantal - 1, 1));
    pbVoortgang->setValue(0);
    // Brings back the standard percentage text after another format was shown.
    pbVoortgang->resetFormat();
}

// An existing cell is kept and merely gets new text, so its picture and tooltip survive. A new one
// is cloned from the prototype and handed to the grid, which owns it from then on. The row must
// exist, so the row count has to be set beforehand.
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

void TformLumaro::zetLeegHint()
{
    // The grid can be resized while the window is still being built, before the label is there.
    if (!laLeeg)
        return;
    laLeeg->setText(tr("Nothing is listed yet. Open files (%1, %2) or a folder (%3, %4), or "
                       "drop files or folders here.")
                        .arg(miSRTfiles->shortcut().toString(QKeySequence::NativeText),
                            miVTTfiles->shortcut().toString(QKeySequence::NativeText),
                            miSRTdir->shortcut().toString(QKeySequence::NativeText),
                            miVTTdir->shortcut().toString(QKeySequence::NativeText)));
    // Follows the grid and not the list, so a change in the number of rows calls for a refresh
    // through zetCommandos.
    laLeeg->setVisible(sgFiles->rowCount() == 0);
}

// The result is in ascending order and holds only valid indices of deLeesFiles. miVerwijderClick
// relies on both. Qt promises no order for selected rows, hence the sort: a selection of 4 and 1
// gives 1 and 4.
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
        // The size hint is public in the base class but protected in the table view, so it is
        // asked through a reference to the base.
        const QAbstractItemView &meter = proef;
        proef.setFont(sgFiles->font());
        proef.setStyle(sgFiles->style());
        for (int r = 0; r < teksten.size(); ++r) {
            auto *cel = new QTableWidgetItem(teksten[r]);
            if (metPlaatje)
                cel->setIcon(ImageLijst.value(QStringLiteral("status-ok")));
            proef.setItem(r, 0, cel);
        }
        // The column header counts as well, so that a caption wider than all cells is not cut off.
        return qMax(
            meter.sizeHintForColumn(0), sgFiles->horizontalHeader()->sectionSizeHint(kolom));
    };
    // The widths are measured with the translated texts, as the longest status differs per
    // language. Room is kept for the picture beside it.
    QStringList statussen;
    for (const TRijStatus status : { TRijStatus::ok, TRijStatus::fout, TRijStatus::overgeslagen,
             TRijStatus::nietGevonden, TRijStatus::geenCues, TRijStatus::nietGeconverteerd })
        statussen.append(statusTekst(status));
    // The widest number has the most digits; 8 is among the widest digits in most fonts.
    const QString nummer
        = QString(QString::number(qMax(sgFiles->rowCount(), 1)).size(), QLatin1Char('8'));
    // With 120 rows the sample is "888". The widths have a lower bound of 33 here and 47 below,
    // and both must be set before sgFilesResize, which divides what they leave.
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
            // Enter is used up here, so the grid does not handle it as well. Other events, resizes
            // included, go on to the base class.
            return true;
        }
    }
    return QMainWindow::eventFilter(object, event);
}

void TformLumaro::closeEvent(QCloseEvent *event)
{
    // Closing during a batch stops it; the window closes once the files in progress are done.
    if (bezig > 0) {
        // Read in two places: vulRijen stops filling at the next row, and eindeWerk closes the
        // window when the last work ends. The batch is stopped apart, since a fill runs without
        // one.
        sluitNaWerk = true;
        if (batch)
            miStopClick();
        event->ignore();
        return;
    }
    // Reached only when the window really closes, not at a refused attempt.
    bewaarVenster();
    QMainWindow::closeEvent(event);
}

void TformLumaro::sessieEindigt()
{
    // A closed window quits only once its batch is done; a batch that still runs here is cut
    // short by the end of the session. Its files in progress go now, as a stop signal removes
    // them, and no output is replaced from here on.
    if (!batch)
        return;
    lumaro::verwijderTijdelijkeBestanden();
    miStopClick();
}

// ---- Window, Exit, Clear, column widths ----

void TformLumaro::FormCreate()
{
    // Sets the starting state: an empty list and no direction. zetCommandos comes last, so that
    // the actions are judged by that state.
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
    // Called after the row count is reset, because the number column is sized for the rows
    // present.
    zetKolommen();
    teDoen.clear();
    // With the list empty this also turns Convert off, whatever convertAan says.
    zetCommandos();
}

void TformLumaro::sgFilesResize()
{
    // The file names share what the number and status columns leave, less 25 for the
    // scroll bar and the lines; with columns of 33 and 47 that is (w - 105) / 2.
    const double w = sgFiles->width();
    const double rest = sgFiles->columnWidth(scCaption) + sgFiles->columnWidth(scStatus) + 25.0;
    // At a width of 1155 with columns of 33 and 47 each name column gets (1155 - 105) / 2 = 525.
    sgFiles->setColumnWidth(scInput, static_cast<int>(lumaro::afgerond((w - rest) / 2.0)));
    sgFiles->setColumnWidth(scOutput, sgFiles->columnWidth(scInput));
}

// Removes the chosen rows from the grid and rebuilds the list from the paths that stay. Surviving
// rows keep their cells, with status and tooltip, and just their numbers are written again.
void TformLumaro::miVerwijderClick()
{
    if (isBezig())
        return;
    const QList<int> rijen = gekozenRijen();
    if (rijen.isEmpty())
        return;
    QStringList blijven;
    // Walks the list and the sorted choice side by side. With rows 1 and 3 chosen out of five, k
    // moves on at 1 and at 3, and the paths 0, 2 and 4 stay.
    for (int rij = 0, k = 0; rij < deLeesFiles.count(); ++rij) {
        if (k < rijen.size() && rijen[k] == rij) {
            zoekMapVan.remove(qs(deLeesFiles[rij]));
            ++k;
            continue;
        }
        blijven << qs(deLeesFiles[rij]);
    }
    // From the bottom up, because removing a row moves those below it: taking row 1 first would
    // turn row 3 into row 2.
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
        // Several files from one folder open it once.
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
    // Without a chosen row the clipboard keeps what it had.
    if (!tekst.isEmpty())
        QGuiApplication::clipboard()->setText(tekst);
}

void TformLumaro::miAboutClick()
{
    dialogs.toonOver(tr("About Lumaro"), overTekst());
}
