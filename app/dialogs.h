// The dialogs and message boxes the window needs, and the processing of pending messages,
// behind one small interface: the program hands the window the Qt implementation, the tests
// a scripted one, so that every command runs without a modal dialog.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class TDialogs {
public:
    virtual ~TDialogs() = default;

    /// The multi-select file-open dialog with the filters "srt-files", "vtt-files" and
    /// "all files"; filterIndex counts from 1. The selected full paths (at least one), or
    /// nothing when the user cancels.
    virtual std::optional<QStringList> kiesBestanden(int filterIndex, const QString &titel) = 0;

    /// The directory chooser, opening in startMap (the system's default place when empty).
    /// The chosen directory's full path, or an empty text when the user cancels.
    virtual QString kiesMap(const QString &caption, const QString &startMap) = 0;

    /// A modal information box with one OK button.
    virtual void toonInformatie(const QString &tekst) = 0;

    /// The modal box titled "Error", with the error icon and one OK button.
    virtual void toonFout(const QString &tekst) = 0;

    /// Processes the pending messages and returns.
    virtual void verwerkBerichten() = 0;
};
