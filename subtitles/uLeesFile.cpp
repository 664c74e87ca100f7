#include "uLeesFile.h"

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

#include <random>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // A line of blanks reads as empty, but does not end a WebVTT cue as an empty line does.
    if (regel == regelEind && regel != begin && witRegels)
        witRegels->push_back(nummer);
    ++nummer;
    if (hogeBytes(hoog) && utf8::find_invalid(regel, regelEind) != regelEind)
        throw EEncodingError();
    return { regel, static_cast<size_t>(regelEind - regel) };
}

// Reads an open file to its end and appends its lines.
bool leesAchter(TRegels &regels, std::FILE *f, std::vector<size_t> &witRegels)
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
    regels.snijRuw(gelezen, metBom ? 3 : 0, TVolgendeRegel { &witRegels });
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

void decodeerRegels(const char *begin, const char *eind, TRegels &regels)
{
    const size_t lengte = static_cast<size_t>(eind - begin);
    char *doel = regels.openRegel(lengte);
    if (lengte > 0)
        std::memcpy(doel, begin, lengte);
    regels.snijRuw(lengte, 0, TVolgendeRegel());
}

void TLeesFile::leesBestand()
{
    if (bestandBestaat(fileNaam)) {
        deNaam = naamZonderExtensie(fileNaam);
        deRegels.clear();
        witRegels.clear();
        // Without blocking, and checked on the open file itself: a pipe put at the name after
        // the test above would otherwise wait for a writer for ever.
        const int fd
            = ::open(padBytes(fileNaam).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            throw EFOpenError(foutMelding("Cannot open file", fileNaam, errno ? errno : EIO));
        struct stat info { };
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            const int fout = errno;
            ::close(fd);
            if (!S_ISREG(info.st_mode))
                throw EFOpenError(
                    "Cannot open file \"" + volledigPad(fileNaam) + "\". Not a regular file");
            throw EFOpenError(foutMelding("Cannot open file", fileNaam, fout ? fout : EIO));
        }
        Bestand f(::fdopen(fd, "rb"));
        if (!f) {
            const int fout = errno;
            ::close(fd);
            throw EFOpenError(foutMelding("Cannot open file", fileNaam, fout ? fout : EIO));
        }
        try {
            if (!leesAchter(deRegels, f.get(), witRegels))
                throw EFOpenError(foutMelding("Cannot open file", fileNaam, errno ? errno : EIO));
        } catch (const ETeGroot &) {
            deRegels.clear();
            throw EFOpenError(foutMelding("Cannot open file", fileNaam, EFBIG));
        } catch (...) {
            // Nothing of a file that cannot be read whole may reach the list.
            deRegels.clear();
            throw;
        }
        deRechten = static_cast<uint32_t>(info.st_mode & 0777);
    }
    aantalRegels = static_cast<int32_t>(deRegels.size());
}

std::string codeerRegels(const TRegels &regels, bool metBom)
{
    std::string uit;
    uit.reserve(3 + regels.aantalBytes() + 2 * regels.size());
    codeer(regels, metBom, [&](std::string_view stuk) { uit.append(stuk); });
    return uit;
}

namespace {

// A random part for the names of temporary files, different in every thread and process.
std::string willekeurigDeel()
{
    thread_local std::minstd_rand kans(std::random_device {}());
    static constexpr char tekens[]
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string deel(8, ' ');
    for (char &c : deel)
        c = tekens[kans() % (sizeof tekens - 1)];
    return deel;
}

// The temporary file's name beside the output: hidden, saying whose it is, and ending in
// neither .srt nor .vtt. A long output name is cut so that the whole fits in NAME_MAX.
std::string tijdelijkeNaam(const std::string &doel)
{
    const size_t scheiding = doel.rfind('/');
    const size_t begin = scheiding == std::string::npos ? 0 : scheiding + 1;
    std::string naam = doel.substr(begin);
    const size_t extra = 1 + 1 + 8 + std::strlen(tijdelijkAchtervoegsel);
    constexpr size_t maxNaam = 255;
    if (naam.size() + extra > maxNaam) {
        size_t lengte = maxNaam - extra;
        // Not inside a UTF-8 sequence, so that a left-over shows a readable name.
        while (lengte > 0 && (static_cast<unsigned char>(naam[lengte]) & 0xC0) == 0x80)
            --lengte;
        naam.resize(lengte);
    }
    return doel.substr(0, begin) + "." + naam + "." + willekeurigDeel() + tijdelijkAchtervoegsel;
}

// Creates the folders of the directory part of `pad` that do not exist yet, outermost
// first. One that exists as something else makes the next step fail with its reason.
void maakMappenVoor(const std::string &pad)
{
    const size_t eind = pad.rfind('/');
    if (eind == std::string::npos || eind == 0)
        return;
    const std::string map = pad.substr(0, eind);
    struct stat info { };
    if (::stat(map.c_str(), &info) == 0)
        return;
    for (size_t p = 1; p <= map.size(); ++p) {
        if (p < map.size() && map[p] != '/')
            continue;
        const std::string deel = map.substr(0, p);
        if (::mkdir(deel.c_str(), 0777) != 0 && errno != EEXIST)
            throw EFCreateError(foutMelding("Cannot create folder", vanPad(deel), errno));
    }
}

// Gives the complete temporary file the output's name only when nothing stands there,
// without a moment in which another program's new file there could be replaced. Returns 0,
// EEXIST when something stands there, or the error.
int hernoemZonderVervangen(const std::string &tijdelijk, const std::string &doel)
{
    if (::renameat2(AT_FDCWD, tijdelijk.c_str(), AT_FDCWD, doel.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that kind of rename: a second name for the file, made only
    // when the name is free, and then the temporary name goes.
    if (::link(tijdelijk.c_str(), doel.c_str()) == 0) {
        ::unlink(tijdelijk.c_str());
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    // Nor links (FAT, say): the name is looked at just before the rename.
    struct stat info { };
    if (::lstat(doel.c_str(), &info) == 0)
        return EEXIST;
    return ::rename(tijdelijk.c_str(), doel.c_str()) == 0 ? 0 : errno;
}

bool schrijfAlles(int fd, std::string_view stuk)
{
    while (!stuk.empty()) {
        const ssize_t n = ::write(fd, stuk.data(), stuk.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        stuk.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

void TLeesFile::schrijfBestand() const
{
    const std::string doel = padBytes(fileNaam);
    auto mislukt = [this](int fout) {
        return EFCreateError(foutMelding("Cannot create file", fileNaam, fout ? fout : EIO));
    };
    if (maakMappen)
        maakMappenVoor(doel);

    // What stands at the name now decides the new file's permission bits. A pipe or a device
    // there is no file to replace, and a directory cannot be replaced.
    struct stat oud { };
    const bool vervangt = ::lstat(doel.c_str(), &oud) == 0;
    if (!vervangt && errno != ENOENT)
        throw mislukt(errno);
    if (vervangt && !vervangBestaand)
        throw EFBestaatAl("the output exists");
    if (vervangt && S_ISDIR(oud.st_mode))
        throw mislukt(EISDIR);
    if (vervangt && !S_ISREG(oud.st_mode) && !S_ISLNK(oud.st_mode))
        throw EFCreateError(
            "Cannot create file \"" + volledigPad(fileNaam) + "\". Not a regular file");
    const bool vervangtBestand = vervangt && S_ISREG(oud.st_mode);
    // A read-only output is refused as the write into it would have been.
    if (vervangtBestand && ::faccessat(AT_FDCWD, doel.c_str(), W_OK, AT_EACCESS) != 0)
        throw mislukt(errno);

    for (int poging = 0;; ++poging) {
        const std::string tijdelijk = tijdelijkeNaam(doel);
        // In the registry before it exists: a signal between the two would miss it otherwise.
        TTijdelijkeNaam gemeld(tijdelijk);
        const int fd
            = gemeld.maak(O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0) {
            if (errno == EEXIST && poging < 100)
                continue;
            throw mislukt(errno);
        }
        int fout = 0;
        try {
            // Written block by block, so that a large output is never held whole as bytes.
            codeer(deRegels, metBom, [&](std::string_view stuk) {
                if (fout == 0 && !schrijfAlles(fd, stuk))
                    fout = errno ? errno : EIO;
            });
        } catch (...) {
            ::close(fd);
            ::unlink(tijdelijk.c_str());
            throw;
        }
        if (fout == 0) {
            if (vervangtBestand) {
                // Only root can give a file away; for anyone else the owner stays as created,
                // which is why the set-id bits are not carried over, only the permissions.
                if (oud.st_uid != ::geteuid() || oud.st_gid != ::getegid())
                    (void)!::fchown(fd, oud.st_uid, oud.st_gid);
                if (::fchmod(fd, oud.st_mode & 0777) != 0)
                    fout = errno;
            } else if (deRechten != 0 && ::fchmod(fd, static_cast<mode_t>(deRechten & 0777)) != 0) {
                fout = errno;
            }
        }
        if (::close(fd) != 0 && fout == 0)
            fout = errno ? errno : EIO;
        if (fout == 0 && vervangBestaand && ::rename(tijdelijk.c_str(), doel.c_str()) != 0)
            fout = errno ? errno : EIO;
        if (fout == 0 && !vervangBestaand)
            fout = hernoemZonderVervangen(tijdelijk, doel);
        if (fout != 0) {
            ::unlink(tijdelijk.c_str());
            if (fout == EEXIST && !vervangBestaand)
                throw EFBestaatAl("the output exists");
            throw mislukt(fout);
        }
        return;
    }
}

} // namespace lumaro
