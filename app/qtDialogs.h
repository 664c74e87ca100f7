// The dialogs of the running program: QFileDialog, QMessageBox, the batch summary and the
// application's event processing.
#pragma once

#include "dialogs.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

class QTableWidget;

class TQtDialogs : public TDialogs {
public:
    /// The window over which the dialogs open; set once the window exists.
    void zetOuder(QWidget *ouder) { venster = ouder; }

    std::optional<QStringList> kiesBestanden(
        int filterIndex, const QString &titel, const QString &startMap) override;
    QString kiesMap(const QString &caption, const QString &startMap) override;
    std::optional<TRichtingKeuze> vraagRichting(const QString &tekst) override;
    void toonOver(const QString &titel, const QString &tekst) override;
    void toonInformatie(const QString &tekst) override;
    void toonFout(const QString &tekst) override;
    TFoutKeuze vraagFout(const QString &bestand, const QString &melding) override;
    void toonOverzicht(const QString &kop, const QList<TOverzichtRegel> &regels) override;
    void openMap(const QString &map) override;
    void verwerkBerichten() override;

private:
    QPointer<QWidget> venster;
};

/// The summary of a batch: its heading above a table of status, message and file, whose
/// rows the user can select and copy (Ctrl+C, or Copy for all of them) as tab-separated text.
class TOverzichtDialoog : public QDialog {
    Q_OBJECT

public:
    TOverzichtDialoog(
        const QString &kop, const QList<TOverzichtRegel> &regels, QWidget *ouder = nullptr);

    /// The selected rows as text, one line a row, the columns parted by tabs; all rows when
    /// none is selected.
    QString selectieAlsTekst() const;
    /// Every row as text, in the same form.
    QString allesAlsTekst() const;

private:
    QTableWidget *sgOverzicht = nullptr;

    QString rijenAlsTekst(const QList<int> &rijen) const;
};
