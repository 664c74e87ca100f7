// Choosing the inputs: the Open commands, the directory search, and the rows they fill.

#include "mainLumaroIntern.h"

#include "uBatch.h"
#include "uPaden.h"
#include "uTonen.h"

#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTableWidget>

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

// Just the folder part of the pattern is used; the extension is fixed here, so the file part after
// the last separator has no effect on the search. The paths found go into deLeesFiles, and what
// the search could not take comes back as the result.
std::vector<TZoekFout> TformLumaro::zoekSRTs(const QString &patroon)
{
    return zoekBestanden(lumaro::mapDeel(u16(patroon)), u".srt", deLeesFiles);
}

std::vector<TZoekFout> TformLumaro::zoekVTTs(const QString &patroon)
{
    return zoekBestanden(lumaro::mapDeel(u16(patroon)), u".vtt", deLeesFiles);
}

// A cancelled or empty choice returns before anything is changed, so the former list, grid and
// direction stay. Otherwise the list is replaced first and the rows are drawn from it.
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
    // Files picked by hand have no search root. With the map empty, zoekMapVan.value gives an
    // empty string for each of them when the output path is worked out.
    zoekMapVan.clear();
    for (const QString &pad : *gekozen)
        deLeesFiles.add(u16(pad));
    // The rows are counted from the list, not from the dialog's answer, because vulRij uses one
    // number for both the grid row and the list index. The count also precedes zetKolommen, which
    // takes the width of the number column from it.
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
        // Filling comes after the search, and inside the guard's scope, because vulRijen lets
        // waiting messages through between rows.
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
    // Remembers for each path the folder where the search began, which uitvoerVan receives
    // together with the path. Cells drawn by vulRijen afterwards depend on these entries.
    for (const std::u16string &pad : deLeesFiles.paden())
        zoekMapVan.insert(qs(pad), leesDir);
    laFooter1->setText(tr(richting.gevondenTijdensVullen, nullptr, deLeesFiles.count()));
    // Reported last, when the list, the roots and the footer already agree.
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

// Messages are handled after each row, so the window can be asked to close halfway. closeEvent
// then sets sluitNaWerk, which ends the loop and leaves the remaining rows unfilled.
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

// The row must already exist in both the grid and deLeesFiles. zetCel creates a cell where there
// is none, which is why the tooltip can be set on the item directly after it.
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
    // With output folder "/uit" and output "/uit/serie/a.vtt", the prefix "/uit/" is cut off and
    // the cell shows "serie/a.vtt". The separator in the prefix keeps a folder such as "/uit2"
    // from matching. An output outside the folder shows its bare name.
    const std::u16string boven = lumaro::metScheiding(u16(uitvoerMap));
    return qs(
        uitvoer.starts_with(boven) ? uitvoer.substr(boven.size()) : lumaro::naamDeel(uitvoer));
}
