// The Windows half of uBestandssysteem.h. Windows has no calls relative to an open folder in
// its documented interface: a folder is held open (without sharing its deletion, so that it
// cannot be removed, renamed or swapped for a link while the batch uses it) and the names in
// it are reached through the path that the system gives for that handle now, so that they
// follow the folder where it is (or, where it gives none, the path it was opened by). Paths go to
// the system as UTF-16 with the \\?\ prefix, which lifts the limit of 260 characters. A handle is
// held in the int of a descriptor: the system guarantees that only its low 32 bits count, and
// INVALID_HANDLE_VALUE is -1 either way.

#include "uBestandssysteem.h"

#include "uPaden.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace lumaro {

namespace {

HANDLE handvat(int fd)
{
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd));
}

int alsFd(HANDLE h)
{
    return h == INVALID_HANDLE_VALUE || !h ? -1 : static_cast<int>(reinterpret_cast<intptr_t>(h));
}

// The system's reason as the error numbers that the messages and callers know.
int reden(DWORD fout = ::GetLastError())
{
    switch (fout) {
    case ERROR_SUCCESS:
        return EIO;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return EINVAL;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    default:
        return EIO;
    }
}

std::wstring breed(std::string_view bytes)
{
    const std::u16string tekst = vanPad(bytes);
    return std::wstring(tekst.begin(), tekst.end());
}

std::string smal(std::wstring_view tekst)
{
    return padBytes(std::u16string(tekst.begin(), tekst.end()));
}

bool isScheiding(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// The absolute form of a path, with the \\?\ prefix (\\?\UNC\ for a share) that takes it to
// the system as it is, whatever its length.
std::wstring langPad(const std::string &pad)
{
    std::wstring invoer = breed(pad);
    if (invoer.rfind(L"\\\\?\\", 0) == 0)
        return invoer;
    if (invoer.empty())
        invoer = L".";
    DWORD nodig = ::GetFullPathNameW(invoer.c_str(), 0, nullptr, nullptr);
    std::wstring volledig(nodig, L'\0');
    nodig = ::GetFullPathNameW(invoer.c_str(), nodig, volledig.data(), nullptr);
    if (nodig == 0 || nodig >= volledig.size())
        return {};
    volledig.resize(nodig);
    if (volledig.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + volledig.substr(2);
    return L"\\\\?\\" + volledig;
}

// The path by which each folder that a TMap holds was opened. Some implementations of the
// system (Wine) give no path for a handle beyond 260 characters; the names in such a folder are
// reached through this one instead, which stays right while the folder is held, as it cannot be
// renamed meanwhile (and NTFS refuses to rename a folder with open files below it).
std::mutex geopendSlot;
std::unordered_map<int, std::wstring> geopend;

void onthoud(int map, std::wstring pad)
{
    const std::lock_guard<std::mutex> slot(geopendSlot);
    geopend[map] = std::move(pad);
}

void vergeet(int map)
{
    const std::lock_guard<std::mutex> slot(geopendSlot);
    geopend.erase(map);
}

std::wstring geopendPad(int map)
{
    const std::lock_guard<std::mutex> slot(geopendSlot);
    const auto gevonden = geopend.find(map);
    return gevonden == geopend.end() ? std::wstring() : gevonden->second;
}

// The path of an open folder as the system finds it now.
std::wstring padVan(int map)
{
    std::wstring pad(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(handvat(map), pad.data(),
            static_cast<DWORD>(pad.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) {
            pad = geopendPad(map);
            break;
        }
        if (n < pad.size()) {
            pad.resize(n);
            break;
        }
        pad.resize(n + 1);
    }
    if (!pad.empty() && pad.back() == L'\\')
        pad.pop_back();
    return pad;
}

std::wstring inMap(int map, std::string_view naam)
{
    return padVan(map) + L"\\" + breed(naam);
}

// Reparse points (symbolic links, junctions and their kin) count as links.
TSoort soortVan(const BY_HANDLE_FILE_INFORMATION &info, HANDLE h)
{
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return TSoort::link;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return TSoort::map;
    return ::GetFileType(h) == FILE_TYPE_DISK ? TSoort::bestand : TSoort::anders;
}

constexpr DWORD alleDelen = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens what stands at `pad` to look at it; with `volg` a link at its end is followed.
HANDLE openOmTeBekijken(const std::wstring &pad, bool volg)
{
    return ::CreateFileW(pad.c_str(), FILE_READ_ATTRIBUTES, alleDelen, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (volg ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
}

// What stands at `pad`, or niets with the reason in `fout`.
TSoort bekijkLang(const std::wstring &pad, bool volg, int &fout, BY_HANDLE_FILE_INFORMATION *uit)
{
    const HANDLE h = openOmTeBekijken(pad, volg);
    if (h == INVALID_HANDLE_VALUE) {
        fout = reden();
        return TSoort::niets;
    }
    BY_HANDLE_FILE_INFORMATION info {};
    TSoort soort = TSoort::niets;
    if (::GetFileInformationByHandle(h, &info))
        soort = soortVan(info, h);
    else
        fout = reden();
    ::CloseHandle(h);
    if (uit)
        *uit = info;
    return soort;
}

// Holds the folder open: its names can be listed and opened, and it cannot be deleted or
// renamed meanwhile. `volg`: a link at its end is followed.
TMap openMap(const std::wstring &pad, bool volg, int &fout)
{
    const HANDLE h = ::CreateFileW(pad.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (volg ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        fout = reden();
        return {};
    }
    TMap map(alsFd(h));
    BY_HANDLE_FILE_INFORMATION info {};
    if (!::GetFileInformationByHandle(h, &info)) {
        fout = reden();
        return {};
    }
    if (soortVan(info, h) != TSoort::map) {
        fout = soortVan(info, h) == TSoort::link ? ELOOP : ENOTDIR;
        return {};
    }
    onthoud(map.fd(), pad);
    return map;
}

// The names of a path, without empty ones and ".".
std::vector<std::wstring> namenVan(std::wstring_view pad)
{
    std::vector<std::wstring> namen;
    size_t begin = 0;
    while (begin <= pad.size()) {
        size_t eind = begin;
        while (eind < pad.size() && !isScheiding(pad[eind]))
            ++eind;
        const std::wstring_view naam = pad.substr(begin, eind - begin);
        if (!naam.empty() && naam != L".")
            namen.emplace_back(naam);
        begin = eind + 1;
    }
    return namen;
}

} // namespace

TMap::~TMap()
{
    // Forgotten before the handle goes, as the system may give its number to the next folder.
    if (descriptor >= 0) {
        vergeet(descriptor);
        ::CloseHandle(handvat(descriptor));
    }
}

TMap::TMap(TMap &&ander) noexcept
    : descriptor(std::exchange(ander.descriptor, -1))
{ }

TMap &TMap::operator=(TMap &&ander) noexcept
{
    if (this != &ander) {
        if (descriptor >= 0) {
            vergeet(descriptor);
            ::CloseHandle(handvat(descriptor));
        }
        descriptor = std::exchange(ander.descriptor, -1);
    }
    return *this;
}

TMap TMap::kopie() const
{
    HANDLE kopie = nullptr;
    if (descriptor < 0
        || !::DuplicateHandle(::GetCurrentProcess(), handvat(descriptor), ::GetCurrentProcess(),
            &kopie, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return TMap();
    if (std::wstring pad = geopendPad(descriptor); !pad.empty())
        onthoud(alsFd(kopie), std::move(pad));
    return TMap(alsFd(kopie));
}

TMap openGenoemd(const std::string &pad, bool maak, bool, TPadFout &fout)
{
    const std::wstring lang = langPad(pad);
    if (lang.empty()) {
        fout = { TPadFout::TSoort::systeem, ENAMETOOLONG, {} };
        return {};
    }
    if (maak) {
        // Every folder on the way, from the first below the root of the drive or share.
        size_t wortel = lang.rfind(L"\\\\?\\UNC\\", 0) == 0 ? lang.find(L'\\', 8) : 6;
        if (wortel != std::wstring::npos && lang.rfind(L"\\\\?\\UNC\\", 0) == 0)
            wortel = lang.find(L'\\', wortel + 1);
        for (size_t eind
             = wortel == std::wstring::npos ? lang.size() : lang.find(L'\\', wortel + 1);
             wortel != std::wstring::npos; eind = lang.find(L'\\', eind + 1)) {
            const std::wstring deel = lang.substr(0, eind);
            if (!::CreateDirectoryW(deel.c_str(), nullptr)) {
                const DWORD waarom = ::GetLastError();
                int fout2 = 0;
                const TSoort soort = bekijkLang(deel, true, fout2, nullptr);
                if (soort != TSoort::map) {
                    // Below a file, the folder that cannot be made is the next one, as
                    // mkdir would say.
                    std::wstring waar = deel;
                    if (waarom == ERROR_ALREADY_EXISTS && eind != std::wstring::npos) {
                        const size_t volgende = lang.find(L'\\', eind + 1);
                        waar = volgende == std::wstring::npos ? lang : lang.substr(0, volgende);
                    }
                    fout = { TPadFout::TSoort::maken,
                        waarom == ERROR_ALREADY_EXISTS ? ENOTDIR : reden(waarom),
                        smal(waar.substr(4)) };
                    return {};
                }
            }
            if (eind == std::wstring::npos)
                break;
        }
    }
    int reden = 0;
    TMap map = openMap(lang, true, reden);
    if (!map.isOpen())
        fout = { TPadFout::TSoort::systeem, reden, {} };
    return map;
}

TMap openOnder(const TMap &boven, const std::string &bovenPad, std::string_view onder, bool maak,
    bool, TPadFout &fout)
{
    TMap hier = boven.kopie();
    std::string gelopen = bovenPad;
    for (const std::wstring &naam : namenVan(breed(onder))) {
        if (!hier.isOpen())
            break;
        gelopen += "\\" + smal(naam);
        const std::wstring pad = padVan(hier.fd()) + L"\\" + naam;
        int waarom = 0;
        const TSoort soort = bekijkLang(pad, false, waarom, nullptr);
        if (soort == TSoort::link) {
            fout = { TPadFout::TSoort::link, 0, gelopen };
            return {};
        }
        if (soort == TSoort::niets && waarom == ENOENT && maak
            && !::CreateDirectoryW(pad.c_str(), nullptr)
            && ::GetLastError() != ERROR_ALREADY_EXISTS) {
            fout = { TPadFout::TSoort::maken, reden(), gelopen };
            return {};
        }
        hier = openMap(pad, false, waarom);
        if (!hier.isOpen()) {
            fout = { waarom == ELOOP ? TPadFout::TSoort::link : TPadFout::TSoort::systeem,
                waarom == ELOOP ? 0 : waarom, waarom == ELOOP ? gelopen : std::string() };
            return {};
        }
    }
    if (!hier.isOpen() && fout.soort == TPadFout::TSoort::geen)
        fout = { TPadFout::TSoort::systeem, EIO, {} };
    return hier;
}

TSoort soortGenoemd(const std::string &pad, int &fout)
{
    const std::wstring lang = langPad(pad);
    if (lang.empty()) {
        fout = ENAMETOOLONG;
        return TSoort::niets;
    }
    return bekijkLang(lang, true, fout, nullptr);
}

bool bekijkPad(const std::string &pad, bool volgLink, TPadInfo &info)
{
    const std::wstring lang = langPad(pad);
    int fout = 0;
    BY_HANDLE_FILE_INFORMATION gegevens {};
    const TSoort soort = lang.empty() ? TSoort::niets : bekijkLang(lang, volgLink, fout, &gegevens);
    if (soort == TSoort::niets)
        return false;
    info.isLink = soort == TSoort::link;
    info.apparaat = gegevens.dwVolumeSerialNumber;
    info.inode = (uint64_t(gegevens.nFileIndexHigh) << 32) | gegevens.nFileIndexLow;
    return true;
}

bool leesLinkPad(const std::string &pad, std::string &doel)
{
    // The target as the system resolves it, absolute: what the link leads to in the end.
    const std::wstring lang = langPad(pad);
    const HANDLE h = lang.empty() ? INVALID_HANDLE_VALUE : openOmTeBekijken(lang, true);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const std::wstring gevonden = padVan(alsFd(h));
    ::CloseHandle(h);
    if (gevonden.empty())
        return false;
    doel = smal(gevonden);
    return true;
}

int leesMap(const TMap &map, std::vector<TMapItem> &items)
{
    const std::wstring patroon = padVan(map.fd()) + L"\\*";
    WIN32_FIND_DATAW gegevens {};
    const HANDLE zoek = ::FindFirstFileExW(patroon.c_str(), FindExInfoBasic, &gegevens,
        FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (zoek == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : reden();
    int fout = 0;
    do {
        const std::wstring_view naam = gegevens.cFileName;
        if (naam == L"." || naam == L"..")
            continue;
        const DWORD kenmerken = gegevens.dwFileAttributes;
        const bool isMap = kenmerken & FILE_ATTRIBUTE_DIRECTORY;
        // The system's own files, and its hidden folders, are nobody's subtitles.
        if ((kenmerken & FILE_ATTRIBUTE_SYSTEM) || (isMap && (kenmerken & FILE_ATTRIBUTE_HIDDEN)))
            continue;
        const TSoort soort = (kenmerken & FILE_ATTRIBUTE_REPARSE_POINT) ? TSoort::link
            : isMap                                                     ? TSoort::map
                                                                        : TSoort::bestand;
        items.push_back({ smal(naam), soort });
    } while (::FindNextFileW(zoek, &gegevens));
    if (::GetLastError() != ERROR_NO_MORE_FILES)
        fout = reden();
    ::FindClose(zoek);
    return fout;
}

TSoort soortAchterLink(const TMap &map, const std::string &naam, int &fout)
{
    fout = 0;
    return bekijkLang(inMap(map.fd(), naam), true, fout, nullptr);
}

TInvoerBestand openInvoer(const TMap &map, const std::string &naam, int &fout)
{
    fout = 0;
    const std::wstring pad = inMap(map.fd(), naam);
    int waarom = 0;
    const TSoort soort = bekijkLang(pad, true, waarom, nullptr);
    if (soort == TSoort::niets && waarom == ENOENT)
        throw EPadFout("not found", true);
    if (soort == TSoort::map || soort == TSoort::anders)
        throw EPadFout("not a regular file");
    // Others may go on reading it; a writer is kept out until it has been read.
    const HANDLE h = ::CreateFileW(pad.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        fout = reden();
        if (fout == ENOENT)
            throw EPadFout("not found", true);
        return {};
    }
    BY_HANDLE_FILE_INFORMATION info {};
    LARGE_INTEGER grootte {};
    if (!::GetFileInformationByHandle(h, &info) || !::GetFileSizeEx(h, &grootte)) {
        fout = reden();
        ::CloseHandle(h);
        return {};
    }
    if (soortVan(info, h) != TSoort::bestand) {
        ::CloseHandle(h);
        throw EPadFout("not a regular file");
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    std::FILE *stroom = fd >= 0 ? ::_fdopen(fd, "rb") : nullptr;
    if (!stroom) {
        fout = errno ? errno : EIO;
        if (fd >= 0)
            ::_close(fd);
        else
            ::CloseHandle(h);
        return {};
    }
    TInvoerBestand invoer;
    invoer.stroom = stroom;
    invoer.grootte = static_cast<uint64_t>(grootte.QuadPart);
    return invoer;
}

uint64_t grootteNu(std::FILE *stroom)
{
    LARGE_INTEGER grootte {};
    const HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stroom)));
    if (h == INVALID_HANDLE_VALUE || !::GetFileSizeEx(h, &grootte) || grootte.QuadPart < 0)
        return 0;
    return static_cast<uint64_t>(grootte.QuadPart);
}

int bekijk(const TMap &map, const std::string &naam, TBestaand &bestaand)
{
    bestaand = {};
    int fout = 0;
    BY_HANDLE_FILE_INFORMATION info {};
    bestaand.soort = bekijkLang(inMap(map.fd(), naam), false, fout, &info);
    if (bestaand.soort == TSoort::niets)
        return fout == ENOENT ? 0 : fout;
    bestaand.rechten = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    return 0;
}

uint32_t nieuweRechten()
{
    return 0666;
}

int magSchrijven(const TMap &map, const std::string &naam)
{
    const std::wstring pad = inMap(map.fd(), naam);
    // The read-only mark holds for every user, as the system's own tools keep it.
    const DWORD kenmerken = ::GetFileAttributesW(pad.c_str());
    if (kenmerken != INVALID_FILE_ATTRIBUTES && (kenmerken & FILE_ATTRIBUTE_READONLY))
        return EACCES;
    const HANDLE h = ::CreateFileW(
        pad.c_str(), FILE_WRITE_DATA, alleDelen, nullptr, OPEN_EXISTING, 0, nullptr);
    // Held open by another for a moment (a second run that has just renamed it there): that
    // says nothing of the right to replace it, which the rename then shows.
    if (h == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_SHARING_VIOLATION ? 0 : reden();
    ::CloseHandle(h);
    return 0;
}

namespace {

// The folders whose left-overs this process has looked at already.
std::mutex opgeruimdSlot;
std::set<std::pair<uint64_t, uint64_t>> opgeruimd;

// Whether the open file has been locked by this handle, without waiting.
bool vergrendel(HANDLE h, bool wacht)
{
    OVERLAPPED plek {};
    return ::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | (wacht ? 0 : LOCKFILE_FAIL_IMMEDIATELY), 0,
        MAXDWORD, MAXDWORD, &plek);
}

// Removes the open file once its last handle is closed.
bool verwijderOpen(HANDLE h)
{
    FILE_DISPOSITION_INFO weg { TRUE };
    return ::SetFileInformationByHandle(h, FileDispositionInfo, &weg, sizeof weg);
}

} // namespace

int ruimOp(const TMap &map)
{
    std::vector<TMapItem> items;
    if (leesMap(map, items) != 0)
        return 0;
    int weg = 0;
    for (const TMapItem &item : items) {
        if (item.soort != TSoort::bestand || !isTijdelijkeNaam(item.naam))
            continue;
        // Its writer shares nothing but deletion (maakInMap) for as long as it lives, and
        // holds its lock: a file that opens for reading and locks is a left-over.
        const HANDLE h = ::CreateFileW(inMap(map.fd(), item.naam).c_str(), GENERIC_READ | DELETE,
            alleDelen, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            continue;
        BY_HANDLE_FILE_INFORMATION info {};
        if (::GetFileInformationByHandle(h, &info) && soortVan(info, h) == TSoort::bestand
            && vergrendel(h, false) && verwijderOpen(h))
            ++weg;
        ::CloseHandle(h);
    }
    return weg;
}

int maakInMap(int map, const char *naam)
{
    // Nobody else may read or write it while it is written; deletion is shared so that the
    // rename can take it, and a stop can remove it by name.
    const HANDLE h = ::CreateFileW(inMap(map, naam).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
        FILE_SHARE_DELETE, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errno = reden();
        return -1;
    }
    return alsFd(h);
}

void verwijderUitMap(int map, const char *naam) noexcept
{
    try {
        ::DeleteFileW(inMap(map, naam).c_str());
    } catch (...) { }
}

void TTijdelijkBestand::weg()
{
    if (fd >= 0) {
        verwijderOpen(handvat(fd));
        ::CloseHandle(handvat(fd));
        fd = -1;
    }
    gemeld.reset();
}

int TTijdelijkBestand::maak()
{
    BY_HANDLE_FILE_INFORMATION mapInfo {};
    if (::GetFileInformationByHandle(handvat(map), &mapInfo)) {
        bool nieuw = false;
        {
            const std::lock_guard<std::mutex> vergrendeld(opgeruimdSlot);
            nieuw = opgeruimd
                        .emplace(mapInfo.dwVolumeSerialNumber,
                            (uint64_t(mapInfo.nFileIndexHigh) << 32) | mapInfo.nFileIndexLow)
                        .second;
        }
        HANDLE kopie = nullptr;
        if (nieuw
            && ::DuplicateHandle(::GetCurrentProcess(), handvat(map), ::GetCurrentProcess(), &kopie,
                0, FALSE, DUPLICATE_SAME_ACCESS))
            ruimOp(TMap(alsFd(kopie)));
    }
    for (int poging = 0;; ++poging) {
        naam = tijdelijkeNaam(doel);
        // In the registry before it exists: a stop between the two would miss it otherwise.
        gemeld.emplace(map, naam);
        fd = gemeld->maak();
        if (fd >= 0) {
            vergrendel(handvat(fd), true);
            return 0;
        }
        const int waarom = errno;
        gemeld.reset();
        if (waarom == EEXIST && poging < 100)
            continue;
        return waarom;
    }
}

int TTijdelijkBestand::schrijf(std::string_view stuk)
{
    while (!stuk.empty()) {
        const DWORD deel = static_cast<DWORD>(std::min<size_t>(stuk.size(), size_t(1) << 30));
        DWORD geschreven = 0;
        if (!::WriteFile(handvat(fd), stuk.data(), deel, &geschreven, nullptr))
            return reden();
        stuk.remove_prefix(geschreven);
    }
    return 0;
}

int TTijdelijkBestand::rondAf(const TAfronding &afronding)
{
    int fout = 0;
    // Owners and permission bits have no place here: the output gets the access control
    // list that its folder gives new files.
    if (afronding.synchroon && !::FlushFileBuffers(handvat(fd)))
        fout = reden();
    // The handle stays open, and the file locked, until the rename: a run that starts
    // meanwhile would take the complete file for a left-over.
    const std::wstring van = inMap(map, naam);
    const std::wstring naar = inMap(map, doel);
    const DWORD vlaggen = (afronding.vervang ? MOVEFILE_REPLACE_EXISTING : 0)
        | (afronding.synchroon ? MOVEFILE_WRITE_THROUGH : 0);
    // The system refuses to replace a file that another holds open, even for a moment (a second
    // run that has just renamed its output there, a virus scanner): the rename is tried again
    // for a while before that counts as the reason.
    for (int poging = 0; fout == 0 && !::MoveFileExW(van.c_str(), naar.c_str(), vlaggen);
         ++poging) {
        const DWORD waarom = ::GetLastError();
        if ((waarom != ERROR_ACCESS_DENIED && waarom != ERROR_SHARING_VIOLATION) || poging == 50)
            fout = reden(waarom);
        else
            ::Sleep(20);
    }
    if (fout != 0)
        verwijderOpen(handvat(fd));
    ::CloseHandle(handvat(fd));
    fd = -1;
    gemeld.reset();
    klaar = true;
    return fout;
}

} // namespace lumaro
