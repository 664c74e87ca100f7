// The programs' own operator new and delete, over malloc and free. The allocator that both
// programs link (mimalloc) brings an operator new of its own that ends the process by
// abort() when memory runs out, whatever std::set_new_handler says; a failed allocation must
// instead throw std::bad_alloc and reach the code that reports "out of memory" for that one
// file, so that the batch goes on with the next. Whatever allocator is under malloc serves
// these as it serves malloc. Linked into the programs only: the sanitizers bring their own.

#include <cstdlib>
#include <new>

namespace {

// As the standard's operator new: the new-handler, while there is one, may free memory and
// have the allocation tried again; without one a failure throws.
void *neem(std::size_t grootte)
{
    // malloc(0) may give nullptr, which new must not.
    if (grootte == 0)
        grootte = 1;
    for (;;) {
        if (void *p = std::malloc(grootte))
            return p;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void *neemUitgelijnd(std::size_t grootte, std::align_val_t uitlijning)
{
    const auto stap = static_cast<std::size_t>(uitlijning);
    if (grootte == 0)
        grootte = 1;
    for (;;) {
        void *p = nullptr;
        if (::posix_memalign(&p, stap < sizeof(void *) ? sizeof(void *) : stap, grootte) == 0)
            return p;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

} // namespace

void *operator new(std::size_t grootte)
{
    return neem(grootte);
}

void *operator new[](std::size_t grootte)
{
    return neem(grootte);
}

void *operator new(std::size_t grootte, const std::nothrow_t &) noexcept
{
    try {
        return neem(grootte);
    } catch (...) {
        return nullptr;
    }
}

void *operator new[](std::size_t grootte, const std::nothrow_t &) noexcept
{
    try {
        return neem(grootte);
    } catch (...) {
        return nullptr;
    }
}

void *operator new(std::size_t grootte, std::align_val_t uitlijning)
{
    return neemUitgelijnd(grootte, uitlijning);
}

void *operator new[](std::size_t grootte, std::align_val_t uitlijning)
{
    return neemUitgelijnd(grootte, uitlijning);
}

void *operator new(
    std::size_t grootte, std::align_val_t uitlijning, const std::nothrow_t &) noexcept
{
    try {
        return neemUitgelijnd(grootte, uitlijning);
    } catch (...) {
        return nullptr;
    }
}

void *operator new[](
    std::size_t grootte, std::align_val_t uitlijning, const std::nothrow_t &) noexcept
{
    try {
        return neemUitgelijnd(grootte, uitlijning);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete[](void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}

void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::align_val_t, const std::nothrow_t &) noexcept
{
    std::free(p);
}
