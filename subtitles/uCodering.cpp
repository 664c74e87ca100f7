#include "uCodering.h"

#include "uFouten.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <iconv.h>
#include <uchardet/uchardet.h>

namespace lumaro {

EEncodingError::EEncodingError(const std::string &melding)
    : std::runtime_error(melding)
{ }

namespace {

std::string kleineLetters(std::string_view naam)
{
    std::string uit(naam);
    for (char &c : uit)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return uit;
}

// A name of an encoding and what it is read as: the superset that the WHATWG Encoding
// Standard makes of the label, by that standard's name, and the name iconv knows it by.
// Names not listed are read as themselves.
struct TSuperset {
    const char *label;
    const char *whatwg;
    const char *iconv;
};

constexpr TSuperset supersets[] = {
    { "ascii", "windows-1252", "CP1252" },
    { "us-ascii", "windows-1252", "CP1252" },
    { "iso-8859-1", "windows-1252", "CP1252" },
    { "latin1", "windows-1252", "CP1252" },
    { "windows-1252", "windows-1252", "CP1252" },
    { "cp1252", "windows-1252", "CP1252" },
    { "iso-8859-9", "windows-1254", "CP1254" },
    { "latin5", "windows-1254", "CP1254" },
    { "windows-1254", "windows-1254", "CP1254" },
    { "tis-620", "windows-874", "CP874" },
    { "iso-8859-11", "windows-874", "CP874" },
    { "windows-874", "windows-874", "CP874" },
    { "gb2312", "gb18030", "GB18030" },
    { "gbk", "gb18030", "GB18030" },
    { "gb18030", "gb18030", "GB18030" },
    { "euc-kr", "euc-kr", "CP949" },
    { "uhc", "euc-kr", "CP949" },
    { "cp949", "euc-kr", "CP949" },
    { "shift_jis", "shift_jis", "CP932" },
    { "shift-jis", "shift_jis", "CP932" },
    { "sjis", "shift_jis", "CP932" },
    { "cp932", "shift_jis", "CP932" },
    { "windows-31j", "shift_jis", "CP932" },
    { "big5", "big5", "BIG5-HKSCS" },
    { "big5-hkscs", "big5", "BIG5-HKSCS" },
    { "mac-cyrillic", "x-mac-cyrillic", "MAC-CYRILLIC" },
    { "x-mac-cyrillic", "x-mac-cyrillic", "MAC-CYRILLIC" },
};

struct TGekozen {
    std::string whatwg;
    std::string iconv;
};

TGekozen supersetVan(std::string_view naam)
{
    const std::string klein = kleineLetters(naam);
    for (const TSuperset &s : supersets)
        if (klein == s.label)
            return { s.whatwg, s.iconv };
    return { klein, std::string(naam) };
}

struct SluitIconv {
    void operator()(void *cd) const { ::iconv_close(static_cast<iconv_t>(cd)); }
};
using TIconv = std::unique_ptr<void, SluitIconv>;

TIconv openIconv(const std::string &van)
{
    const iconv_t cd = ::iconv_open("UTF-8", van.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    return TIconv(cd);
}

// The bytes in `van` as UTF-8; false when iconv does not know the name or the bytes are not
// text in it (an invalid or an incomplete sequence at the end).
bool decodeer(std::string_view bytes, const std::string &van, std::string &uit)
{
    const TIconv cd = openIconv(van);
    if (!cd)
        return false;
    uit.clear();
    // Most text grows little; a sequence that grows more makes room as it comes.
    uit.resize(bytes.size() + bytes.size() / 2 + 16);
    char *in = const_cast<char *>(bytes.data());
    size_t inOver = bytes.size();
    size_t vol = 0;
    while (inOver > 0) {
        char *naar = uit.data() + vol;
        size_t naarOver = uit.size() - vol;
        const size_t n = ::iconv(static_cast<iconv_t>(cd.get()), &in, &inOver, &naar, &naarOver);
        vol = static_cast<size_t>(naar - uit.data());
        if (n == static_cast<size_t>(-1)) {
            if (errno != E2BIG)
                return false;
            uit.resize(uit.size() + uit.size() / 2 + 64);
        }
    }
    uit.resize(vol);
    // A mark of the encoding itself (UTF-16 named without LE or BE, say) is no text.
    if (uit.compare(0, 3, "\xEF\xBB\xBF") == 0)
        uit.erase(0, 3);
    return true;
}

struct TMerk {
    const char *naam;
    std::string_view bytes;
};

// The longer marks first: the UTF-32 LE mark begins with the UTF-16 LE one.
constexpr TMerk merken[] = {
    { "utf-32le", std::string_view("\xFF\xFE\0\0", 4) },
    { "utf-32be", std::string_view("\0\0\xFE\xFF", 4) },
    { "utf-16le", std::string_view("\xFF\xFE", 2) },
    { "utf-16be", std::string_view("\xFE\xFF", 2) },
};

const TMerk *unicodeMerk(std::string_view bytes)
{
    for (const TMerk &merk : merken)
        if (bytes.substr(0, merk.bytes.size()) == merk.bytes)
            return &merk;
    return nullptr;
}

struct SluitDetector {
    void operator()(uchardet *d) const { uchardet_delete(d); }
};

std::string detecteer(std::string_view bytes)
{
    const std::unique_ptr<uchardet, SluitDetector> detector(uchardet_new());
    if (!detector)
        throw std::bad_alloc();
    if (uchardet_handle_data(detector.get(), bytes.data(), bytes.size()) != 0)
        return {};
    uchardet_data_end(detector.get());
    const char *naam = uchardet_get_charset(detector.get());
    return naam ? std::string(naam) : std::string();
}

} // namespace

std::string coderingKeuze(std::string_view naam)
{
    const std::string klein = kleineLetters(naam);
    if (klein == "auto")
        return {};
    if (klein == "utf-8" || klein == "utf8")
        return std::string(coderingUtf8);
    return std::string(naam);
}

bool bekendeCodering(std::string_view keuze)
{
    if (keuze.empty() || keuze == coderingUtf8)
        return true;
    return openIconv(supersetVan(keuze).iconv) != nullptr;
}

bool leesAlsUtf8(std::string_view bytes, std::string_view keuze)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return true;
    return unicodeMerk(bytes) == nullptr && (keuze.empty() || keuze == coderingUtf8);
}

std::string decodeerInvoer(std::string_view bytes, std::string_view keuze, std::string &gebruikt)
{
    std::string uit;
    if (const TMerk *merk = unicodeMerk(bytes)) {
        gebruikt = merk->naam;
        if (!decodeer(bytes.substr(merk->bytes.size()), merk->naam, uit))
            throw EEncodingError("the file could not be read as " + gebruikt);
        return uit;
    }
    if (!detecteert(keuze)) {
        const TGekozen gekozen = supersetVan(keuze);
        gebruikt = gekozen.whatwg;
        if (!decodeer(bytes, gekozen.iconv, uit))
            throw EEncodingError("the file could not be read as " + gebruikt);
        return uit;
    }
    const std::string geraden = detecteer(bytes);
    const TGekozen gekozen = supersetVan(geraden);
    // UTF-8 was tried already: a guess of it means that nothing better was found.
    if (geraden.empty() || gekozen.whatwg == coderingUtf8 || !decodeer(bytes, gekozen.iconv, uit)) {
        EEncodingError fout;
        fout.nietHerkend = true;
        throw fout;
    }
    gebruikt = gekozen.whatwg;
    return uit;
}

} // namespace lumaro
