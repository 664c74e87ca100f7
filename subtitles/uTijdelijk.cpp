#include "uTijdelijk.h"

#include "uBestandssysteem.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

namespace lumaro {

// The slots form a list that only grows, so that a signal handler can walk it at any moment
// without a lock; a slot is free when it holds no name.
struct TTijdelijkVak {
    // The folder's descriptor (an int) followed by the name: published with one store.
    std::atomic<const char *> pad { nullptr };
    // Between the test whether files may still be made and the end of the open: the handler
    // waits, or the file could appear after it has looked.
    std::atomic<bool> wordtGemaakt { false };
    TTijdelijkVak *volgende = nullptr;
};

namespace {

std::atomic<TTijdelijkVak *> eersteVak { nullptr };
// Set by the handler before it reads a name: from then on no file is made and no name is
// freed, because the handler, on another thread, may be about to use it.
std::atomic<bool> bijOpruimen { false };

static_assert(std::atomic<const char *>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

int mapVan(const char *vak)
{
    int map;
    std::memcpy(&map, vak, sizeof map);
    return map;
}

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

} // namespace

std::string tijdelijkeNaam(std::string naam)
{
    const size_t extra = 1 + 1 + 8 + std::strlen(tijdelijkAchtervoegsel);
    constexpr size_t maxNaam = 255;
    if (naam.size() + extra > maxNaam) {
        size_t lengte = maxNaam - extra;
        // Not inside a UTF-8 sequence, so that a left-over shows a readable name.
        while (lengte > 0 && (static_cast<unsigned char>(naam[lengte]) & 0xC0) == 0x80)
            --lengte;
        naam.resize(lengte);
    }
    return "." + naam + "." + willekeurigDeel() + tijdelijkAchtervoegsel;
}

bool isTijdelijkeNaam(std::string_view naam)
{
    const std::string_view achter = tijdelijkAchtervoegsel;
    return naam.size() > achter.size() + 1 && naam.front() == '.'
        && naam.substr(naam.size() - achter.size()) == achter;
}

TTijdelijkeNaam::TTijdelijkeNaam(int map, const std::string &pad)
{
    char *kopie = new char[sizeof map + pad.size() + 1];
    std::memcpy(kopie, &map, sizeof map);
    std::memcpy(kopie + sizeof map, pad.c_str(), pad.size() + 1);
    for (TTijdelijkVak *v = eersteVak.load(); v; v = v->volgende) {
        const char *leeg = nullptr;
        if (v->pad.compare_exchange_strong(leeg, kopie)) {
            vak = v;
            return;
        }
    }
    auto *nieuw = new TTijdelijkVak;
    nieuw->pad.store(kopie);
    TTijdelijkVak *kop = eersteVak.load();
    do
        nieuw->volgende = kop;
    while (!eersteVak.compare_exchange_weak(kop, nieuw));
    vak = nieuw;
}

TTijdelijkeNaam::~TTijdelijkeNaam()
{
    const char *pad = vak->pad.exchange(nullptr);
    if (!bijOpruimen.load())
        delete[] pad;
}

int TTijdelijkeNaam::maak()
{
    vak->wordtGemaakt.store(true);
    int fd = -1;
    int fout = ECANCELED;
    if (!bijOpruimen.load()) {
        fd = maakInMap(mapVan(vak->pad.load()), vak->pad.load() + sizeof(int));
        fout = errno;
    }
    vak->wordtGemaakt.store(false);
    errno = fout;
    return fd;
}

int verwijderTijdelijkeBestanden() noexcept
{
    bijOpruimen.store(true);
    int aantal = 0;
    for (TTijdelijkVak *v = eersteVak.load(); v; v = v->volgende) {
        // An open on another thread takes microseconds. The bound keeps a handler that
        // interrupted that very open (on its own thread) from waiting for ever: that open
        // cannot go on before the handler ends the process.
        for (long wacht = 0; v->wordtGemaakt.load() && wacht < 100000000; ++wacht)
            ;
        if (const char *pad = v->pad.load()) {
            verwijderUitMap(mapVan(pad), pad + sizeof(int));
            ++aantal;
        }
    }
    return aantal;
}

} // namespace lumaro
