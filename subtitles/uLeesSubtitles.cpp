#include "uLeesSubtitles.h"

#include "uTekst.h"

namespace lumaro {

void TLeesSubtitles::leesBestand()
{
    TLeesFile::leesBestand();
    normaliseerRegels(deRegels);
    aantalRegels = static_cast<int32_t>(deRegels.size());
}

void TLeesSubtitles::schrijfBestand() const
{
    TLeesFile::schrijfBestand();
}

namespace {

// Every pattern of the spacing fixes starts with "<" or with a space followed by one of
// ",.?! ", and each fix only creates such pairs from existing ones: a line without any
// of them comes out of all seven replacements unchanged.
bool heeftSpatieringWerk(std::u16string_view regel)
{
    for (size_t i = 0; i < regel.size(); ++i) {
        const char16_t c = regel[i];
        if (c == u'<')
            return true;
        if (c == u' ' && i + 1 < regel.size()) {
            const char16_t n = regel[i + 1];
            if (n == u',' || n == u'.' || n == u'?' || n == u'!' || n == u' ')
                return true;
        }
    }
    return false;
}

} // namespace

void verbeterSpatiering(std::u16string &regel)
{
    if (heeftSpatieringWerk(regel)) {
        replaceAllIn(regel, u"<br>", u" ");
        replaceAllIn(regel, u" ,", u", ");
        replaceAllIn(regel, u" .", u". ");
        replaceAllIn(regel, u" ?", u"? ");
        replaceAllIn(regel, u" !", u"! ");
        // Exactly two halving passes: a run of n spaces ends as ceil(ceil(n/2)/2) spaces.
        replaceAllIn(regel, u"  ", u" ");
        replaceAllIn(regel, u"  ", u" ");
    }
    if (!regel.empty() && (isWit(regel.front()) || isWit(regel.back())))
        regel = trim(regel);
}

void normaliseerRegels(TRegels &regels)
{
    if (regels.empty())
        return;
    // The appended empty line gives a timing line at the very end a next line to mark.
    regels.emplace_back();

    TRegels uit;
    uit.reserve(regels.size() + regels.size() / 8 + 2);
    // Blank lines collapse by what they held before the spacing fixes, so a line that
    // only becomes empty through them stays where it is.
    bool vorigeWasLeeg = false;
    auto voegToe = [&](std::u16string &&regel) {
        const bool leeg = regel.empty();
        if (leeg && vorigeWasLeeg)
            return;
        vorigeWasLeeg = leeg;
        verbeterSpatiering(regel);
        uit.push_back(std::move(regel));
    };

    const size_t n = regels.size();
    for (size_t i = 0; i < n; ++i) {
        const bool markeer = i + 1 < n && regels[i + 1].empty()
                             && std::u16string_view(regels[i]).find(u"--> ") != std::u16string_view::npos;
        voegToe(std::move(regels[i]));
        if (markeer) {
            voegToe(std::u16string(legeCueTekst));
            voegToe(std::u16string());
            ++i; // the empty line that "[empty cue]" took the place of
        }
    }
    regels.swap(uit);
}

} // namespace lumaro
