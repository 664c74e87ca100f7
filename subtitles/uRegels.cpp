#include "uRegels.h"

#include "uTekst.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace lumaro {

#if defined(__linux__) && defined(MADV_HUGEPAGE)
namespace {

size_t bladzijden(size_t bytes)
{
    constexpr size_t bladzijde = size_t(4) << 10;
    return (bytes + bladzijde - 1) & ~(bladzijde - 1);
}

} // namespace
#endif

void *TGrootGeheugen::neem(size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    void *p = mmap(
        nullptr, bladzijden(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    return p;
#else
    void *p = std::malloc(bytes);
    if (!p)
        throw std::bad_alloc();
    return p;
#endif
}

void *TGrootGeheugen::verander(void *p, size_t oud, size_t nieuw)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    void *q = mremap(p, bladzijden(oud), bladzijden(nieuw), MREMAP_MAYMOVE);
    if (q == MAP_FAILED)
        throw std::bad_alloc();
    return q;
#else
    (void)oud;
    void *q = std::realloc(p, nieuw);
    if (!q)
        throw std::bad_alloc();
    return q;
#endif
}

void TGrootGeheugen::grotePaginas(void *p, size_t bytes, bool aan) noexcept
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Always the whole mapping: advice for a part would split it into areas that mremap
    // cannot grow as one.
    madvise(p, bladzijden(bytes), aan ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
#else
    (void)p;
    (void)bytes;
    (void)aan;
#endif
}

void TGrootGeheugen::geef(void *p, size_t bytes) noexcept
{
    if (!p)
        return;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    munmap(p, bladzijden(bytes));
#else
    (void)bytes;
    std::free(p);
#endif
}

template <class T> TGroeiLijst<T>::~TGroeiLijst()
{
    vrij();
}

template <class T> TGroeiLijst<T>::TGroeiLijst(const TGroeiLijst &ander)
{
    *this = ander;
}

template <class T> TGroeiLijst<T> &TGroeiLijst<T>::operator=(const TGroeiLijst &ander)
{
    if (this != &ander) {
        resize(ander.lengte);
        if (lengte > 0)
            std::memcpy(elementen, ander.elementen, lengte * sizeof(T));
    }
    return *this;
}

template <class T>
TGroeiLijst<T>::TGroeiLijst(TGroeiLijst &&ander) noexcept
    : elementen(ander.elementen)
    , lengte(ander.lengte)
    , ruimte(ander.ruimte)
    , groot(ander.groot)
{
    ander.elementen = nullptr;
    ander.lengte = ander.ruimte = 0;
    ander.groot = false;
}

template <class T> TGroeiLijst<T> &TGroeiLijst<T>::operator=(TGroeiLijst &&ander) noexcept
{
    if (this != &ander) {
        vrij();
        elementen = ander.elementen;
        lengte = ander.lengte;
        ruimte = ander.ruimte;
        groot = ander.groot;
        ander.elementen = nullptr;
        ander.lengte = ander.ruimte = 0;
        ander.groot = false;
    }
    return *this;
}

template <class T> void TGroeiLijst<T>::verplaats(size_t n)
{
    const size_t bytes = n * sizeof(T);
    if (groot) {
        elementen
            = static_cast<T *>(TGrootGeheugen::verander(elementen, ruimte * sizeof(T), bytes));
    } else if (bytes >= grootBlok && lengte == 0) {
        // Only an empty array moves to a mapping of its own (a file about to be read into
        // it): one that grows element by element stays with realloc, which remaps it too.
        void *nieuw = TGrootGeheugen::neem(bytes);
        std::free(elementen);
        elementen = static_cast<T *>(nieuw);
        groot = true;
    } else {
        void *nieuw = std::realloc(static_cast<void *>(elementen), bytes);
        if (!nieuw)
            throw std::bad_alloc();
        elementen = static_cast<T *>(nieuw);
    }
    ruimte = n;
}

template <class T> void TGroeiLijst<T>::reserve(size_t n)
{
    if (n > ruimte)
        verplaats(n);
}

template <class T> void TGroeiLijst<T>::groei(size_t minimaal)
{
    reserve(std::max({ minimaal, ruimte + ruimte / 2, size_t(16) }));
}

template <class T> void TGroeiLijst<T>::krimp()
{
    // A small surplus is not worth a reallocation.
    if ((ruimte - lengte) * sizeof(T) < (size_t(1) << 20) || lengte == 0)
        return;
    try {
        verplaats(lengte);
    } catch (const std::bad_alloc &) {
        // Keeping the room is as good.
    }
}

template <class T> void TGroeiLijst<T>::grotePaginas(bool aan)
{
    if (groot)
        TGrootGeheugen::grotePaginas(elementen, ruimte * sizeof(T), aan);
}

template <class T> void TGroeiLijst<T>::vrij()
{
    if (groot)
        TGrootGeheugen::geef(elementen, ruimte * sizeof(T));
    else
        std::free(elementen);
    elementen = nullptr;
    lengte = ruimte = 0;
    groot = false;
}

template class TGroeiLijst<char>;
template class TGroeiLijst<uint32_t>;

ETeGroot::ETeGroot()
    : std::length_error(std::strerror(EFBIG))
{ }

void TRegels::zetTekstLengte(uint64_t bytes)
{
    if (bytes > maxTekstBytes)
        throw ETeGroot();
    tekst.resize(static_cast<size_t>(bytes));
}

TRegels::TRegels()
{
    begins.push_back(0);
}

TRegels::TRegels(size_t aantalLegeRegels)
    : TRegels()
{
    resize(aantalLegeRegels);
}

TRegels::TRegels(std::initializer_list<std::u16string_view> regels)
    : TRegels()
{
    for (const auto regel : regels)
        push_back(regel);
}

std::u16string TRegels::operator[](size_t i) const
{
    std::u16string uit;
    naarUtf16(utf8(i), uit);
    return uit;
}

void TRegels::push_back(std::u16string_view regel)
{
    // A UTF-16 code unit takes at most three bytes; a pair of them takes four.
    char *doel = openRegel(3 * regel.size());
    sluitRegel(static_cast<size_t>(schrijfUtf8(doel, regel) - doel));
}

void TRegels::voegGesplitstToe(std::u16string_view regel, char16_t scheiding)
{
    const size_t start = aantalBytes();
    char *const basis = openRegel(3 * regel.size());
    char *doel = basis;
    size_t vorige = start;
    for (size_t i = 0;; ++i) {
        i = schrijfUtf8Tot(doel, regel, i, scheiding);
        const size_t eind = start + static_cast<size_t>(doel - basis);
        // An empty piece writes nothing, so leaving out its line is leaving out the piece.
        if (eind > vorige) {
            begins.push_back(static_cast<TBegin>(eind));
            vorige = eind;
        }
        if (i == regel.size())
            break;
    }
    tekst.resize(static_cast<size_t>(vorige));
    if (vorige == start)
        begins.push_back(static_cast<TBegin>(start));
}

void TRegels::voegUtf8Toe(std::string_view regel)
{
    char *doel = openRegel(regel.size());
    if (!regel.empty())
        std::memcpy(doel, regel.data(), regel.size());
    sluitRegel(regel.size());
}

void TRegels::verlengLaatste(std::string_view meer)
{
    if (meer.empty())
        return;
    const size_t eind = aantalBytes();
    zetTekstLengte(uint64_t(eind) + meer.size());
    std::memcpy(tekst.data() + eind, meer.data(), meer.size());
    begins[size()] = static_cast<TBegin>(eind + meer.size());
}

void TRegels::zetVoor(size_t i, std::string_view voor)
{
    if (voor.empty())
        return;
    const size_t eind = aantalBytes();
    const size_t begin = begins[i];
    zetTekstLengte(uint64_t(eind) + voor.size());
    std::memmove(tekst.data() + begin + voor.size(), tekst.data() + begin, eind - begin);
    std::memcpy(tekst.data() + begin, voor.data(), voor.size());
    for (size_t j = i + 1; j <= size(); ++j)
        begins[j] += static_cast<TBegin>(voor.size());
}

char *TRegels::openRegel(size_t maximaal)
{
    const size_t eind = aantalBytes();
    zetTekstLengte(uint64_t(eind) + maximaal);
    return tekst.data() + eind;
}

void TRegels::sluitRegel(size_t bytes)
{
    const size_t eind = aantalBytes() + bytes;
    tekst.resize(eind);
    begins.push_back(static_cast<TBegin>(eind));
}

char *TRegels::openRuw(size_t bytes)
{
    const size_t eind = aantalBytes();
    zetTekstLengte(uint64_t(eind) + bytes);
    // The raw bytes fill every page of the room at once, so huge pages cost nothing extra
    // and spare a page fault for every 4 KiB of a large file. What grows later is filled
    // piece by piece, where a huge page could stay mostly empty: snijRuw turns them off.
    tekst.grotePaginas(true);
    return tekst.data() + eind;
}

void TRegels::verwerpRuw()
{
    tekst.grotePaginas(false);
    tekst.resize(aantalBytes());
}

TRegels::THerschrijving::THerschrijving(TRegels &regels, size_t extra, size_t extraBytes)
    : lijst(regels)
    , extraRegels(extra)
{
    // Lines and text first move up by what may be added, so that the writing never
    // overtakes the reading.
    if (extraRegels > 0 || extraBytes > 0) {
        const size_t n = lijst.size();
        const size_t bytes = lijst.aantalBytes();
        lijst.zetTekstLengte(uint64_t(bytes) + extraBytes);
        std::memmove(lijst.tekst.data() + extraBytes, lijst.tekst.data(), bytes);
        lijst.begins.resize(n + 1 + extraRegels);
        for (size_t i = n + 1; i-- > 0;)
            lijst.begins[i + extraRegels] = static_cast<TBegin>(lijst.begins[i] + extraBytes);
    }
    leesBegin = lijst.begins[extraRegels];
}

void TRegels::THerschrijving::sluit()
{
    lijst.begins[0] = 0;
    lijst.begins.resize(geschreven + 1);
    lijst.tekst.resize(static_cast<size_t>(schrijfEind));
}

void TRegels::clear()
{
    tekst.clear();
    begins.resize(1);
}

void TRegels::resize(size_t n)
{
    if (n <= size()) {
        begins.resize(n + 1);
        tekst.resize(begins[n]);
        return;
    }
    const TBegin eind = begins[size()];
    begins.reserve(n + 1);
    while (size() < n)
        begins.push_back(eind);
}

bool TRegels::operator==(const TRegels &ander) const
{
    // Both lists hold their lines packed from the first byte on, so equal lines mean equal
    // offsets and equal text.
    if (size() != ander.size() || aantalBytes() != ander.aantalBytes())
        return false;
    for (size_t i = 0; i <= size(); ++i)
        if (begins[i] != ander.begins[i])
            return false;
    return std::equal(tekst.data(), tekst.data() + aantalBytes(), ander.tekst.data());
}

} // namespace lumaro
