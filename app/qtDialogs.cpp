#include "qtDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

std::optional<QStringList> TQtDialogs::kiesBestanden(int filterIndex, const QString &titel)
{
    // "*" is the Linux spelling of "all files": a name without a dot matches it too.
    static const QStringList filters { QStringLiteral("srt-files (*.srt)"),
        QStringLiteral("vtt-files (*.vtt)"), QStringLiteral("all files (*)") };
    QFileDialog dialoog(venster, titel);
    dialoog.setFileMode(QFileDialog::ExistingFiles);
    dialoog.setAcceptMode(QFileDialog::AcceptOpen);
    dialoog.setNameFilters(filters);
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialoog.selectNameFilter(filters[filterIndex - 1]);
    if (dialoog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList gekozen = dialoog.selectedFiles();
    if (gekozen.isEmpty())
        return std::nullopt;
    return gekozen;
}

QString TQtDialogs::kiesMap(const QString &caption, const QString &startMap)
{
    return QFileDialog::getExistingDirectory(venster, caption, startMap);
}

void TQtDialogs::toonInformatie(const QString &tekst)
{
    QMessageBox::information(venster, QCoreApplication::applicationName(), tekst);
}

void TQtDialogs::toonFout(const QString &tekst)
{
    QMessageBox::critical(venster, QStringLiteral("Error"), tekst);
}

void TQtDialogs::verwerkBerichten()
{
    QCoreApplication::processEvents();
}
