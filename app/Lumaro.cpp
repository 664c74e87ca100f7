// The program's start: one window, the application's message loop until it closes.
#include "mainLumaro.h"
#include "qtDialogs.h"
#include "uTijdelijk.h"

#include <QApplication>

#include <csignal>

#include <sys/resource.h>

namespace {

// A window stopped from outside leaves no half-written output beside the old one: the
// temporary files in progress go, and the signal then ends the program as it would have;
// SIGQUIT, asked for as a stop, without a core dump.
void bijStopSignaal(int signaal)
{
    lumaro::verwijderTijdelijkeBestanden();
    if (signaal == SIGQUIT) {
        const rlimit geenKern { 0, 0 };
        ::setrlimit(RLIMIT_CORE, &geenKern);
    }
    ::raise(signaal);
}

void zetSignalen()
{
    // A file-size limit makes the write fail with "File too large" instead of ending the
    // program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    struct sigaction actie { };
    actie.sa_handler = bijStopSignaal;
    actie.sa_flags = SA_RESETHAND;
    sigemptyset(&actie.sa_mask);
    for (const int s : { SIGINT, SIGTERM, SIGHUP, SIGQUIT }) {
        struct sigaction oud { };
        if (sigaction(s, nullptr, &oud) == 0 && oud.sa_handler == SIG_IGN)
            continue;
        sigaction(s, &actie, nullptr);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    zetSignalen();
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
