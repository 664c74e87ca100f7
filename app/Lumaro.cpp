// The program's start: one window, the application's message loop until it closes.
#include "mainLumaro.h"
#include "qtDialogs.h"
#include "uStop.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // A window stopped from outside leaves no half-written output beside the old one.
    lumaro::vangStopVerzoeken();
    QApplication app(argc, argv);
    // The settings live under these names: ~/.config/Lumaro/Lumaro.conf on Linux.
    QApplication::setOrganizationName(QStringLiteral("Lumaro"));
    QApplication::setOrganizationDomain(QStringLiteral("lumaro.nl"));
    QApplication::setApplicationName(QStringLiteral("Lumaro"));
    QApplication::setApplicationVersion(QStringLiteral(LUMARO_VERSION));
    // Lets a Wayland desktop find the installed .desktop file, and with it the icon.
    QApplication::setDesktopFileName(QStringLiteral(LUMARO_APP_ID));
    // The window speaks the system's language where it has it, English otherwise.
    laadVertaling(QLocale());

    TQtDialogs dialogs;
    TformLumaro venster(dialogs);
    formLumaro = &venster;
    dialogs.zetOuder(&venster);
    venster.show();
    return app.exec();
}
