// A stand-in for the window's dialogs: answers come from queues that a test fills, every
// question and message is recorded, and processing pending messages can run a test's action
// at a chosen moment of a directory fill or a batch.
#pragma once

#include "dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>

class TScriptedDialogs : public TDialogs {
public:
    struct TVraag {
        int filterIndex = 0;
        QString titel;
        QString startMap;
    };
    struct TFoutVraag {
        QString bestand;
        QString melding;
    };
    struct TOverzicht {
        QString kop;
        QList<TOverzichtRegel> regels;
    };

    /// Answers of the file-open dialog; std::nullopt is a cancel.
    std::deque<std::optional<QStringList>> bestanden;
    /// Answers of the directory chooser; an empty text is a cancel.
    std::deque<QString> mappen;

    QList<TVraag> bestandVragen;
    QList<TVraag> mapVragen;
    QStringList informaties;
    QStringList fouten;
    /// Answers to the failures of a batch; "Skip" when none is left.
    std::deque<TFoutKeuze> foutAntwoorden;
    QList<TFoutVraag> foutVragen;
    /// Runs while the question about a failure is open, before it is answered.
    std::function<void(const TFoutVraag &)> bijFoutVraag;
    QList<TOverzicht> overzichten;
    int berichtenRondes = 0;
    /// Runs inside verwerkBerichten with the number of that round, counted from 1.
    std::function<void(int)> bijBerichten;

    std::optional<QStringList> kiesBestanden(int filterIndex, const QString &titel) override
    {
        bestandVragen.append({ filterIndex, titel, {} });
        if (bestanden.empty())
            throw std::logic_error("unexpected file dialog");
        auto antwoord = bestanden.front();
        bestanden.pop_front();
        return antwoord;
    }

    QString kiesMap(const QString &caption, const QString &startMap) override
    {
        mapVragen.append({ 0, caption, startMap });
        if (mappen.empty())
            throw std::logic_error("unexpected directory chooser");
        QString antwoord = mappen.front();
        mappen.pop_front();
        return antwoord;
    }

    void toonInformatie(const QString &tekst) override { informaties.append(tekst); }
    void toonFout(const QString &tekst) override { fouten.append(tekst); }

    TFoutKeuze vraagFout(const QString &bestand, const QString &melding) override
    {
        foutVragen.append({ bestand, melding });
        if (bijFoutVraag)
            bijFoutVraag(foutVragen.last());
        if (foutAntwoorden.empty())
            return TFoutKeuze::overslaan;
        const TFoutKeuze antwoord = foutAntwoorden.front();
        foutAntwoorden.pop_front();
        return antwoord;
    }

    void toonOverzicht(const QString &kop, const QList<TOverzichtRegel> &regels) override
    {
        overzichten.append({ kop, regels });
    }

    void verwerkBerichten() override
    {
        ++berichtenRondes;
        if (bijBerichten)
            bijBerichten(berichtenRondes);
    }
};
