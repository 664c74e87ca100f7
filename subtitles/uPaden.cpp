#include "uPaden.h"

#include "uTekst.h"

#include <system_error>

namespace lumaro {

bool isPadScheiding(char16_t c)
{
#ifdef _WIN32
    return c == u'\\' || c == u':';
#else
    return c == u'/';
#endif
}

namespace {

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
    if (punt != std::u16string_view::npos && punt >= begin)
        uit.resize(punt);
    uit.append(extensie);
    return uit;
}

std::u16string metScheiding(std::u16string_view pad)
{
    std::u16string uit(pad);
    if (uit.empty() || uit.back() != padScheiding)
        uit.push_back(padScheiding);
    return uit;
}

std::filesystem::path naarPad(std::u16string_view pad)
{
    return std::filesystem::path(naarUtf8(pad));
}

bool bestandBestaat(std::u16string_view pad)
{
    if (pad.empty())
        return false;
    std::error_code fout;
    const auto status = std::filesystem::status(naarPad(pad), fout);
    // Only a regular file counts: reading a FIFO or a device would block or never end.
    return !fout && std::filesystem::is_regular_file(status);
}

std::string volledigPad(std::u16string_view pad)
{
    std::error_code fout;
    auto absoluut = std::filesystem::absolute(naarPad(pad), fout);
    if (fout)
        return naarUtf8(pad);
    return absoluut.lexically_normal().string();
}

} // namespace lumaro
