#include "uBestandssysteem.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumaro {

TMap::~TMap()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

TMap::TMap(TMap &&ander) noexcept
    : descriptor(std::exchange(ander.descriptor, -1))
{ }

TMap &TMap::operator=(TMap &&ander) noexcept
{
    if (this != &ander) {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = std::exchange(ander.descriptor, -1);
    }
    return *this;
}

TMap TMap::kopie() const
{
    return TMap(descriptor >= 0 ? ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0) : -1);
}

namespace {

// As many links as the system itself follows in one path.
constexpr int maxLinks = 40;

constexpr int mapVlaggen = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Run as root, a link that anyone else owns is not followed.
bool isVreemd(const struct stat &link)
{
    const uid_t ik = ::geteuid();
    return ik == 0 && link.st_uid != ik;
}

TMap openWortel()
{
    return TMap(::open("/", mapVlaggen & ~O_NOFOLLOW));
}

// The names of a path, without empty ones and ".".
std::deque<std::pair<std::string, bool>> namenVan(std::string_view pad, bool uitLink)
{
    std::deque<std::pair<std::string, bool>> namen;
    size_t begin = 0;
    while (begin <= pad.size()) {
        size_t eind = pad.find('/', begin);
        if (eind == std::string_view::npos)
            eind = pad.size();
        const std::string_view naam = pad.substr(begin, eind - begin);
        if (!naam.empty() && naam != ".")
            namen.emplace_back(std::string(naam), uitLink);
        begin = eind + 1;
    }
    return namen;
}

bool leesLink(int map, const std::string &naam, std::string &doel)
{
    doel.assign(PATH_MAX, '\0');
    const ssize_t n = ::readlinkat(map, naam.c_str(), doel.data(), doel.size());
    if (n <= 0 || size_t(n) >= doel.size())
        return false;
    doel.resize(size_t(n));
    return true;
}

// Walks `pad` from the folder `start` (the root for an absolute path), following links as
// openGenoemd describes. Folders from a link's target are never created: a link that leads
// nowhere stays one.
TMap loopGenoemd(TMap start, std::string_view pad, bool maak, TPadFout &fout)
{
    if (pad.size() >= PATH_MAX) {
        fout = { TPadFout::TSoort::systeem, ENAMETOOLONG, {} };
        return {};
    }
    TMap hier = !pad.empty() && pad.front() == '/' ? openWortel() : std::move(start);
    std::string gelopen = !pad.empty() && pad.front() == '/' ? "" : ".";
    auto namen = namenVan(pad, false);
    int links = 0;
    while (hier.isOpen() && !namen.empty()) {
        const auto [naam, uitLink] = namen.front();
        TMap volgende(::openat(hier.fd(), naam.c_str(), mapVlaggen));
        if (volgende.isOpen()) {
            namen.pop_front();
            hier = std::move(volgende);
            gelopen += "/" + naam;
            continue;
        }
        const int reden = errno;
        struct stat info { };
        if (::fstatat(hier.fd(), naam.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && maak && !uitLink) {
                if (::mkdirat(hier.fd(), naam.c_str(), 0777) == 0 || errno == EEXIST)
                    continue;
                fout = { TPadFout::TSoort::maken, errno, gelopen + "/" + naam };
                return {};
            }
            fout = { TPadFout::TSoort::systeem, errno, {} };
            return {};
        }
        if (S_ISLNK(info.st_mode)) {
            if (isVreemd(info)) {
                fout = { TPadFout::TSoort::vreemdeLink, 0, gelopen + "/" + naam };
                return {};
            }
            std::string doel;
            if (++links > maxLinks || !leesLink(hier.fd(), naam, doel)) {
                fout = { TPadFout::TSoort::systeem, links > maxLinks ? ELOOP : EIO, {} };
                return {};
            }
            namen.pop_front();
            auto erbij = namenVan(doel, true);
            namen.insert(namen.begin(), erbij.begin(), erbij.end());
            if (doel.front() == '/') {
                hier = openWortel();
                gelopen.clear();
            }
            continue;
        }
        // The folder to be made below a file cannot be, as mkdir would say.
        if (maak && !uitLink && !S_ISDIR(info.st_mode) && namen.size() > 1)
            fout
                = { TPadFout::TSoort::maken, ENOTDIR, gelopen + "/" + naam + "/" + namen[1].first };
        else
            fout = { TPadFout::TSoort::systeem, S_ISDIR(info.st_mode) ? reden : ENOTDIR, {} };
        return {};
    }
    if (!hier.isOpen() && fout.soort == TPadFout::TSoort::geen)
        fout = { TPadFout::TSoort::systeem, errno ? errno : EIO, {} };
    return hier;
}

TMap maakLeesbaar(TMap map, TPadFout &fout)
{
    if (!map.isOpen())
        return map;
    TMap leesbaar(::openat(map.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!leesbaar.isOpen())
        fout = { TPadFout::TSoort::systeem, errno, {} };
    return leesbaar;
}

// Follows the links at `naam` in `map` until a name that is no link or does not exist;
// `map` and `naam` then name that. False, with `fout` set, for a link not to be followed.
bool volgLinks(TMap &map, std::string &naam, TPadFout &fout)
{
    for (int stap = 0; stap <= maxLinks; ++stap) {
        struct stat info { };
        if (::fstatat(map.fd(), naam.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISLNK(info.st_mode))
            return true;
        if (isVreemd(info)) {
            fout = { TPadFout::TSoort::vreemdeLink, 0, {} };
            return false;
        }
        std::string doel;
        if (!leesLink(map.fd(), naam, doel)) {
            fout = { TPadFout::TSoort::systeem, EIO, {} };
            return false;
        }
        const size_t scheiding = doel.rfind('/');
        std::string laatste = scheiding == std::string::npos ? doel : doel.substr(scheiding + 1);
        if (laatste.empty())
            laatste = ".";
        if (scheiding != std::string::npos) {
            const std::string mapDeel = scheiding == 0 ? "/" : doel.substr(0, scheiding);
            TMap nieuw = loopGenoemd(map.kopie(), mapDeel, false, fout);
            if (!nieuw.isOpen())
                return false;
            map = std::move(nieuw);
        }
        naam = std::move(laatste);
    }
    fout = { TPadFout::TSoort::systeem, ELOOP, {} };
    return false;
}

TSoort soortVan(mode_t modus)
{
    return S_ISREG(modus) ? TSoort::bestand
        : S_ISDIR(modus)  ? TSoort::map
        : S_ISLNK(modus)  ? TSoort::link
                          : TSoort::anders;
}

// The search bits (S_IXGRP, S_IXOTH) that every folder from `map` up to the root grants.
uint32_t zoekBitsTotWortel(const TMap &map)
{
    uint32_t bits = S_IXGRP | S_IXOTH;
    TMap hier = map.kopie();
    struct stat info { };
    if (!hier.isOpen() || ::fstat(hier.fd(), &info) != 0)
        return 0;
    // A path of 4096 bytes has at most 2048 folders.
    for (int diepte = 0; bits != 0 && diepte <= PATH_MAX / 2; ++diepte) {
        bits &= info.st_mode;
        TMap boven(::openat(hier.fd(), "..", mapVlaggen));
        struct stat bovenInfo { };
        if (!boven.isOpen() || ::fstat(boven.fd(), &bovenInfo) != 0)
            return 0;
        if (bovenInfo.st_dev == info.st_dev && bovenInfo.st_ino == info.st_ino)
            return bits;
        hier = std::move(boven);
        info = bovenInfo;
    }
    return bits;
}

} // namespace

TMap openGenoemd(const std::string &pad, bool maak, bool leesbaar, TPadFout &fout)
{
    fout = {};
    if (pad.empty()) {
        fout = { TPadFout::TSoort::systeem, ENOENT, {} };
        return {};
    }
    TMap map = loopGenoemd(TMap(::open(".", mapVlaggen & ~O_NOFOLLOW)), pad, maak, fout);
    return leesbaar ? maakLeesbaar(std::move(map), fout) : std::move(map);
}

TMap openOnder(const TMap &boven, const std::string &bovenPad, std::string_view onder, bool maak,
    bool leesbaar, TPadFout &fout)
{
    fout = {};
    TMap hier = boven.kopie();
    std::string gelopen = bovenPad;
    const auto namen = namenVan(onder, false);
    for (size_t i = 0; i < namen.size(); ++i) {
        const std::string &naam = namen[i].first;
        if (!hier.isOpen())
            break;
        gelopen += (gelopen.empty() || gelopen.back() != '/' ? "/" : "") + naam;
        for (;;) {
            TMap volgende(::openat(hier.fd(), naam.c_str(), mapVlaggen));
            if (volgende.isOpen()) {
                hier = std::move(volgende);
                break;
            }
            const int reden = errno;
            struct stat info { };
            if (::fstatat(hier.fd(), naam.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT && maak) {
                    if (::mkdirat(hier.fd(), naam.c_str(), 0777) == 0 || errno == EEXIST)
                        continue;
                    fout = { TPadFout::TSoort::maken, errno, gelopen };
                    return {};
                }
                fout = { TPadFout::TSoort::systeem, errno, gelopen };
                return {};
            }
            if (S_ISLNK(info.st_mode))
                fout = { TPadFout::TSoort::link, 0, gelopen };
            else if (maak && !S_ISDIR(info.st_mode) && i + 1 < namen.size())
                fout = { TPadFout::TSoort::maken, ENOTDIR, gelopen + "/" + namen[i + 1].first };
            else
                fout = { TPadFout::TSoort::systeem, S_ISDIR(info.st_mode) ? reden : ENOTDIR,
                    gelopen };
            return {};
        }
    }
    if (!hier.isOpen() && fout.soort == TPadFout::TSoort::geen)
        fout = { TPadFout::TSoort::systeem, errno ? errno : EIO, gelopen };
    return leesbaar ? maakLeesbaar(std::move(hier), fout) : std::move(hier);
}

TSoort soortGenoemd(const std::string &pad, int &fout)
{
    fout = 0;
    if (pad.size() >= PATH_MAX) {
        fout = ENAMETOOLONG;
        return TSoort::niets;
    }
    const size_t scheiding = pad.rfind('/');
    std::string naam = scheiding == std::string::npos ? pad : pad.substr(scheiding + 1);
    const std::string mapDeel = scheiding == std::string::npos ? "."
        : scheiding == 0                                       ? "/"
                                                               : pad.substr(0, scheiding);
    if (naam.empty())
        naam = ".";
    TPadFout padFout;
    TMap map = openGenoemd(mapDeel, false, false, padFout);
    if (map.isOpen() && !volgLinks(map, naam, padFout))
        map = TMap();
    if (!map.isOpen()) {
        if (padFout.soort == TPadFout::TSoort::vreemdeLink)
            return TSoort::vreemdeLink;
        fout = padFout.fout ? padFout.fout : EIO;
        return TSoort::niets;
    }
    struct stat info { };
    // "." and ".." of a path are looked up as the system does; a last name that is a link
    // here was swapped in after volgLinks and is followed as it would be.
    if (::fstatat(map.fd(), naam.c_str(), &info, 0) != 0) {
        fout = errno;
        return TSoort::niets;
    }
    return soortVan(info.st_mode);
}

bool bekijkPad(const std::string &pad, bool volgLink, TPadInfo &info)
{
    struct stat st { };
    if ((volgLink ? ::stat(pad.c_str(), &st) : ::lstat(pad.c_str(), &st)) != 0)
        return false;
    info.isLink = S_ISLNK(st.st_mode);
    info.apparaat = static_cast<uint64_t>(st.st_dev);
    info.inode = static_cast<uint64_t>(st.st_ino);
    return true;
}

bool leesLinkPad(const std::string &pad, std::string &doel)
{
    doel.assign(PATH_MAX, '\0');
    const ssize_t n = ::readlink(pad.c_str(), doel.data(), doel.size());
    if (n <= 0 || size_t(n) >= doel.size())
        return false;
    doel.resize(size_t(n));
    return true;
}

int leesMap(const TMap &map, std::vector<TMapItem> &items)
{
    const int fd = ::fcntl(map.fd(), F_DUPFD_CLOEXEC, 0);
    DIR *dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        const int reden = errno;
        if (fd >= 0)
            ::close(fd);
        return reden;
    }
    int reden = 0;
    for (;;) {
        errno = 0;
        const dirent *e = ::readdir(dir);
        if (!e) {
            reden = errno;
            break;
        }
        const std::string_view naam = e->d_name;
        if (naam == "." || naam == "..")
            continue;
        TSoort soort = e->d_type == DT_DIR ? TSoort::map
            : e->d_type == DT_REG          ? TSoort::bestand
            : e->d_type == DT_LNK          ? TSoort::link
                                           : TSoort::anders;
        if (e->d_type == DT_UNKNOWN) {
            struct stat info { };
            if (::fstatat(map.fd(), e->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // gone meanwhile
            soort = soortVan(info.st_mode);
        }
        items.push_back({ std::string(naam), soort });
    }
    ::closedir(dir);
    return reden;
}

TSoort soortAchterLink(const TMap &map, const std::string &naam, int &fout)
{
    fout = 0;
    struct stat info { };
    if (::fstatat(map.fd(), naam.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        fout = errno;
        return TSoort::niets;
    }
    if (S_ISLNK(info.st_mode) && isVreemd(info))
        return TSoort::vreemdeLink;
    if (::fstatat(map.fd(), naam.c_str(), &info, 0) != 0) {
        fout = errno;
        return TSoort::niets;
    }
    return soortVan(info.st_mode);
}

TInvoerBestand openInvoer(const TMap &map, const std::string &naam, int &fout)
{
    fout = 0;
    TMap echt = map.kopie();
    std::string echteNaam = naam;
    for (int poging = 0; poging <= maxLinks; ++poging) {
        TPadFout padFout;
        if (!volgLinks(echt, echteNaam, padFout)) {
            if (padFout.soort == TPadFout::TSoort::vreemdeLink)
                throw EPadFout(vreemdeLinkMelding);
            if (padFout.fout == ENOENT || padFout.fout == ENOTDIR)
                throw EPadFout("not found", true);
            fout = padFout.fout;
            return {};
        }
        // Without blocking: a pipe put at the name would otherwise wait for a writer.
        const int fd = ::openat(echt.fd(), echteNaam.c_str(),
            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            // A link put at the name after it was looked at: followed by the same rules.
            if (errno == ELOOP)
                continue;
            if (errno == ENOENT || errno == ENOTDIR)
                throw EPadFout("not found", true);
            fout = errno;
            return {};
        }
        struct stat info { };
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            const int reden = errno;
            ::close(fd);
            if (!S_ISREG(info.st_mode))
                throw EPadFout("not a regular file");
            fout = reden ? reden : EIO;
            return {};
        }
        std::FILE *stroom = ::fdopen(fd, "rb");
        if (!stroom) {
            fout = errno ? errno : EIO;
            ::close(fd);
            return {};
        }
        TInvoerBestand invoer;
        invoer.stroom = stroom;
        invoer.grootte = static_cast<uint64_t>(info.st_size);
        invoer.rechten = static_cast<uint32_t>(info.st_mode & 0777);
        invoer.eigenaar = static_cast<uint32_t>(info.st_uid);
        const uint32_t zoekBits = zoekBitsTotWortel(echt);
        if (!(info.st_mode & S_IRGRP) || !(zoekBits & S_IXGRP))
            invoer.rechtenMasker &= ~uint32_t(S_IRGRP);
        if (!(info.st_mode & S_IROTH) || !(zoekBits & S_IXOTH))
            invoer.rechtenMasker &= ~uint32_t(S_IROTH);
        return invoer;
    }
    fout = ELOOP;
    return {};
}

uint64_t grootteNu(std::FILE *stroom)
{
    struct stat info { };
    if (::fstat(::fileno(stroom), &info) != 0 || info.st_size < 0)
        return 0;
    return static_cast<uint64_t>(info.st_size);
}

int bekijk(const TMap &map, const std::string &naam, TBestaand &bestaand)
{
    bestaand = {};
    struct stat info { };
    if (::fstatat(map.fd(), naam.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    bestaand.soort = soortVan(info.st_mode);
    bestaand.rechten = static_cast<uint32_t>(info.st_mode & 07777);
    bestaand.eigenaar = static_cast<uint32_t>(info.st_uid);
    bestaand.groep = static_cast<uint32_t>(info.st_gid);
    return 0;
}

namespace {

// Asked once, before any thread runs: umask can only be read by setting it.
const mode_t beginMasker = [] {
    const mode_t masker = ::umask(0);
    ::umask(masker);
    return masker;
}();

} // namespace

uint32_t nieuweRechten()
{
    return 0666 & ~static_cast<uint32_t>(beginMasker);
}

int magSchrijven(const TMap &map, const std::string &naam)
{
    return ::faccessat(map.fd(), naam.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

namespace {

// Gives the complete temporary file the output's name only when nothing stands there,
// without a moment in which another program's new file there could be replaced. Returns 0,
// EEXIST when something stands there, or the error.
int hernoemZonderVervangen(int map, const std::string &tijdelijk, const std::string &doel)
{
    if (::renameat2(map, tijdelijk.c_str(), map, doel.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that kind of rename: a second name for the file, made only
    // when the name is free, and then the temporary name goes.
    if (::linkat(map, tijdelijk.c_str(), map, doel.c_str(), 0) == 0) {
        ::unlinkat(map, tijdelijk.c_str(), 0);
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    // Nor links (FAT, say): the name is looked at just before the rename.
    struct stat info { };
    if (::fstatat(map, doel.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(map, tijdelijk.c_str(), map, doel.c_str()) == 0 ? 0 : errno;
}

// The folders whose left-overs this process has looked at already.
std::mutex opgeruimdSlot;
std::set<std::pair<dev_t, ino_t>> opgeruimd;

} // namespace

int ruimOp(const TMap &map)
{
    std::vector<TMapItem> items;
    {
        TMap leesbaar(::openat(map.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!leesbaar.isOpen() || leesMap(leesbaar, items) != 0)
            return 0;
    }
    int weg = 0;
    for (const TMapItem &item : items) {
        if (item.soort != TSoort::bestand || !isTijdelijkeNaam(item.naam))
            continue;
        // Looked at before it is opened: opening a device can do things of its own.
        struct stat info { };
        if (::fstatat(map.fd(), item.naam.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(info.st_mode))
            continue;
        const int fd = ::openat(
            map.fd(), item.naam.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat open { };
        // Its writer holds the lock for as long as it lives.
        if (::fstat(fd, &open) == 0 && S_ISREG(open.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(map.fd(), item.naam.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0
            && info.st_dev == open.st_dev && info.st_ino == open.st_ino
            && ::unlinkat(map.fd(), item.naam.c_str(), 0) == 0)
            ++weg;
        ::close(fd);
    }
    return weg;
}

int maakInMap(int map, const char *naam)
{
    return ::openat(map, naam, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
        S_IRUSR | S_IWUSR);
}

void verwijderUitMap(int map, const char *naam) noexcept
{
    ::unlinkat(map, naam, 0);
}

void TTijdelijkBestand::weg()
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
        ::unlinkat(map, naam.c_str(), 0);
    }
    gemeld.reset();
}

int TTijdelijkBestand::maak()
{
    struct stat mapInfo { };
    if (::fstat(map, &mapInfo) == 0) {
        bool nieuw = false;
        {
            const std::lock_guard<std::mutex> vergrendeld(opgeruimdSlot);
            nieuw = opgeruimd.emplace(mapInfo.st_dev, mapInfo.st_ino).second;
        }
        if (nieuw) {
            TMap kopie(::fcntl(map, F_DUPFD_CLOEXEC, 0));
            if (kopie.isOpen())
                ruimOp(kopie);
        }
    }
    for (int poging = 0;; ++poging) {
        naam = tijdelijkeNaam(doel);
        // In the registry before it exists: a signal between the two would miss it otherwise.
        gemeld.emplace(map, naam);
        fd = gemeld->maak();
        if (fd < 0) {
            const int reden = errno;
            gemeld.reset();
            if (reden == EEXIST && poging < 100)
                continue;
            return reden;
        }
        // Locked before its first byte. A later run that took the lock first (between the
        // create and here) has removed the name, or is about to: then start again.
        // A file system without locks is written as before: its left-overs stay, since no
        // later run can take their lock either.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR)
            ;
        struct stat open { };
        struct stat genoemd { };
        if (::fstat(fd, &open) == 0
            && ::fstatat(map, naam.c_str(), &genoemd, AT_SYMLINK_NOFOLLOW) == 0
            && open.st_dev == genoemd.st_dev && open.st_ino == genoemd.st_ino)
            return 0;
        ::close(fd);
        fd = -1;
        gemeld.reset();
        if (poging >= 100)
            return EAGAIN;
    }
}

int TTijdelijkBestand::schrijf(std::string_view stuk)
{
    while (!stuk.empty()) {
        const ssize_t n = ::write(fd, stuk.data(), stuk.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno ? errno : EIO;
        }
        stuk.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

int TTijdelijkBestand::rondAf(const TAfronding &afronding)
{
    int fout = 0;
    // Only root can give a file away; for anyone else the owner stays as created, which is
    // why the set-id bits are not carried over, only the permissions. The bits come last:
    // until then the file is its writer's alone.
    if (afronding.eigenaar
        && (afronding.eigenaar->first != ::geteuid() || afronding.eigenaar->second != ::getegid()))
        (void)!::fchown(fd, afronding.eigenaar->first, afronding.eigenaar->second);
    if (::fchmod(fd, static_cast<mode_t>(afronding.rechten & 0777)) != 0)
        fout = errno;
    if (fout == 0 && afronding.synchroon && ::fdatasync(fd) != 0)
        fout = errno;
    // The lock belongs to the open file, not the descriptor: a second descriptor holds it
    // past the close (which reports a failed write on some file systems) until the rename,
    // or a run that starts meanwhile would take the complete file for a left-over.
    const int houder = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (houder < 0 && fout == 0)
        fout = errno;
    if (::close(fd) != 0 && fout == 0)
        fout = errno ? errno : EIO;
    fd = houder;
    if (fout == 0 && afronding.vervang && ::renameat(map, naam.c_str(), map, doel.c_str()) != 0)
        fout = errno ? errno : EIO;
    if (fout == 0 && !afronding.vervang)
        fout = hernoemZonderVervangen(map, naam, doel);
    if (fout != 0)
        ::unlinkat(map, naam.c_str(), 0);
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    gemeld.reset();
    klaar = true;
    return fout;
}

} // namespace lumaro
