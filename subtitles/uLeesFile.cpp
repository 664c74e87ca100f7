#include "uLeesFile.h"

#include "uFouten.h"
#include "uPaden.h"
#include "uTekst.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <utf8.h>

namespace lumaro {

EEncodingError::EEncodingError()
    : std::runtime_error(geenMappingMelding)
{
}

TLeesFile::TLeesFile() = default;

TLeesFile::~TLeesFile() = default;

namespace {

struct SluitBestand {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using Bestand = std::unique_ptr<std::FILE, SluitBestand>;

std::string foutMelding(const char *soort, std::u16string_view pad, int fout)
{
    return std::string(soort) + " \"" + volledigPad(pad) + "\". " + std::strerror(fout);
}

std::string leesBytes(std::u16string_view pad)
{
    errno = 0;
    Bestand f(std::fopen(naarPad(pad).c_str(), "rb"));
    if (!f)
        throw EFOpenError(foutMelding("Cannot open file", pad, errno ? errno : EIO));
    std::string bytes;
    if (std::fseek(f.get(), 0, SEEK_END) == 0) {
        const long grootte = std::ftell(f.get());
        if (grootte > 0)
            bytes.reserve(static_cast<size_t>(grootte));
        std::rewind(f.get());
    }
    char blok[1 << 16];
    size_t gelezen;
    while ((gelezen = std::fread(blok, 1, sizeof blok, f.get())) > 0)
        bytes.append(blok, gelezen);
    if (std::ferror(f.get()))
        throw EFOpenError(foutMelding("Cannot open file", pad, errno ? errno : EIO));
    return bytes;
}

// Appends one line, trimmed, converted to UTF-16. Code units up to U+0020 are single bytes
// in UTF-8 and never part of a longer sequence, so trimming the bytes first is the same as
// trimming the decoded line.
void voegRegelToe(const char *begin, const char *eind, TRegels &regels)
{
    while (begin < eind && static_cast<unsigned char>(*begin) <= 0x20)
        ++begin;
    while (eind > begin && static_cast<unsigned char>(eind[-1]) <= 0x20)
        --eind;
    std::u16string &regel = regels.emplace_back();
    bool ascii = true;
    for (const char *p = begin; p < eind; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        regel.assign(begin, eind);
        return;
    }
    if (utf8::find_invalid(begin, eind) != eind)
        throw EEncodingError();
    regel.reserve(static_cast<size_t>(eind - begin));
    utf8::unchecked::utf8to16(begin, eind, std::back_inserter(regel));
}

} // namespace

void decodeerRegels(const char *begin, const char *eind, TRegels &regels)
{
    // CR and LF never occur inside a multi-byte UTF-8 sequence, so the lines can be cut
    // before they are decoded.
    const char *regel = begin;
    const char *p = begin;
    while (p < eind) {
        const char c = *p;
        if (c != '\r' && c != '\n') {
            ++p;
            continue;
        }
        voegRegelToe(regel, p, regels);
        ++p;
        if (c == '\r' && p < eind && *p == '\n')
            ++p;
        regel = p;
    }
    if (regel < eind)
        voegRegelToe(regel, eind, regels);
}

void TLeesFile::leesBestand()
{
    if (bestandBestaat(fileNaam)) {
        deNaam = naamZonderExtensie(fileNaam);
        deRegels.clear();
        const std::string bytes = leesBytes(fileNaam);
        const char *begin = bytes.data();
        const char *eind = begin + bytes.size();
        if (bytes.size() >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0)
            begin += 3;
        try {
            decodeerRegels(begin, eind, deRegels);
        } catch (...) {
            // Nothing of a file that does not decode may reach the list.
            deRegels.clear();
            throw;
        }
    }
    aantalRegels = static_cast<int32_t>(deRegels.size());
}

std::string codeerRegels(const TRegels &regels)
{
    size_t grootte = 3;
    for (const auto &regel : regels)
        grootte += regel.size() + 2;
    std::string uit;
    uit.reserve(grootte);
    uit.append("\xEF\xBB\xBF");
    for (const auto &regel : regels) {
        voegUtf8Toe(uit, regel);
        uit.append("\r\n");
    }
    return uit;
}

void TLeesFile::schrijfBestand() const
{
    const std::string bytes = codeerRegels(deRegels);
    const auto pad = naarPad(fileNaam);
    errno = 0;
    Bestand f(std::fopen(pad.c_str(), "wb"));
    if (!f)
        throw EFCreateError(foutMelding("Cannot create file", fileNaam, errno ? errno : EIO));
    const bool geschreven = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
    int fout = errno ? errno : EIO;
    const bool gesloten = std::fclose(f.release()) == 0;
    if (!gesloten && geschreven)
        fout = errno ? errno : EIO;
    if (!geschreven || !gesloten) {
        // A half-written output would pass for a finished one.
        std::remove(pad.c_str());
        throw EFCreateError(foutMelding("Cannot create file", fileNaam, fout));
    }
}

} // namespace lumaro
