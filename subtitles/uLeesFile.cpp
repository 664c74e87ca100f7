#include "uLeesFile.h"

#include "uFouten.h"
#include "uPaden.h"
#include "uTekst.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include <sys/stat.h>

#include <utf8.h>

namespace lumaro {

EEncodingError::EEncodingError()
    : std::runtime_error(geenMappingMelding)
{ }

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

constexpr size_t blokGrootte = size_t(1) << 16;

constexpr char bom[] = "\xEF\xBB\xBF";

} // namespace

namespace {

// Takes the next line from raw file bytes: up to CR, LF or CR LF, trimmed, checked to be
// well-formed UTF-8.
std::string_view volgendeRegel(const char *&p, const char *eind)
{
    const char *regel = p;
    uint64_t hoog = 0;
    // CR and LF never occur inside a multi-byte UTF-8 sequence, so the lines can be cut
    // before they are checked. Eight bytes at a time while none of them ends the line.
    while (eind - p >= 8) {
        uint64_t acht;
        std::memcpy(&acht, p, 8);
        const uint64_t einde = gelijkeBytes(acht, '\n') | gelijkeBytes(acht, '\r');
        if (einde == 0) {
            hoog |= acht;
            p += 8;
            continue;
        }
        const int voor = bytesVoor(einde);
        if (voor > 0)
            hoog |= acht & (~uint64_t(0) >> (64 - 8 * voor));
        p += voor;
        break;
    }
    while (p < eind && *p != '\n' && *p != '\r')
        hoog |= static_cast<unsigned char>(*p++);
    const char *regelEind = p;
    if (p < eind) {
        if (*p == '\r' && p + 1 < eind && p[1] == '\n')
            ++p;
        ++p;
    }
    // Bytes up to U+0020 are single characters in UTF-8 and never part of a longer
    // sequence, so trimming the bytes is trimming the text.
    while (regel < regelEind && isWit(*regel))
        ++regel;
    while (regelEind > regel && isWit(regelEind[-1]))
        --regelEind;
    if (hogeBytes(hoog) && utf8::find_invalid(regel, regelEind) != regelEind)
        throw EEncodingError();
    return { regel, static_cast<size_t>(regelEind - regel) };
}

// Reads an open file to its end and appends its lines.
bool leesAchter(TRegels &regels, std::FILE *f)
{
    size_t grootte = 0;
    struct stat status { };
    if (fstat(fileno(f), &status) == 0 && status.st_size > 0)
        grootte = static_cast<size_t>(status.st_size);
    size_t gelezen = 0;
    char *buffer = nullptr;
    for (;;) {
        // One byte more than the file's size shows the end without a second round.
        const size_t vrij = std::max(grootte + 1, blokGrootte);
        buffer = regels.openRuw(gelezen + vrij);
        const size_t n = std::fread(buffer + gelezen, 1, vrij, f);
        gelezen += n;
        if (n < vrij)
            break;
        grootte = gelezen / 2;
    }
    if (std::ferror(f)) {
        regels.verwerpRuw();
        return false;
    }
    const bool metBom = gelezen >= 3 && std::memcmp(buffer, bom, 3) == 0;
    regels.snijRuw(gelezen, metBom ? 3 : 0, volgendeRegel);
    return true;
}

} // namespace

namespace {

// Appends line after line, each with CR LF, in blocks that are handed on when full.
template <class Uit>
void codeer(const TRegels &regels, Uit &&geef)
{
    std::string blok;
    blok.resize(blokGrootte);
    size_t vol = 0;
    std::memcpy(blok.data(), bom, 3);
    vol = 3;
    for (size_t i = 0; i < regels.size(); ++i) {
        const std::string_view regel = regels.utf8(i);
        if (vol + regel.size() + 2 > blok.size()) {
            geef(std::string_view(blok.data(), vol));
            vol = 0;
            if (regel.size() + 2 > blok.size()) {
                geef(regel);
                geef(std::string_view("\r\n", 2));
                continue;
            }
        }
        std::memcpy(blok.data() + vol, regel.data(), regel.size());
        vol += regel.size();
        blok[vol++] = '\r';
        blok[vol++] = '\n';
    }
    geef(std::string_view(blok.data(), vol));
}

} // namespace

void decodeerRegels(const char *begin, const char *eind, TRegels &regels)
{
    const size_t lengte = static_cast<size_t>(eind - begin);
    char *doel = regels.openRegel(lengte);
    if (lengte > 0)
        std::memcpy(doel, begin, lengte);
    regels.snijRuw(lengte, 0, volgendeRegel);
}

void TLeesFile::leesBestand()
{
    if (bestandBestaat(fileNaam)) {
        deNaam = naamZonderExtensie(fileNaam);
        deRegels.clear();
        errno = 0;
        Bestand f(std::fopen(naarPad(fileNaam).c_str(), "rb"));
        if (!f)
            throw EFOpenError(foutMelding("Cannot open file", fileNaam, errno ? errno : EIO));
        try {
            if (!leesAchter(deRegels, f.get()))
                throw EFOpenError(foutMelding("Cannot open file", fileNaam, errno ? errno : EIO));
        } catch (...) {
            // Nothing of a file that cannot be read whole may reach the list.
            deRegels.clear();
            throw;
        }
    }
    aantalRegels = static_cast<int32_t>(deRegels.size());
}

std::string codeerRegels(const TRegels &regels)
{
    std::string uit;
    uit.reserve(3 + regels.aantalBytes() + 2 * regels.size());
    codeer(regels, [&](std::string_view stuk) { uit.append(stuk); });
    return uit;
}

void TLeesFile::schrijfBestand() const
{
    const auto pad = naarPad(fileNaam);
    // Opening a pipe for writing waits for a reader that may never come, and a device is no
    // file to replace. A directory is left to the open, which names it as such.
    std::error_code statusFout;
    const auto status = std::filesystem::status(pad, statusFout);
    if (!statusFout && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)
        && !std::filesystem::is_directory(status))
        throw EFCreateError("Cannot create file \"" + volledigPad(fileNaam) + "\". Not a regular file");
    errno = 0;
    Bestand f(std::fopen(pad.c_str(), "wb"));
    if (!f)
        throw EFCreateError(foutMelding("Cannot create file", fileNaam, errno ? errno : EIO));
    // Written block by block, so that a large output is never held whole as bytes.
    bool geschreven = true;
    try {
        codeer(deRegels, [&](std::string_view stuk) {
            geschreven = geschreven && std::fwrite(stuk.data(), 1, stuk.size(), f.get()) == stuk.size();
        });
    } catch (...) {
        f.reset();
        std::remove(pad.c_str());
        throw;
    }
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
