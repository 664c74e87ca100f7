// The dialogs of the running program: QFileDialog, QMessageBox and the application's
// event processing.
#pragma once

#include "dialogs.h"

#include <QPointer>
#include <QWidget>

class TQtDialogs : public TDialogs {
public:
    /// The window over which the dialogs open; set once the window exists.
    void zetOuder(QWidget *ouder) { venster = ouder; }

    std::optional<QStringList> kiesBestanden(int filterIndex, const QString &titel) override;
    QString kiesMap(const QString &caption, const QString &startMap) override;
    void toonInformatie(const QString &tekst) override;
    void toonFout(const QString &tekst) override;
    void verwerkBerichten() override;

private:
    QPointer<QWidget> venster;
};
