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
#include <utility>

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

    /// Answers to the question which way to convert; std::nullopt is a cancel.
    std::deque<std::optional<TRichtingKeuze>> richtingen;
    QStringList richtingVragen;
    /// The About boxes shown, title and text.
    QList<std::pair<QString, QString>> overVensters;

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

    std::optional<QStringList> kiesBestanden(
        int filterIndex, const QString &titel, const QString &startMap) override
    {
        bestandVragen.append({ filterIndex, titel, startMap });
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

    std::optional<TRichtingKeuze> vraagRichting(const QString &tekst) override
    {
        richtingVragen.append(tekst);
        if (richtingen.empty())
            throw std::logic_error("unexpected question about the direction");
        const auto antwoord = richtingen.front();
        richtingen.pop_front();
        return antwoord;
    }

    void toonOver(const QString &titel, const QString &tekst) override
    {
        overVensters.append({ titel, tekst });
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

    void openMap(const QString &map) override { geopendeMappen.append(map); }
    QStringList geopendeMappen;

    void verwerkBerichten() override
    {
        ++berichtenRondes;
        if (bijBerichten)
            bijBerichten(berichtenRondes);
    }
};
