// The line list: an ordered list of text lines, held as the UTF-8 bytes of all lines one
// after the other plus where each line begins. A subtitle file has millions of short lines;
// one string object per line would cost an allocation and several times the file's size.
#pragma once

#include "uFouten.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace lumaro {

/// From this size on a block of memory is taken straight from the system.
constexpr size_t grootBlok = size_t(8) << 20;

/// Large blocks, each mapped on its own: it grows without being copied and can be backed
/// by huge pages.
struct TGrootGeheugen {
    static void *neem(size_t bytes);
    static void *verander(void *p, size_t oudeBytes, size_t nieuweBytes);
    /// Asks for huge pages (or no longer) where the system has them, for the pages that
    /// are touched from now on.
    static void grotePaginas(void *p, size_t bytes, bool aan) noexcept;
    static void geef(void *p, size_t bytes) noexcept;
};

/// A growable array of trivially copyable values, grown with realloc, or as a mapping of its
/// own when it is large from the start (a file about to be read into it). A mapping shrinks
/// and grows in place or is remapped, never copied, where the allocator (mimalloc in the
/// converter) copies a large block: for a file of 500,000 cues the copies would raise the
/// peak memory by 5 to 6 per cent, from 3.9 times the file's size to 4.1.
template <class T> class TGroeiLijst {
public:
    TGroeiLijst() = default;
    ~TGroeiLijst();
    TGroeiLijst(const TGroeiLijst &ander);
    TGroeiLijst &operator=(const TGroeiLijst &ander);
    TGroeiLijst(TGroeiLijst &&ander) noexcept;
    TGroeiLijst &operator=(TGroeiLijst &&ander) noexcept;

    T *data() { return elementen; }
    const T *data() const { return elementen; }
    size_t size() const { return lengte; }
    T &operator[](size_t i) { return elementen[i]; }
    const T &operator[](size_t i) const { return elementen[i]; }

    void reserve(size_t n);
    /// New elements are left uninitialised.
    void resize(size_t n)
    {
        if (n > ruimte)
            groei(n);
        lengte = n;
    }
    void push_back(T waarde)
    {
        if (lengte == ruimte)
            groei(lengte + 1);
        elementen[lengte++] = waarde;
    }
    void clear() { lengte = 0; }
    /// Gives back the room beyond the elements when it is large.
    void krimp();
    /// Gives the memory back.
    void vrij();
    /// For a large array, whether the pages touched from now on should be huge ones: worth
    /// it where all of them will be filled at once, as by reading a file.
    void grotePaginas(bool aan);

private:
    void groei(size_t minimaal);
    void verplaats(size_t n);

    T *elementen = nullptr;
    size_t lengte = 0;
    size_t ruimte = 0;
    bool groot = false; // elementen is a TGrootGeheugen block
};

/// The most bytes that the lines of one list hold together: where a line begins is kept in
/// 32 bits, half of what the offsets of a file of short lines would cost in 64. A list that
/// would grow past it throws ETeGroot instead.
constexpr uint64_t maxTekstBytes = UINT32_MAX;

class TRegels {
public:
    using value_type = std::u16string;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = std::u16string;
    using const_reference = std::u16string;

    /// Walks the lines; each line comes as a UTF-16 copy.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::u16string;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::u16string;

        const_iterator() = default;
        const_iterator(const TRegels *lijst, size_t index)
            : regels(lijst)
            , i(index)
        { }
        std::u16string operator*() const { return (*regels)[i]; }
        const_iterator &operator++()
        {
            ++i;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator oud = *this;
            ++i;
            return oud;
        }
        bool operator==(const const_iterator &ander) const { return i == ander.i; }

    private:
        const TRegels *regels = nullptr;
        size_t i = 0;
    };
    using iterator = const_iterator;

    TRegels();
    explicit TRegels(size_t aantalLegeRegels);
    TRegels(std::initializer_list<std::u16string_view> regels);

    size_t size() const { return begins.size() - 1; }
    bool empty() const { return size() == 0; }
    /// Line i as UTF-16.
    std::u16string operator[](size_t i) const;
    /// Line i as it is held: well-formed UTF-8.
    std::string_view utf8(size_t i) const
    {
        return { tekst.data() + begins[i], static_cast<size_t>(begins[i + 1] - begins[i]) };
    }
    /// Bytes of all lines together.
    size_t aantalBytes() const { return begins[size()]; }

    const_iterator begin() const { return { this, 0 }; }
    const_iterator end() const { return { this, size() }; }

    /// Appends a line; a lone surrogate in it becomes U+FFFD.
    void push_back(std::u16string_view regel);
    /// Appends the pieces of a text between the `scheiding` code units as lines, leaving out
    /// the empty ones; a text without any other piece gives one empty line.
    void voegGesplitstToe(std::u16string_view tekst, char16_t scheiding);
    /// Appends an empty line.
    void emplace_back() { begins.push_back(begins[size()]); }
    /// Appends a line given as well-formed UTF-8.
    void voegUtf8Toe(std::string_view regel);
    /// Appends bytes of well-formed UTF-8 to the last line, which must exist.
    void verlengLaatste(std::string_view meer);
    /// Puts bytes of well-formed UTF-8 before the start of line i. Every line after it
    /// moves: meant for one of the last lines.
    void zetVoor(size_t i, std::string_view voor);
    /// Room for a new line of at most `maximaal` bytes, to be written there and then closed
    /// with sluitRegel. Nothing else may change the list in between.
    char *openRegel(size_t maximaal);
    void sluitRegel(size_t bytes);

    /// Room for `bytes` raw bytes behind the lines, to be filled at once (as by reading a
    /// file) and then cut into lines with snijRuw or given up with verwerpRuw. A larger call
    /// keeps what the smaller one before it got. Nothing else may change the list in between.
    /// Throws ETeGroot, the list unchanged, when the lines and the room together would hold
    /// more than maxTekstBytes.
    char *openRuw(size_t bytes);
    /// Gives up the room of openRuw (or openRegel) without adding a line.
    void verwerpRuw();
    /// Cuts the first `bytes` bytes of the room of openRuw into lines, in place, leaving out
    /// the first `overslaan` of them. `volgende(p, eind)` takes the next line from the raw
    /// bytes [p, eind), moves p beyond it and returns the line: a piece of those bytes no
    /// longer than what p moved over. When it throws, the list is left as it was.
    template <class Volgende> void snijRuw(size_t bytes, size_t overslaan, Volgende volgende);

    /// Rewrites a list in place, front to back: every line is read once, in order, and the
    /// lines that replace them are written in order, never more in lines or bytes than were
    /// read plus the room asked for up front. Meant for a pass that changes most lines a
    /// little, without a second copy of the text.
    class THerschrijving {
    public:
        THerschrijving(TRegels &regels, size_t extraRegels, size_t extraBytes);
        THerschrijving(const THerschrijving &) = delete;
        THerschrijving &operator=(const THerschrijving &) = delete;
        /// The next line as it stood; valid until the next schrijf.
        std::string_view lees()
        {
            const size_t eind = lijst.begins[gelezen + extraRegels + 1];
            const std::string_view regel(
                lijst.tekst.data() + leesBegin, static_cast<size_t>(eind - leesBegin));
            ++gelezen;
            // Writing a line sets the entry after it, which may be where the next read
            // would look for its start.
            leesBegin = eind;
            return regel;
        }
        /// Passes over the next line, which must be empty: its entry may already have been
        /// overwritten, unlike its start.
        void slaLegeOver() { ++gelezen; }
        /// Appends a line: a piece of the line just read, or any text not in the list.
        void schrijf(std::string_view regel)
        {
            if (!regel.empty() && regel.data() != lijst.tekst.data() + schrijfEind)
                std::memmove(lijst.tekst.data() + schrijfEind, regel.data(), regel.size());
            schrijfEind += regel.size();
            lijst.begins[++geschreven] = static_cast<TBegin>(schrijfEind);
        }
        /// How many lines have been written.
        size_t aantalGeschreven() const { return geschreven; }
        /// The list now holds the lines written; the lines not read are gone.
        void sluit();

    private:
        TRegels &lijst;
        size_t extraRegels;
        size_t gelezen = 0;
        size_t geschreven = 0;
        size_t leesBegin;
        size_t schrijfEind = 0;
    };

    void clear();
    /// Shortens the list to n lines, or appends empty lines up to n.
    void resize(size_t n);

    bool operator==(const TRegels &ander) const;

private:
    using TBegin = uint32_t;

    /// Sets the length of the text, refusing one past maxTekstBytes: every growing of the
    /// text goes through here, so that no line can begin beyond what a TBegin holds.
    void zetTekstLengte(uint64_t bytes);

    TGroeiLijst<char> tekst;
    // begins[i] is where line i starts; one more entry marks the end of the last line.
    TGroeiLijst<TBegin> begins;
};

template <class Volgende> void TRegels::snijRuw(size_t bytes, size_t overslaan, Volgende volgende)
{
    tekst.grotePaginas(false);
    const size_t oudAantal = size();
    char *const basis = tekst.data() + aantalBytes();
    const char *p = basis + overslaan;
    const char *const eind = basis + bytes;
    char *schrijf = basis;
    try {
        while (p < eind) {
            const std::string_view regel = volgende(p, eind);
            if (!regel.empty() && regel.data() != schrijf)
                std::memmove(schrijf, regel.data(), regel.size());
            schrijf += regel.size();
            begins.push_back(static_cast<TBegin>(schrijf - tekst.data()));
        }
    } catch (...) {
        resize(oudAantal);
        throw;
    }
    tekst.resize(static_cast<size_t>(schrijf - tekst.data()));
    // The bytes dropped (line ends, white) need not keep their room.
    tekst.krimp();
}

} // namespace lumaro
