#include "uLeesSubtitles.h"

#include "uTekst.h"

#include <algorithm>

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
    const size_t n = regels.size();

    // Whether a line is marked depends only on the lines as read: the empty line after it is
    // consumed by the marking and never examined itself.
    auto markeert = [&](size_t i) {
        return i + 1 < n && regels[i + 1].empty()
            && std::u16string_view(regels[i]).find(u"--> ") != std::u16string_view::npos;
    };
    size_t markeringen = 0;
    for (size_t i = 0; i + 1 < n; ++i)
        if (markeert(i)) {
            ++markeringen;
            ++i;
        }

    // The list is rewritten in place, front to back. Each marking writes three lines for two
    // read, so the lines first move up by the number of markings; the writing then never
    // overtakes the reading.
    if (markeringen > 0) {
        regels.resize(n + markeringen);
        std::move_backward(regels.begin(), regels.begin() + std::ptrdiff_t(n), regels.end());
    }
    size_t w = 0;
    // Blank lines collapse by what they held before the spacing fixes, so a line that
    // only becomes empty through them stays where it is.
    bool vorigeWasLeeg = false;
    for (size_t i = 0; i < n; ++i) {
        const size_t r = i + markeringen;
        std::u16string &regel = regels[r];
        const bool markeer = r + 1 < regels.size() && regels[r + 1].empty()
            && std::u16string_view(regel).find(u"--> ") != std::u16string_view::npos;
        const bool leeg = regel.empty();
        if (!(leeg && vorigeWasLeeg)) {
            vorigeWasLeeg = leeg;
            verbeterSpatiering(regel);
            if (w != r)
                regels[w] = std::move(regel);
            ++w;
        }
        if (markeer) {
            regels[w++] = legeCueTekst;
            regels[w++].clear();
            vorigeWasLeeg = true;
            ++i; // the empty line that "[empty cue]" took the place of
        }
    }
    regels.resize(w);
}

} // namespace lumaro
