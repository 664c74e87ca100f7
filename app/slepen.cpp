// Files and folders dropped on the window.

#include "mainLumaroIntern.h"

#include "uPaden.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSet>
#include <QUrl>

namespace {

// The local files and folders of a drop, without a trailing "/"; nothing when it holds
// anything else, such as a web address.
QStringList lokalePaden(const QMimeData *data)
{
    QStringList paden;
    if (!data || !data->hasUrls())
        return paden;
    for (const QUrl &url : data->urls()) {
        // One address that is not local empties the whole result, paths already collected
        // included, so a drop is taken as a whole or not at all.
        if (!url.isLocalFile())
            return {};
        paden << QDir::cleanPath(url.toLocalFile());
    }
    return paden;
}

} // namespace

void TformLumaro::dragEnterEvent(QDragEnterEvent *event)
{
    // Without acceptance here Qt sends no move or drop for this drag.
    if (!isBezig() && !lokalePaden(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TformLumaro::dragMoveEvent(QDragMoveEvent *event)
{
    // Tested again, as work may have begun since the drag entered.
    if (!isBezig() && !lokalePaden(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TformLumaro::dropEvent(QDropEvent *event)
{
    // Read now and copied into the queued call: the event and its mime data do not outlive this
    // handler.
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

void TformLumaro::openGesleept(const QStringList &paden)
{
    // Checked anew, because a drop reaches this through the event queue, by which time other work
    // may have begun.
    if (isBezig() || paden.isEmpty())
        return;
    QStringList srts;
    QStringList vtts;
    QStringList mappen;
    int anders = 0;
    for (const QString &pad : paden) {
        // Folders are tested first, so a folder named "x.srt" counts as a folder.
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
    // A text in here means that the user must choose. Two .srt files with a folder give srtNaarVtt
    // without a question, and the folder is then searched as well, for that direction's extension;
    // folders alone ask only when gekozenRichting() gives nothing.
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
    else if (gekozenRichting())
        richting = gekozenRichting();
    else
        vraag = tr("Which way should the files in the dropped folders be converted?");
    // Cancelling returns before the current list is touched.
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
    // Without folders bestanden is not empty here: one kind alone chose its own direction, and the
    // question came up only with both kinds present.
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
            // zoekMapVan records through which dropped folder a file was found. Files dropped by
            // name stay out of it, and a file found through two folders keeps the first.
            for (const std::u16string &gevondenPad : gevonden.paden())
                if (const QString pad = qs(gevondenPad);
                    !genoemd.contains(pad) && !zoekMapVan.contains(pad))
                    zoekMapVan.insert(pad, map);
            deLeesFiles.add(gevonden.paden());
        }
    }
    // The errors of all folders are gathered first and handed over together.
    toonZoekFouten(fouten);
    vulRijen(*richting);
    // With 3 .srt files, 2 .vtt files and 1 other dropped and vanSRT set, this is 1 + 2 = 3;
    // folders do not count.
    const int weggelaten = anders + int((richting->vanSRT ? vtts : srts).size());
    laFooter1->setText(weggelaten == 0
            ? QString()
            : tr("%n dropped file(s) left out: not %1", nullptr, weggelaten)
                  .arg(qs(richting->invoerExtensie)));
    laFooter2->setText(tr(richting->gevonden, nullptr, deLeesFiles.count()));
    zetConvert(deLeesFiles.count() > 0);
    zetBereik(deLeesFiles.count());
}
