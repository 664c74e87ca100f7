// The batch as the window shows it: the status of each row, the progress bar, the status
// lines and the summary at its end; and the conversion of one file outside a batch.

#include "mainLumaroIntern.h"

#include "batchWerk.h"
#include "uBatch.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QTableWidget>

#include <cmath>
#include <stdexcept>

namespace {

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

} // namespace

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

void TformLumaro::miConvertClick()
{
    laFooter1->clear();
    laFooter2->clear();
    laFooter3->clear();
    // Convert is disabled while nothing is listed, which is when no direction is chosen.
    if (const TRichting *richting = gekozenRichting())
        converteerAlles(*richting);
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
        aantalTaken > 0 ? aantalTaken : lumaro::standaardTaken(), [this] {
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

    stand->telling.tel(resultaat.uitkomst);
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
              .arg(stand->telling.geconverteerd())
              .arg(stand->telling.mislukt())
              .arg(stand->telling.overgeslagen())
              .arg(stand->telling.zonderCues())
              .arg(over)
        : tr("%1 converted, %2 failed, %3 skipped, %4 without cues")
              .arg(stand->telling.geconverteerd())
              .arg(stand->telling.mislukt())
              .arg(stand->telling.overgeslagen())
              .arg(stand->telling.zonderCues());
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
