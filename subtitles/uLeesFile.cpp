#include "uLeesFile.h"

#include "uCodering.h"
#include "uFouten.h"
#include "uPaden.h"
#include "uTekst.h"
#include "uTijdelijk.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include <string_view>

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
// well-formed UTF-8. A type of its own rather than a function, so that the cutting loop of
// the line list takes it in: called through a pointer, the call per line costs about 1% of a
// whole conversion.
struct TVolgendeRegel {
    std::string_view operator()(const char *&p, const char *eind) const;
    /// Where the lines that held only blanks are noted, by their index; none when null.
    std::vector<size_t> *witRegels = nullptr;
    mutable size_t nummer = 0;
};

std::string_view TVolgendeRegel::operator()(const char *&p, const char *eind) const
{
    const char *const begin = p;
    const char *regel = p;
    uint64_t hoog = 0;
    // CR and LF never occur inside a multi-byte UTF-8 sequence, so the lines can be cut
    // before they are checked.
    p = regelEinde(p, eind, hoog);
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
    // A line of blanks reads as empty, but does not end a WebVTT cue as an empty line does.
    if (regel == regelEind && regel != begin && witRegels)
        witRegels->push_back(nummer);
    ++nummer;
    if (hogeBytes(hoog) && utf8::find_invalid(regel, regelEind) != regelEind)
        throw EEncodingError();
    return { regel, static_cast<size_t>(regelEind - regel) };
}

// Reads an open file to its end and appends its lines, decoded as `codering` says (see
// uCodering.h); `gelezenAls` gets the encoding when it was not UTF-8.
bool leesAchter(TRegels &regels, std::FILE *f, const std::string &codering, std::string &gelezenAls,
    std::vector<size_t> &witRegels)
{
    size_t grootte = static_cast<size_t>(grootteNu(f));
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
    if (!leesAlsUtf8({ buffer, gelezen }, codering)) {
        const std::string tekst = decodeerInvoer({ buffer, gelezen }, codering, gelezenAls);
        regels.verwerpRuw();
        decodeerRegels(tekst.data(), tekst.data() + tekst.size(), regels, &witRegels);
        return true;
    }
    const bool metBom = gelezen >= 3 && std::memcmp(buffer, bom, 3) == 0;
    try {
        regels.snijRuw(gelezen, metBom ? 3 : 0, TVolgendeRegel { &witRegels });
    } catch (const EEncodingError &) {
        if (!detecteert(codering))
            throw;
        // The lines are cut in place, so the bytes are read again for the detector: a cost
        // only files that are not UTF-8 pay.
        std::string bytes(gelezen, '\0');
#ifdef _WIN32
        // No pread: the stream is read again from its start.
        if (std::fseek(f, 0, SEEK_SET) != 0 || std::fread(bytes.data(), 1, gelezen, f) != gelezen)
            return false;
#else
        size_t n = 0;
        while (n < gelezen) {
            const ssize_t stuk = ::pread(fileno(f), bytes.data() + n, gelezen - n, off_t(n));
            if (stuk < 0 && errno == EINTR)
                continue;
            if (stuk <= 0)
                return false;
            n += size_t(stuk);
        }
#endif
        const std::string tekst = decodeerInvoer(bytes, codering, gelezenAls);
        bytes = std::string();
        witRegels.clear();
        decodeerRegels(tekst.data(), tekst.data() + tekst.size(), regels, &witRegels);
    }
    return true;
}

} // namespace

namespace {

// Appends line after line, each with CR LF, in blocks that are handed on when full.
template <class Uit> void codeer(const TRegels &regels, bool metBom, Uit &&geef)
{
    std::string blok;
    blok.resize(blokGrootte);
    size_t vol = 0;
    if (metBom) {
        std::memcpy(blok.data(), bom, 3);
        vol = 3;
    }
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

void decodeerRegels(
    const char *begin, const char *eind, TRegels &regels, std::vector<size_t> *witRegels)
{
    const size_t lengte = static_cast<size_t>(eind - begin);
    char *doel = regels.openRegel(lengte);
    if (lengte > 0)
        std::memcpy(doel, begin, lengte);
    regels.snijRuw(lengte, 0, TVolgendeRegel { witRegels });
}

TPlek TPlek::van(std::u16string_view pad)
{
    TPlek plek;
    const std::string bytes = padBytes(pad);
#ifdef _WIN32
    // "\\" and "/" both separate names; a drive's root keeps its separator ("C:\\").
    size_t scheiding = bytes.find_last_of("/\\");
    if (scheiding == std::string::npos && bytes.size() >= 2 && bytes[1] == ':') {
        plek.genoemd = bytes.substr(0, 2);
        plek.naam = bytes.substr(2);
        return plek;
    }
    if (scheiding == 2 && bytes[1] == ':') {
        plek.genoemd = bytes.substr(0, 3);
        plek.naam = bytes.substr(3);
        return plek;
    }
#else
    const size_t scheiding = bytes.rfind('/');
#endif
    plek.genoemd = scheiding == std::string::npos ? "."
        : scheiding == 0                          ? "/"
                                                  : bytes.substr(0, scheiding);
    plek.naam = scheiding == std::string::npos ? bytes : bytes.substr(scheiding + 1);
    return plek;
}

const TMap &TPlek::open(bool alsUitvoer, bool maak, std::u16string_view bestand) const
{
    if (zelfdeMapAls)
        return zelfdeMapAls->open(alsUitvoer, maak, bestand);
    if (map.isOpen())
        return map;
    TPadFout fout;
    TMap genoemdeMap = openGenoemd(genoemd, maak, false, fout);
    if (genoemdeMap.isOpen())
        map = onder.empty() ? std::move(genoemdeMap)
                            : openOnder(genoemdeMap, genoemd, onder, maak, false, fout);
    if (map.isOpen())
        return map;
    using S = TPadFout::TSoort;
    switch (fout.soort) {
    case S::vreemdeLink:
        throw EPadFout(vreemdeLinkMelding);
    case S::link:
        throw EPadFout(std::string(alsUitvoer ? "the output folder \"" : "the folder \"")
            + fout.waar + "\" is a symbolic link");
    case S::maken:
        throw EFCreateError(foutMelding("Cannot create folder", vanPad(fout.waar), fout.fout));
    default:
        break;
    }
    const int reden = fout.fout ? fout.fout : EIO;
    if (alsUitvoer)
        throw EFCreateError(foutMelding("Cannot create file", bestand, reden));
    if (reden == ENOENT || reden == ENOTDIR)
        throw EPadFout("not found", true);
    throw EFOpenError(foutMelding("Cannot open file", bestand, reden));
}

void TLeesFile::leesBestand()
{
    TPlek eigen;
    const TPlek *waar = plek;
    if (!waar) {
        if (!bestandBestaat(fileNaam)) {
            aantalRegels = static_cast<int32_t>(deRegels.size());
            return;
        }
        eigen = TPlek::van(fileNaam);
        waar = &eigen;
    }
    deNaam = naamZonderExtensie(fileNaam);
    deRegels.clear();
    gelezenAls.clear();
    witRegels.clear();
    const TMap &map = waar->open(false, false, fileNaam);
    int reden = 0;
    TInvoerBestand invoer = openInvoer(map, waar->naam, reden);
    if (!invoer.stroom)
        throw EFOpenError(foutMelding("Cannot open file", fileNaam, reden ? reden : EIO));
    Bestand f(invoer.stroom);
    try {
        if (!leesAchter(deRegels, f.get(), codering, gelezenAls, witRegels))
            throw EFOpenError(foutMelding("Cannot open file", fileNaam, errno ? errno : EIO));
        // Cut or grown while it was read: what was read is neither the old file nor the new.
        const long gelezen = std::ftell(f.get());
        if (gelezen < 0 || static_cast<uint64_t>(gelezen) != invoer.grootte
            || grootteNu(f.get()) != invoer.grootte)
            throw EPadFout("the file changed while it was read");
    } catch (const ETeGroot &) {
        deRegels.clear();
        throw EFOpenError(foutMelding("Cannot open file", fileNaam, EFBIG));
    } catch (...) {
        // Nothing of a file that cannot be read whole may reach the list.
        deRegels.clear();
        throw;
    }
    deRechten = invoer.rechten;
    deEigenaar = invoer.eigenaar;
    rechtenMasker = invoer.rechtenMasker;
    aantalRegels = static_cast<int32_t>(deRegels.size());
}

std::string codeerRegels(const TRegels &regels, bool metBom)
{
    std::string uit;
    uit.reserve(3 + regels.aantalBytes() + 2 * regels.size());
    codeer(regels, metBom, [&](std::string_view stuk) { uit.append(stuk); });
    return uit;
}

void TLeesFile::schrijfBestand() const
{
    auto mislukt = [this](int fout) {
        return EFCreateError(foutMelding("Cannot create file", fileNaam, fout ? fout : EIO));
    };
    TPlek eigen;
    const TPlek *waar = plek;
    if (!waar) {
        eigen = TPlek::van(fileNaam);
        waar = &eigen;
    }
    const TMap &map = waar->open(true, maakMappen, fileNaam);

    // What stands at the name now decides the new file's permission bits. A pipe or a device
    // there is no file to replace, and a directory cannot be replaced.
    TBestaand oud;
    if (const int fout = bekijk(map, waar->naam, oud); fout != 0)
        throw mislukt(fout);
    const bool vervangt = oud.soort != TSoort::niets;
    if (vervangt && !vervangBestaand)
        throw EFBestaatAl("the output exists");
    if (oud.soort == TSoort::map)
        throw mislukt(EISDIR);
    if (vervangt && oud.soort != TSoort::bestand && oud.soort != TSoort::link)
        throw EFCreateError(
            "Cannot create file \"" + volledigPad(fileNaam) + "\". Not a regular file");
    const bool vervangtBestand = oud.soort == TSoort::bestand;
    // A read-only output is refused as the write into it would have been.
    if (vervangtBestand)
        if (const int fout = magSchrijven(map, waar->naam); fout != 0)
            throw mislukt(fout);

    TTijdelijkBestand tijdelijk(map, waar->naam);
    if (const int fout = tijdelijk.maak(); fout != 0)
        throw mislukt(fout);
    int fout = 0;
    // Written block by block, so that a large output is never held whole as bytes.
    codeer(deRegels, metBom, [&](std::string_view stuk) {
        if (fout == 0)
            fout = tijdelijk.schrijf(stuk);
    });
    if (fout != 0)
        throw mislukt(fout);
    TAfronding afronding;
    afronding.synchroon = synchroon;
    afronding.vervang = vervangBestaand;
    // No output lets more people read it than could read its input; an old output's owner
    // stays only when it owns the input too, so that nobody is handed what they could not
    // read before.
    const uint32_t rechten = vervangtBestand ? oud.rechten
        : deRechten != 0                     ? deRechten
                                             : nieuweRechten();
    afronding.rechten = rechten & 0777 & rechtenMasker;
    if (vervangtBestand && deEigenaar && *deEigenaar == oud.eigenaar)
        afronding.eigenaar = std::pair { oud.eigenaar, oud.groep };
    fout = tijdelijk.rondAf(afronding);
    if (fout == EEXIST && !vervangBestaand)
        throw EFBestaatAl("the output exists");
    if (fout != 0)
        throw mislukt(fout);
}

} // namespace lumaro
