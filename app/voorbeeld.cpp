// The preview on the View tab: reading both files, filling the memos, scrolling them together.

#include "mainLumaroIntern.h"

#include "uCodering.h"
#include "uFouten.h"
#include "uPaden.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSplitter>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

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

void TformLumaro::sgFilesCellDblClick(int aCol, int aRow)
{
    // Wired to a single click, and to Enter here, whatever the name says; never a double click.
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
