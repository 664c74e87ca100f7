/*
 * Splits and rebuilds paths held as UTF-16 and converts them to and from bytes. The splitting
 * functions share one backward scan for the last delimiter, so the directory part and the name
 * part joined give the path again. vanPad turns bytes into this form and padBytes turns them back;
 * both must map undecodable bytes the same way, or such names no longer reach their files.
 */
#include "uPaden.h"

#include "uTekst.h"

#include <system_error>

namespace lumaro {

bool isPadScheiding(char16_t c)
{
#ifdef _WIN32
    return c == u'\\' || c == u'/' || c == u':';
#else
    return c == u'/';
#endif
}

namespace {

// The index just past the last delimiter: 3 for "/a/b.srt", 0 without a delimiter, and the full
// length when the path ends in one, which leaves the name empty.
size_t naLaatsteScheiding(std::u16string_view pad)
{
    for (size_t i = pad.size(); i > 0; --i)
        if (isPadScheiding(pad[i - 1]))
            return i;
    return 0;
}

} // namespace

std::u16string mapDeel(std::u16string_view pad)
{
    return std::u16string(pad.substr(0, naLaatsteScheiding(pad)));
}

std::u16string naamDeel(std::u16string_view pad)
{
    return std::u16string(pad.substr(naLaatsteScheiding(pad)));
}

std::u16string naamZonderExtensie(std::u16string_view pad)
{
    std::u16string naam = naamDeel(pad);
    // A name whose only dot comes first, such as ".srt", becomes empty.
    const size_t punt = naam.rfind(u'.');
    if (punt != std::u16string::npos)
        naam.resize(punt);
    return naam;
}

std::u16string veranderExtensie(std::u16string_view pad, std::u16string_view extensie)
{
    const size_t begin = naLaatsteScheiding(pad);
    const size_t punt = pad.rfind(u'.');
    std::u16string uit(pad);
    // A dot before `begin` belongs to a directory: in "v1.2/notes" the dot is at 2 and the name
    // begins at 5, so nothing is cut and the extension is appended.
    if (punt != std::u16string_view::npos && punt >= begin)
        uit.resize(punt);
    uit.append(extensie);
    return uit;
}

std::u16string metScheiding(std::u16string_view pad)
{
    std::u16string uit(pad);
    if (uit.empty() || !isPadScheiding(uit.back()))
        uit.push_back(padScheiding);
    return uit;
}

std::string padBytes(std::u16string_view pad)
{
    std::string uit;
    uit.reserve(pad.size());
    for (size_t i = 0; i < pad.size(); ++i) {
        const char32_t c = pad[i];
        if (c < 0x80) {
            uit.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            uit.push_back(static_cast<char>(0xC0 | (c >> 6)));
            uit.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < pad.size() && pad[i + 1] >= 0xDC00
            && pad[i + 1] < 0xE000) {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The increment consumes
            // the low half, which the next round would otherwise take for a lone surrogate.
            const char32_t cp = 0x10000 + ((c - 0xD800) << 10) + (pad[++i] - 0xDC00);
            uit.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            uit.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            uit.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            uit.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (c >= 0xDC80 && c < 0xDD00) {
            // A byte of the name that was no UTF-8.
            uit.push_back(static_cast<char>(c - 0xDC00));
        } else if (c >= 0xD800 && c < 0xE000) {
            // Any other lone surrogate has no bytes of its own; it never comes from vanPad.
            uit.append("\xEF\xBF\xBD");
        } else {
            uit.push_back(static_cast<char>(0xE0 | (c >> 12)));
            uit.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            uit.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return uit;
}

std::filesystem::path naarPad(std::u16string_view pad)
{
#ifdef _WIN32
    // The system's own names are UTF-16: a narrow string would go through the ANSI code page.
    return std::filesystem::path(std::wstring(pad.begin(), pad.end()));
#else
    return std::filesystem::path(padBytes(pad));
#endif
}

std::u16string vanPad(std::string_view bytes)
{
    // The byte count is enough room: sequences of one to three bytes give one unit, four bytes
    // give two, and an undecodable byte gives one.
    std::u16string uit(bytes.size(), u'\0');
    char16_t *doel = uit.data();
    perUtf8Teken(
        bytes, [&](char32_t cp, const unsigned char *, size_t) { doel = schrijfUtf16(doel, cp); },
        [&](unsigned char b) { *doel++ = static_cast<char16_t>(0xDC00 + b); });
    uit.resize(static_cast<size_t>(doel - uit.data()));
    return uit;
}

bool bestandBestaat(std::u16string_view pad)
{
    if (pad.empty())
        return false;
    std::error_code fout;
    // The error code keeps a failed lookup from throwing; it counts as no file.
    const auto status = std::filesystem::status(naarPad(pad), fout);
    // Only a regular file counts: reading a FIFO or a device would block or never end.
    return !fout && std::filesystem::is_regular_file(status);
}

std::string volledigPad(std::u16string_view pad)
{
    std::error_code fout;
    auto absoluut = std::filesystem::absolute(naarPad(pad), fout);
    if (fout)
        return padBytes(pad);
#ifdef _WIN32
    const std::wstring breed = absoluut.lexically_normal().wstring();
    return padBytes(std::u16string(breed.begin(), breed.end()));
#else
    // Normalising works on the text alone, so "link/../b" becomes "b" wherever the link points.
    return absoluut.lexically_normal().string();
#endif
}

} // namespace lumaro
