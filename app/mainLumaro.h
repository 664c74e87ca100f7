// The program's one window: the header, the menu, the grid of input files, the preview tab,
// the progress bar and the status lines, and the commands that choose, list and convert files.
#pragma once

#include "dialogs.h"
#include "uInputList.h"
// For TMooiKeuzes, which the window holds by value; the rest of the core is declared below.
#include "uMooiKeuzes.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QIcon>
#include <QLocale>
#include <QMainWindow>
#include <QPalette>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace lumaro {
class TleesSRTs;
struct TBatchKeuzes;
struct TResultaat;
enum class TUitkomst;
} // namespace lumaro

class TBatchWerk;
struct TBatchUitslag;

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolBar;

/// An error message as the error box shows it: a full stop is appended unless the message is
/// empty or ends in "." or a character with a lower code (a space, "!", ",").
QString metPunt(const QString &melding);

/// What the status cell of a grid row shows.
enum class TRijStatus { leeg, ok, fout, overgeslagen, nietGevonden, geenCues, nietGeconverteerd };

/// The status of a row for an outcome of the batch; an outcome this window does not know is
/// an error.
TRijStatus statusVan(lumaro::TUitkomst uitkomst);

/// The text of a status cell: "", "Ok", "Error", "Skipped", "Not found", "No cues" or "Not
/// converted", in the window's language.
QString statusTekst(TRijStatus status);

/// The colour of a status text on a grid of this palette: darker shades on a light base,
/// lighter ones on a dark base, each readable on it.
QColor statusKleur(TRijStatus status, const QPalette &palet);

/// The contrast ratio of two colours as WCAG 2.1 defines it, from 1 to 21.
double contrast(const QColor &a, const QColor &b);

/// The message of a failed or passed-over file as the window shows it: with a full stop, and
/// " Line N." after it when the message is about line N of the input.
QString meldingTekst(const lumaro::TResultaat &resultaat);

/// The progress bar's text during a batch: "n of N", with the time left once the batch has
/// run for half a second, estimated from the rows done so far; `verstrekenMs` leaves out the
/// time spent waiting on a question.
QString voortgangTekst(int getoond, int aantal, qint64 verstrekenMs, bool klaar);

/// A name or message as a message box or label shows it: control characters are written as
/// \n, \t, \r, \e or \xHH (each byte of their UTF-8 form), so that a file name cannot
/// break or forge a line.
QString toonbaar(const QString &tekst);

/// The most of a file that the preview reads: larger files show their beginning.
inline constexpr qint64 voorbeeldLimiet = 2'000'000;

/// What the preview shows of a file.
struct TVoorbeeld {
    /// The text, its lines joined by "\n".
    QString tekst;
    /// The bytes of the file that the text holds, and the file's size.
    qint64 getoond = 0;
    qint64 grootte = 0;
};

/// The text of a file for the preview. A byte-order mark decides the encoding (UTF-8,
/// UTF-16 LE or BE) and is dropped; without one the bytes are read as UTF-8 when they are
/// well-formed UTF-8, and as Latin-1 otherwise. With `codering`, the name of the encoding
/// that a conversion read the file in, the bytes are read in that one as the conversion did.
/// A file larger than `limiet` bytes gives its whole lines within the first `limiet` bytes.
/// Throws EFOpenError.
TVoorbeeld leesVoorbeeld(
    const QString &pad, qint64 limiet = voorbeeldLimiet, const QString &codering = {});

/// The common encodings that Settings › Encoding of the inputs lists below Detect and UTF-8:
/// what the menu says, and the choice.
struct TCoderingKeuze {
    const char *tekst;
    const char *naam;
};
extern const TCoderingKeuze gewoneCoderingen[18];

/// The line under a preview that shows only the beginning of its file.
QString ingekortTekst(qint64 getoond, qint64 grootte);

/// Installs the window's translation for the locale: Dutch for a Dutch one, English for any
/// other; the Qt dialogs follow where Qt has their translation. Returns "nl" or "en".
QString laadVertaling(const QLocale &taal);
/// Removes the translation: the window shows its texts as the code writes them.
void verwijderVertaling();

/// The rich text of Help > About: version, licence and a short how-to.
QString overTekst();

class TformLumaro : public QMainWindow {
    Q_OBJECT

public:
    explicit TformLumaro(TDialogs &dialogen, QWidget *parent = nullptr);
    ~TformLumaro() override;

    // Columns of sgFiles.
    static constexpr int scCaption = 0;
    static constexpr int scStatus = 1;
    static constexpr int scInput = 2;
    static constexpr int scOutput = 3;

    /// Title of the last directory command: "Lees SRT-files" or "Lees VTT-files".
    QString eenTitel;
    /// Direction of the next conversion: "srt", "vtt" or empty when none has been chosen.
    QString teDoen;
    /// Where the last selection came from and where the next directory chooser opens.
    QString leesDir;
    /// Full path of the file being converted.
    QString fn;
    /// Full paths of the inputs; row r of the grid shows entry r.
    TInputList deLeesFiles;
    /// The cue list of a conversion outside a batch; the workers of a batch each have their
    /// own. Exit destroys it.
    std::unique_ptr<lumaro::TleesSRTs> deSRTs;
    /// The menu's pictures by name.
    QHash<QString, QIcon> ImageLijst;

    QToolBar *Header = nullptr;
    QWidget *Rectangle1 = nullptr;
    QLabel *ImageLinks = nullptr;
    QLabel *ImageRechts = nullptr;
    QLabel *laTitel = nullptr;
    QMenuBar *mbFromTo = nullptr;
    QAction *miExit = nullptr;
    QAction *miClear = nullptr;
    QMenu *miOpen = nullptr;
    QAction *miSRTfiles = nullptr;
    QAction *miSRTdir = nullptr;
    QAction *miVTTfiles = nullptr;
    QAction *miVTTdir = nullptr;
    QAction *miConvert = nullptr;
    QAction *miStop = nullptr;
    QMenu *miSettings = nullptr;
    QAction *miNaastInvoer = nullptr;
    QAction *miUitvoerMap = nullptr;
    QAction *miBehouden = nullptr;
    QAction *miBom = nullptr;
    QMenu *miCodering = nullptr;
    /// The items of Settings › Encoding of the inputs, each holding its choice (see
    /// coderingKeuze in uCodering.h) as its data.
    QActionGroup *coderingen = nullptr;
    QMenu *miMooi = nullptr;
    QAction *miAnnotaties = nullptr;
    QAction *miRegels = nullptr;
    QAction *miTijden = nullptr;
    QAction *miOverzicht = nullptr;
    QAction *miVerwijder = nullptr;
    QAction *miOpenMap = nullptr;
    QAction *miKopieerPad = nullptr;
    QLabel *laLeeg = nullptr;
    QAction *miSlaCuesOver = nullptr;
    QMenu *miHelp = nullptr;
    QAction *miAbout = nullptr;
    QTabWidget *tcData = nullptr;
    QWidget *tiConvert = nullptr;
    QWidget *tiView = nullptr;
    QTableWidget *sgFiles = nullptr;
    QLabel *laVan = nullptr;
    QPlainTextEdit *meVan = nullptr;
    QSplitter *Splitter1 = nullptr;
    QLabel *laNaar = nullptr;
    QPlainTextEdit *meNaar = nullptr;
    QProgressBar *pbVoortgang = nullptr;
    QLineEdit *edLeesDir = nullptr;
    QToolBar *Footer = nullptr;
    QLabel *laFooter1 = nullptr;
    QLabel *laFooter2 = nullptr;
    QLabel *laFooter3 = nullptr;

    /// True while a directory fill or a batch is running.
    bool isBezig() const { return bezig > 0; }
    /// True while a batch is running.
    bool isBatchBezig() const { return batch != nullptr; }
    /// The application is about to quit while a batch may run: at log-off and shut-down, after
    /// which the system ends the process before the files in progress are done.
    void sessieEindigt();
    /// True while the preview is still reading or showing its files.
    bool isVoorbeeldBezig() const { return voorbeeldBezig; }
    /// How many files a batch converts at once; 0 for one for each processor core.
    int aantalTaken = 0;

    /// Settings: the folder that the outputs go into, the files found by a search with their
    /// sub-folders below it; empty for each output beside its input.
    QString uitvoerMap;
    /// Settings: an input whose output exists already is skipped, and the output kept.
    bool nietVervangen = false;
    /// Settings: outputs begin with a byte-order mark.
    bool metBom = true;
    /// Settings: how the inputs are read: empty to detect the encoding of a file that is not
    /// UTF-8, "utf-8" for UTF-8 only, or the name of an encoding.
    QString codering;
    /// Settings › Tidying: what tidying does.
    lumaro::TMooiKeuzes mooi;
    /// Settings: a cue whose time cannot be read is left out instead of failing its file.
    bool slaFouteCuesOver = false;

    void FormCreate();
    void miExitClick();
    void miClearClick();
    void sgFilesResize();
    void sgFilesCellDblClick(int aCol, int aRow);

    void miSRTfilesClick();
    void miVTTfilesClick();
    void miOpenSRTdirClick();
    void miOpenVTTdirClick();
    void leesSRTDir();
    void leesVTTDir();
    /// Adds the SubRip files of the directory part of `patroon` and of its sub-directories;
    /// returns what the search met and could not take (zoekBestanden).
    std::vector<TZoekFout> zoekSRTs(const QString &patroon);
    std::vector<TZoekFout> zoekVTTs(const QString &patroon);

    /// Starts the batch; it runs on worker threads and ends with batchKlaar.
    void miConvertClick();
    /// Ends the running batch once the files in progress are done.
    void miStopClick();
    /// Settings: outputs beside their inputs, or into a folder that the user chooses.
    void miNaastInvoerClick();
    void miUitvoerMapClick();
    /// Settings: keep existing outputs, and the byte-order mark; each follows its check mark.
    void miBehoudenClick();
    void miBomClick();
    /// Settings: the encoding of the inputs, as the checked item of its menu says.
    void miCoderingClick();
    /// Settings › Tidying: each choice follows its check mark.
    void miMooiClick();
    /// Shows the summary of the last batch again.
    void miOverzichtClick();
    /// The selected rows: removed from the list, their folders opened, their input paths
    /// copied one per line.
    void miVerwijderClick();
    void miOpenMapClick();
    void miKopieerPadClick();
    void miSlaCuesOverClick();

    /// Shows the About box: version, licence and a short how-to.
    void miAboutClick();

    /// Lists dropped files and folders as an Open command would: the files' extensions
    /// decide the direction, folders are searched in it, and a mixed drop, or folders alone
    /// before any direction was chosen, ask which way to go. Does nothing while busy.
    void openGesleept(const QStringList &paden);

    /// Converts one file at once, outside a batch, and returns the text of its status cell:
    /// "Ok", "No cues", "Not found", "Skipped"; a failure throws its message.
    /// The batch does not call them: they stay the window's entry points for one file.
    QString converteerSRT(const QString &pad);
    QString converteerVTT(const QString &pad);

signals:
    /// A row of the running batch shows its status; rows come in list order.
    void rijGetoond(int rij);
    /// The batch has ended: its status lines, and its summary where it has one, are shown.
    void batchKlaar();
    /// The preview shows the whole of what it reads of both files.
    void voorbeeldGeladen();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct TRichting;
    class TBezigWacht;
    struct TBatchStand;
    struct TVoorbeeldVulling;

    static const TRichting srtNaarVtt;
    static const TRichting vttNaarSrt;
    /// The direction that teDoen names; none while no direction has been chosen.
    const TRichting *gekozenRichting() const;

    TDialogs &dialogs;
    /// The file-open dialog's file name: the first file of the last confirmed selection.
    QString dialoogBestand;
    /// Where the file-open dialog opens: the folder of the last confirmed selection, in this
    /// run or an earlier one.
    QString bestandenMap;
    /// The folder whose search found an input of deLeesFiles; an input named itself has none.
    /// With an output folder the input's path below it is kept.
    QHash<QString, QString> zoekMapVan;
    /// Convert's enabled state as the selections leave it; the busy guard only masks it.
    bool convertAan = true;
    int bezig = 0;
    bool sluitNaWerk = false;

    /// The running batch, and what the window has shown of it so far.
    std::unique_ptr<TBatchWerk> batch;
    std::unique_ptr<TBatchStand> stand;
    /// The summary of the last batch, shown again by miOverzicht.
    QString laatsteKop;
    QList<TOverzichtRegel> laatsteOverzicht;
    /// A worker has reported since the window last took the results.
    std::atomic<bool> uitslagGemeld { false };
    bool inToonUitslagen = false;
    bool nogEensTonen = false;
    /// When the rows were last shown, and the call that shows the next ones meanwhile.
    QElapsedTimer laatstGetoond;
    QTimer *toonKlok = nullptr;

    /// The preview's reading runs here; a newer click makes older results void.
    QThreadPool voorbeeldWerk;
    int voorbeeldGeneratie = 0;
    bool voorbeeldBezig = false;
    std::unique_ptr<TVoorbeeldVulling> vulling;
    bool scrollSamen = false;

    /// A fill or a batch begins or ends: the commands that would disturb it are disabled
    /// meanwhile, and a close asked for during it happens once all work has stopped.
    void beginWerk();
    void eindeWerk();

    /// The window's controls, top to bottom: the header, the menu, the tabs, the progress bar,
    /// the folder line and the status lines. Each part that makes a row of the window returns
    /// its outer widget.
    void maakControls();
    QWidget *maakKop(QWidget *ouder);
    void maakMenu();
    /// The Convert tab: the grid of input files.
    QWidget *maakBestandenTab();
    /// The View tab: the input and the output side by side, split by Splitter1.
    QWidget *maakVoorbeeldTab();
    /// One side of the preview in Splitter1: the file's name above its text.
    QWidget *maakVoorbeeldVak(
        const char *labelNaam, QLabel *&label, const char *memoNaam, QPlainTextEdit *&memo);
    QWidget *maakVoortgang(QWidget *ouder);
    QWidget *maakMapRegel(QWidget *ouder);
    QWidget *maakVoet(QWidget *ouder);
    /// What the last run left in the settings: the window's place and size, the splitter,
    /// the folders where the dialogs open.
    void leesInstellingen();
    void bewaarVenster();
    void verbind(QAction *actie, void (TformLumaro::*handler)());
    /// The default exception handler: the command's exception ends it and is shown in the
    /// error box; the window stays open.
    void voerUit(const std::function<void()> &opdracht);
    void zetCommandos();
    /// Shows the choices of Settings: the check marks, the output folder in the header of
    /// the output column, and the outputs' names.
    void zetKeuzes();
    /// Keeps the choices of Settings for the next run.
    void bewaarKeuzes();
    void zetConvert(bool aan);
    void zetBereik(int aantal);
    void zetCel(int rij, int kolom, const QString &tekst);
    /// Sizes the number and status columns to their contents; the file-name columns share
    /// the rest.
    void zetKolommen();
    /// The status cell of a row: its text, picture and colour; `voorbeeld` holds the input
    /// and output paths of a row converted "Ok" in this window, which a click then shows,
    /// and the encoding the input was read in when it was not UTF-8; `uitleg` is the cell's
    /// tooltip.
    void zetStatus(
        int rij, TRijStatus status, const QStringList &voorbeeld = {}, const QString &uitleg = {});
    /// The status colours and the bar's pictures as the palette wants them.
    void zetKleuren();
    /// The rows selected in the grid, in list order.
    QList<int> gekozenRijen() const;
    /// The hint of an empty grid, shown while nothing is listed.
    void zetLeegHint();

    void kiesBestanden(const TRichting &richting);
    void openMap(const TRichting &richting);
    void leesMap(const TRichting &richting);
    void vulRij(int rij, const TRichting &richting);
    /// The text of a row's output cell: the output's name, or with an output folder its path
    /// below that folder.
    QString uitvoerNaam(int rij, const TRichting &richting) const;
    /// The output cell of a row: its name, and the whole path as its tooltip.
    void zetUitvoerCel(int rij, const TRichting &richting);
    /// The choices of Settings for a batch in this direction.
    lumaro::TBatchKeuzes batchKeuzes(const TRichting &richting) const;
    /// One message for what a directory search met and could not take.
    void toonZoekFouten(const std::vector<TZoekFout> &fouten);
    /// Fills the grid from deLeesFiles, processing the pending messages after each row.
    void vulRijen(const TRichting &richting);
    void converteerAlles(const TRichting &richting);
    QString converteer(const QString &pad, const TRichting &richting);

    void toonUitslagen();
    void toonRij(int rij, const TBatchUitslag &uitslag);
    void eindeBatch();
    void zetVoortgang(bool klaar);

    void laadVoorbeeld(
        const QString &invoer, const QString &uitvoer, const QString &gelezenAls = {});
    void vulVoorbeeld();
    void scrollMee(QPlainTextEdit *van, QPlainTextEdit *naar);
};

/// The program's window, set by the program's start.
extern TformLumaro *formLumaro;
