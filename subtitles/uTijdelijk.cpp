#include "uTijdelijk.h"

#include <atomic>
#include <cstring>

#include <unistd.h>

namespace lumaro {

// The slots form a list that only grows, so that a signal handler can walk it at any moment
// without a lock; a slot is free when it holds no name.
struct TTijdelijkVak {
    std::atomic<const char *> pad { nullptr };
    TTijdelijkVak *volgende = nullptr;
};

namespace {

std::atomic<TTijdelijkVak *> eersteVak { nullptr };
// Set by the handler before it reads a name: from then on no name is freed, because the
// handler, on another thread, may be about to use it.
std::atomic<bool> bijOpruimen { false };

static_assert(std::atomic<const char *>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

} // namespace

TTijdelijkeNaam::TTijdelijkeNaam(const std::string &pad)
{
    char *kopie = new char[pad.size() + 1];
    std::memcpy(kopie, pad.c_str(), pad.size() + 1);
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

int verwijderTijdelijkeBestanden() noexcept
{
    bijOpruimen.store(true);
    int aantal = 0;
    for (TTijdelijkVak *v = eersteVak.load(); v; v = v->volgende)
        if (const char *pad = v->pad.load()) {
            ::unlink(pad);
            ++aantal;
        }
    return aantal;
}

} // namespace lumaro
