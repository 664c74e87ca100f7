/*
 * Puts questions, messages and the batch summary on screen as Qt dialogs and turns what the user
 * does into plain values. Each dialog opens over the window in venster, a guarded pointer that
 * turns null when that window is destroyed. The asking calls run an event loop of their own and
 * return once the dialog closes. Questions with custom buttons share one helper that maps the
 * clicked button to an answer. The summary copies its rows into a table when built, and the
 * clipboard text is read back from that table.
 */
#include "qtDialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

std::optional<QStringList> TQtDialogs::kiesBestanden(
    int filterIndex, const QString &titel, const QString &startMap)
{
    // "*" is the Linux spelling of "all files": a name without a dot matches it too.
    const QStringList filters { QCoreApplication::translate("TQtDialogs", "srt-files (*.srt)"),
        QCoreApplication::translate("TQtDialogs", "vtt-files (*.vtt)"),
        QCoreApplication::translate("TQtDialogs", "all files (*)") };
    QFileDialog dialoog(venster, titel);
    dialoog.setFileMode(QFileDialog::ExistingFiles);
    dialoog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!startMap.isEmpty())
        dialoog.setDirectory(startMap);
    dialoog.setNameFilters(filters);
    // filterIndex counts from 1: 2 selects filters[1], the vtt filter, while 0 or 4 leaves the
    // dialog on its first filter. The filters must be set before one can be selected.
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialoog.selectNameFilter(filters[filterIndex - 1]);
    if (dialoog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList gekozen = dialoog.selectedFiles();
    // A list returned from here holds at least one path, so a caller needs to test only for
    // nullopt.
    if (gekozen.isEmpty())
        return std::nullopt;
    return gekozen;
}

QString TQtDialogs::kiesMap(const QString &caption, const QString &startMap)
{
    return QFileDialog::getExistingDirectory(venster, caption, startMap);
}

namespace {

template <class A> struct TKnop {
    QString tekst;
    QMessageBox::ButtonRole rol;
    A antwoord;
};

// Asks with buttons of its own, the first of them the default; Escape presses the button
// `escape` (an index), or the box's own Cancel when it is -1. The answer is that of the
// button clicked, or `anders` for any other way out.
template <class A>
A vraagMetKnoppen(QMessageBox &box, std::initializer_list<TKnop<A>> knoppen, int escape, A anders)
{
    std::vector<QPushButton *> gemaakt;
    for (const TKnop<A> &knop : knoppen)
        gemaakt.push_back(box.addButton(knop.tekst, knop.rol));
    // front() needs at least one button, and escape must be -1 or below the number of buttons.
    box.setDefaultButton(gemaakt.front());
    if (escape >= 0)
        box.setEscapeButton(gemaakt[size_t(escape)]);
    else
        box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    // The position of the clicked button picks the answer: the second of two lies at offset 1 and
    // gives the second entry of knoppen. The box's own Cancel is not in gemaakt, so it ends up at
    // `anders`.
    const auto gekozen = std::find(gemaakt.begin(), gemaakt.end(), box.clickedButton());
    return gekozen == gemaakt.end() ? anders
                                    : std::data(knoppen)[gekozen - gemaakt.begin()].antwoord;
}

} // namespace

std::optional<TRichtingKeuze> TQtDialogs::vraagRichting(const QString &tekst)
{
    // Cancel has to be among the box's standard buttons, since the -1 below makes it the Escape
    // button.
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), tekst,
        QMessageBox::Cancel, venster);
    box.setTextFormat(Qt::PlainText);
    using TAntwoord = std::optional<TRichtingKeuze>;
    return vraagMetKnoppen<TAntwoord>(box,
        { { QStringLiteral("SRT -> VTT"), QMessageBox::AcceptRole, TRichtingKeuze::srtNaarVtt },
            { QStringLiteral("VTT -> SRT"), QMessageBox::AcceptRole, TRichtingKeuze::vttNaarSrt } },
        -1, std::nullopt);
}

void TQtDialogs::toonOver(const QString &titel, const QString &tekst)
{
    QMessageBox::about(venster, titel, tekst);
}

void TQtDialogs::toonInformatie(const QString &tekst)
{
    QMessageBox::information(venster, QCoreApplication::applicationName(), tekst);
}

void TQtDialogs::toonFout(const QString &tekst)
{
    QMessageBox::critical(venster, QCoreApplication::translate("TQtDialogs", "Error"), tekst);
}

TFoutKeuze TQtDialogs::vraagFout(const QString &bestand, const QString &melding)
{
    // The file is the main text and the message the additional text under it. No standard button
    // is needed: index 2, Stop, takes Escape.
    QMessageBox box(QMessageBox::Critical, QCoreApplication::translate("TQtDialogs", "Error"),
        bestand, QMessageBox::NoButton, venster);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(melding);
    // Escape, and closing the box, stop the batch: the answer that does the least.
    return vraagMetKnoppen<TFoutKeuze>(box,
        { { QCoreApplication::translate("TQtDialogs", "Skip"), QMessageBox::AcceptRole,
              TFoutKeuze::overslaan },
            { QCoreApplication::translate("TQtDialogs", "Skip all"), QMessageBox::AcceptRole,
                TFoutKeuze::allesOverslaan },
            { QCoreApplication::translate("TQtDialogs", "Stop"), QMessageBox::RejectRole,
                TFoutKeuze::stoppen } },
        2, TFoutKeuze::stoppen);
}

void TQtDialogs::toonOverzicht(const QString &kop, const QList<TOverzichtRegel> &regels)
{
    TOverzichtDialoog dialoog(kop, regels, venster);
    dialoog.exec();
}

void TQtDialogs::openMap(const QString &map)
{
    // fromLocalFile encodes characters such as "#" or "%" in the folder's name, which would
    // otherwise be read as parts of a URL.
    QDesktopServices::openUrl(QUrl::fromLocalFile(map));
}

void TQtDialogs::verwerkBerichten()
{
    // Slots can run inside this call, those for clicks on the window included, so a caller in the
    // middle of a job must have its state consistent before calling it.
    QCoreApplication::processEvents();
}

TOverzichtDialoog::TOverzichtDialoog(
    const QString &kop, const QList<TOverzichtRegel> &regels, QWidget *ouder)
    : QDialog(ouder)
{
    setObjectName(QStringLiteral("dlgOverzicht"));
    setWindowTitle(tr("Summary"));
    auto *kolom = new QVBoxLayout(this);

    auto *laKop = new QLabel(kop, this);
    laKop->setObjectName(QStringLiteral("laKop"));
    laKop->setTextFormat(Qt::PlainText);
    laKop->setTextInteractionFlags(Qt::TextSelectableByMouse);
    kolom->addWidget(laKop);

    sgOverzicht = new QTableWidget(int(regels.size()), 3, this);
    sgOverzicht->setObjectName(QStringLiteral("sgOverzicht"));
    // The message before the path, which may be long: it is read without scrolling.
    sgOverzicht->setHorizontalHeaderLabels({ tr("Status"), tr("Message"), tr("File") });
    sgOverzicht->verticalHeader()->hide();
    sgOverzicht->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgOverzicht->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgOverzicht->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sgOverzicht->setTabKeyNavigation(false);
    sgOverzicht->setWordWrap(false);
    for (int r = 0; r < regels.size(); ++r) {
        const TOverzichtRegel &regel = regels[r];
        // k runs along with the list of fields, whose order must stay that of the header labels.
        int k = 0;
        for (const QString &tekst : { regel.status, regel.melding, regel.bestand }) {
            auto *cel = new QTableWidgetItem(tekst);
            cel->setToolTip(tekst);
            sgOverzicht->setItem(r, k++, cel);
        }
    }
    // Widths are measured from the cells, so this follows the filling; the last column then takes
    // whatever width is left.
    sgOverzicht->resizeColumnsToContents();
    sgOverzicht->horizontalHeader()->setStretchLastSection(true);
    kolom->addWidget(sgOverzicht, 1);

    auto *kopieer = new QAction(sgOverzicht);
    kopieer->setShortcut(QKeySequence::Copy);
    // The shortcut works only with the focus on the table itself, so that Ctrl+C in the heading
    // still copies the text selected there.
    kopieer->setShortcutContext(Qt::WidgetShortcut);
    sgOverzicht->addAction(kopieer);
    connect(kopieer, &QAction::triggered, this,
        [this] { QApplication::clipboard()->setText(selectieAlsTekst()); });

    auto *knoppen = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton *btKopieer = knoppen->addButton(tr("Copy"), QDialogButtonBox::ActionRole);
    btKopieer->setObjectName(QStringLiteral("btKopieer"));
    // Keeps Enter for OK, even with the focus on Copy.
    btKopieer->setAutoDefault(false);
    knoppen->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btOk"));
    connect(btKopieer, &QPushButton::clicked, this,
        [this] { QApplication::clipboard()->setText(allesAlsTekst()); });
    connect(knoppen, &QDialogButtonBox::accepted, this, &QDialog::accept);
    kolom->addWidget(knoppen);

    resize(860, 360);
}

QString TOverzichtDialoog::selectieAlsTekst() const
{
    QList<int> rijen;
    for (const QModelIndex &index : sgOverzicht->selectionModel()->selectedRows())
        rijen.append(index.row());
    if (rijen.isEmpty())
        return allesAlsTekst();
    // The selection model promises no row order: rows 4 and 1, clicked in that order, are copied
    // as 1, 4, the way the table shows them.
    std::sort(rijen.begin(), rijen.end());
    return rijenAlsTekst(rijen);
}

QString TOverzichtDialoog::allesAlsTekst() const
{
    QList<int> rijen;
    for (int r = 0; r < sgOverzicht->rowCount(); ++r)
        rijen.append(r);
    return rijenAlsTekst(rijen);
}

QString TOverzichtDialoog::rijenAlsTekst(const QList<int> &rijen) const
{
    QString tekst;
    for (const int r : rijen) {
        QStringList velden;
        // The constructor gave each cell an item, so item() is not null here. An empty message
        // keeps its place: "a", "" and "b" become a, two tabs, b. The last line ends in a line
        // feed too, and no rows give an empty text.
        for (int k = 0; k < sgOverzicht->columnCount(); ++k)
            velden.append(sgOverzicht->item(r, k)->text());
        tekst += velden.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return tekst;
}
