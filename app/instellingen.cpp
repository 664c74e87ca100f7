// The Settings menu, and what the window keeps of its choices and of itself between runs.

#include "mainLumaroIntern.h"

#include "uBatch.h"
#include "uCodering.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTableWidget>

// Keeps the window's settings in three forms that have to agree: the fields, the checkmarks of the
// menu and the stored QSettings values. At start leesInstellingen fills the fields from the store
// and has zetKeuzes show them. After that a menu click changes its field first, and bewaarKeuzes
// then writes the whole set of choices. batchKeuzes turns the same fields into the options of a
// conversion, while bewaarVenster stores size and splitter under keys of their own.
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

// Reads every field before zetKeuzes shows them, so the menu actions and the grid's header must
// exist by then. A missing key falls back to the default given here: byte order mark and the three
// tidying steps on, keeping existing outputs and skipping faulty cues off.
void TformLumaro::leesInstellingen()
{
    const QSettings instellingen;
    // With no stored geometry, as on a first run, restoreGeometry returns false and the window
    // gets a default size in the middle of the screen. On a free area of 1920 by 1080 at the
    // origin that is 959 - 577 = 382 across and 539 - 283 = 256 down.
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

// Returns the options by value, and a batch keeps its own copy; a choice changed while it runs
// counts from the next conversion.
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

// Serves three menu items at once by reading all their checkmarks, whichever was clicked.
void TformLumaro::miMooiClick()
{
    mooi.annotaties = miAnnotaties->isChecked();
    mooi.regels = miRegels->isChecked();
    mooi.tijden = miTijden->isChecked();
    bewaarKeuzes();
}

void TformLumaro::miNaastInvoerClick()
{
    // An empty uitvoerMap means that outputs go beside their inputs. The folder last picked stays
    // under sleutelUitvoerKeuze, where miUitvoerMapClick finds it again as its starting place.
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
    // Needed after a cancel too: the click may already have moved the checkmark, and this puts it
    // back to what uitvoerMap says.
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
    // Without a checked item the encoding stays as it was.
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

// Goes from the fields to the window only and stores nothing; callers set their field first, or
// the old value would reappear in the menu.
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
    // The output names depend on the direction, so without one the cells are left alone. The
    // double bound keeps to rows that have both a file and a place in the grid: 3 files in 5 rows
    // gives rows 0 to 2.
    const TRichting *richting = gekozenRichting();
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
    // An empty codering is written as the word "auto"; leesInstellingen passes the stored text
    // through coderingKeuze on the way back.
    instellingen.setValue(sleutelCodering, codering.isEmpty() ? QStringLiteral("auto") : codering);
    instellingen.setValue(sleutelAnnotaties, mooi.annotaties);
    instellingen.setValue(sleutelRegels, mooi.regels);
    instellingen.setValue(sleutelTijden, mooi.tijden);
    instellingen.setValue(sleutelSlaCuesOver, slaFouteCuesOver);
}
