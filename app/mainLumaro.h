// The program's one window: the header, the menu, the grid of input files, the preview tab,
// the progress bar and the status lines, and the commands that choose, list and convert files.
#pragma once

#include "dialogs.h"
#include "uInputList.h"
#include "uBatch.h"
#include "uLeesSRTVTTs.h"

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QToolBar;

/// An error message as the error box shows it: a full stop is appended unless the message is
/// empty or ends in "." or a character with a lower code (a space, "!", ",").
QString metPunt(const QString &melding);

/// The text of a file for the preview, its lines joined by "\n". A byte-order mark decides
/// the encoding (UTF-8, UTF-16 LE or BE) and is dropped; without one the bytes are read as
/// UTF-8 when they are well-formed UTF-8, and as Latin-1 otherwise. Throws EFOpenError.
QString leesVoorbeeld(const QString &pad);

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
    /// The one cue list that every conversion uses; Exit destroys it.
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
    QTabWidget *tcData = nullptr;
    QWidget *tiConvert = nullptr;
    QWidget *tiView = nullptr;
    QTableWidget *sgFiles = nullptr;
    QPlainTextEdit *meVan = nullptr;
    QSplitter *Splitter1 = nullptr;
    QPlainTextEdit *meNaar = nullptr;
    QProgressBar *pbVoortgang = nullptr;
    QLineEdit *edLeesDir = nullptr;
    QToolBar *Footer = nullptr;
    QLabel *laFooter1 = nullptr;
    QLabel *laFooter2 = nullptr;
    QLabel *laFooter3 = nullptr;

    /// True while a directory fill or a batch is running.
    bool isBezig() const { return bezig > 0; }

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
    QList<TZoekFout> zoekSRTs(const QString &patroon);
    QList<TZoekFout> zoekVTTs(const QString &patroon);

    void miConvertClick();
    /// Converts one file and returns the text of its status cell: "Ok", "Not found" when
    /// the file is missing, "Skipped" when the output would be the input itself.
    QString converteerSRT(const QString &pad);
    QString converteerVTT(const QString &pad);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct TRichting;
    class TBezigWacht;

    static const TRichting srtNaarVtt;
    static const TRichting vttNaarSrt;

    TDialogs &dialogs;
    /// The file-open dialog's file name: the first file of the last confirmed selection.
    QString dialoogBestand;
    /// Convert's enabled state as the selections leave it; the busy guard only masks it.
    bool convertAan = true;
    int bezig = 0;
    bool sluitNaWerk = false;
    /// The plan of the running batch and the row being converted; -1 outside a batch.
    std::vector<lumaro::TBatchStap> batchPlan;
    int batchRij = -1;

    void maakControls();
    void maakMenu();
    void verbind(QAction *actie, void (TformLumaro::*handler)());
    /// The default exception handler: the command's exception ends it and is shown in the
    /// error box; the window stays open.
    void voerUit(const std::function<void()> &opdracht);
    void zetCommandos();
    void zetConvert(bool aan);
    void zetBereik(int aantal);
    void zetCel(int rij, int kolom, const QString &tekst);

    void kiesBestanden(const TRichting &richting);
    void openMap(const TRichting &richting);
    void leesMap(const TRichting &richting);
    void vulRij(int rij, const TRichting &richting);
    void converteerAlles(const TRichting &richting);
    QString converteer(const QString &pad, const TRichting &richting);
};

/// The program's window, set by the program's start.
extern TformLumaro *formLumaro;
