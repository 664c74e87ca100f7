// The dialogs and message boxes the window needs, and the processing of pending messages,
// behind one small interface: the program hands the window the Qt implementation, the tests
// a scripted one, so that every command runs without a modal dialog.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The answer to a file that failed during a batch.
enum class TFoutKeuze {
    /// Go on with the next file.
    overslaan,
    /// Go on, and collect further failures without asking.
    allesOverslaan,
    /// End the batch once the files in progress are done.
    stoppen,
};

/// The direction that the user picks for a drop of SubRip and WebVTT files together, or of
/// folders alone when none has been chosen yet.
enum class TRichtingKeuze { srtNaarVtt, vttNaarSrt };

/// One line of a batch's summary: a file that did not simply convert.
struct TOverzichtRegel {
    QString bestand;
    QString status;
    QString melding;

    bool operator==(const TOverzichtRegel &) const = default;
};

class TDialogs {
public:
    virtual ~TDialogs() = default;

    /// The multi-select file-open dialog with the filters "srt-files", "vtt-files" and
    /// "all files"; filterIndex counts from 1. It opens in startMap (the system's choice when
    /// empty). The selected full paths (at least one), or nothing when the user cancels.
    virtual std::optional<QStringList> kiesBestanden(
        int filterIndex, const QString &titel, const QString &startMap)
        = 0;

    /// The directory chooser, opening in startMap (the system's default place when empty).
    /// The chosen directory's full path, or an empty text when the user cancels.
    virtual QString kiesMap(const QString &caption, const QString &startMap) = 0;

    /// The question which way to convert, with `tekst` above the two directions and Cancel;
    /// nothing when the user cancels.
    virtual std::optional<TRichtingKeuze> vraagRichting(const QString &tekst) = 0;

    /// The modal About box: a title and a rich text.
    virtual void toonOver(const QString &titel, const QString &tekst) = 0;

    /// A modal information box with one OK button.
    virtual void toonInformatie(const QString &tekst) = 0;

    /// The modal box titled "Error", with the error icon and one OK button.
    virtual void toonFout(const QString &tekst) = 0;

    /// The modal error box of a batch: the file above its message, and the buttons Skip,
    /// Skip all and Stop.
    virtual TFoutKeuze vraagFout(const QString &bestand, const QString &melding) = 0;

    /// The modal summary of a batch: a heading and the files that did not simply convert,
    /// which the user can select and copy.
    virtual void toonOverzicht(const QString &kop, const QList<TOverzichtRegel> &regels) = 0;

    /// Opens a folder through the desktop (its file manager).
    virtual void openMap(const QString &map) = 0;

    /// Processes the pending messages and returns.
    virtual void verwerkBerichten() = 0;
};
