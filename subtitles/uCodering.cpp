#include "uCodering.h"

#include "uFouten.h"

#include <cerrno>
#include <cstring>
#include <memory>

#ifdef _WIN32
#include <climits>
#include <iterator>

#include <utf8.h>
#include <windows.h>
#else
#include <iconv.h>
#include <uchardet/uchardet.h>
#endif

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

#ifdef _WIN32
// Windows has no iconv: the system's code pages read the encodings, by their WHATWG names.
struct TCodePagina {
    const char *whatwg;
    UINT codePagina;
};

constexpr TCodePagina codePaginas[] = {
    { "windows-874", 874 },
    { "windows-1250", 1250 },
    { "windows-1251", 1251 },
    { "windows-1252", 1252 },
    { "windows-1253", 1253 },
    { "windows-1254", 1254 },
    { "windows-1255", 1255 },
    { "windows-1256", 1256 },
    { "windows-1257", 1257 },
    { "windows-1258", 1258 },
    { "gb18030", 54936 },
    { "euc-kr", 949 },
    { "shift_jis", 932 },
    { "big5", 950 },
    { "x-mac-cyrillic", 10007 },
    { "macintosh", 10000 },
    { "ibm866", 866 },
    { "koi8-r", 20866 },
    { "koi8-u", 21866 },
    { "euc-jp", 20932 },
    { "iso-8859-2", 28592 },
    { "iso-8859-3", 28593 },
    { "iso-8859-4", 28594 },
    { "iso-8859-5", 28595 },
    { "iso-8859-6", 28596 },
    { "iso-8859-7", 28597 },
    { "iso-8859-8", 28598 },
    { "iso-8859-13", 28603 },
    { "iso-8859-15", 28605 },
};

// The code page of a name; "cpNNN", "windows-NNN" and "ibmNNN" name theirs by number. 0 when
// the system has none by that name.
UINT codePaginaVan(const std::string &naam)
{
    const std::string whatwg = supersetVan(naam).whatwg;
    for (const TCodePagina &c : codePaginas)
        if (whatwg == c.whatwg)
            return ::IsValidCodePage(c.codePagina) ? c.codePagina : 0;
    for (const std::string_view begin : { "cp", "windows-", "ibm" }) {
        if (whatwg.rfind(begin, 0) != 0 || whatwg.size() == begin.size()
            || whatwg.size() > begin.size() + 5)
            continue;
        UINT nummer = 0;
        for (const char c : whatwg.substr(begin.size())) {
            if (c < '0' || c > '9')
                return 0;
            nummer = nummer * 10 + UINT(c - '0');
        }
        // UTF-7 and UTF-8 are no code pages of text read here.
        return nummer != CP_UTF7 && nummer != CP_UTF8 && ::IsValidCodePage(nummer) ? nummer : 0;
    }
    return 0;
}

// UTF-16 or UTF-32 by its WHATWG name; named without LE or BE it is big-endian, as iconv
// reads it. `breedte` 0 for other names.
void unicodeVorm(const std::string &naam, int &breedte, bool &groot)
{
    const std::string klein = kleineLetters(naam);
    breedte = klein.rfind("utf-16", 0) == 0 ? 2 : klein.rfind("utf-32", 0) == 0 ? 4 : 0;
    const std::string rest = breedte ? klein.substr(6) : std::string();
    if (rest != "" && rest != "le" && rest != "be")
        breedte = 0;
    groot = rest != "le";
}

bool decodeerUnicode(std::string_view bytes, int breedte, bool groot, std::string &uit)
{
    if (bytes.size() % size_t(breedte) != 0)
        return false;
    try {
        std::u16string eenheden;
        for (size_t i = 0; i < bytes.size(); i += size_t(breedte)) {
            char32_t waarde = 0;
            for (int b = 0; b < breedte; ++b) {
                const auto byte
                    = static_cast<unsigned char>(bytes[i + size_t(groot ? b : breedte - 1 - b)]);
                waarde = (waarde << 8) | byte;
            }
            if (breedte == 2)
                eenheden.push_back(static_cast<char16_t>(waarde));
            else
                utf8::append(static_cast<uint32_t>(waarde), std::back_inserter(uit));
        }
        if (breedte == 2)
            utf8::utf16to8(eenheden.begin(), eenheden.end(), std::back_inserter(uit));
    } catch (const utf8::exception &) {
        return false;
    }
    return true;
}

bool kent(const std::string &van)
{
    int breedte = 0;
    bool groot = false;
    unicodeVorm(van, breedte, groot);
    return breedte != 0 || codePaginaVan(van) != 0;
}

bool decodeer(std::string_view bytes, const std::string &van, std::string &uit)
{
    uit.clear();
    int breedte = 0;
    bool groot = false;
    unicodeVorm(van, breedte, groot);
    if (breedte != 0) {
        if (!decodeerUnicode(bytes, breedte, groot, uit))
            return false;
    } else {
        const UINT codePagina = codePaginaVan(van);
        if (codePagina == 0 || bytes.size() > size_t(INT_MAX))
            return false;
        if (bytes.empty())
            return true;
        // The stateful encodings (ISO-2022) take no check of invalid sequences.
        const DWORD vlaggen = codePagina >= 50000 && codePagina < 60000 && codePagina != 54936
            ? 0
            : MB_ERR_INVALID_CHARS;
        const int n = ::MultiByteToWideChar(
            codePagina, vlaggen, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        if (n <= 0)
            return false;
        std::wstring tekst(size_t(n), L'\0');
        ::MultiByteToWideChar(
            codePagina, vlaggen, bytes.data(), static_cast<int>(bytes.size()), tekst.data(), n);
        try {
            utf8::utf16to8(tekst.begin(), tekst.end(), std::back_inserter(uit));
        } catch (const utf8::exception &) {
            return false;
        }
    }
    // A mark of the encoding itself (UTF-16 named without LE or BE, say) is no text.
    if (uit.compare(0, 3, "\xEF\xBB\xBF") == 0)
        uit.erase(0, 3);
    return true;
}
#else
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

bool kent(const std::string &van)
{
    return openIconv(van) != nullptr;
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

#endif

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

#ifdef _WIN32
// No detector in this build (Debian has no MinGW build of one): a file that is not UTF-8
// needs its encoding named, which the programs' hint on nietHerkend says; the message itself
// is the one of any file whose encoding could not be told.
[[noreturn]] std::string detecteer(std::string_view)
{
    EEncodingError fout;
    fout.nietHerkend = true;
    throw fout;
}
#else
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
#endif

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
    return kent(supersetVan(keuze).iconv);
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
