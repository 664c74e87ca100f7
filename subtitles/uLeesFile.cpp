#include "uLeesFile.h"

#include "uFouten.h"
#include "uPaden.h"
#include "uTekst.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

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

// Appends one line, trimmed, converted to UTF-16. Code units up to U+0020 are single bytes
// in UTF-8 and never part of a longer sequence, so trimming the bytes first is the same as
// trimming the decoded line.
void voegRegelToe(const char *begin, const char *eind, TRegels &regels)
{
    while (begin < eind && static_cast<unsigned char>(*begin) <= 0x20)
        ++begin;
    while (eind > begin && static_cast<unsigned char>(eind[-1]) <= 0x20)
        --eind;
    std::u16string &regel = regels.emplace_back();
    bool ascii = true;
    for (const char *p = begin; p < eind; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        regel.assign(begin, eind);
        return;
    }
    if (utf8::find_invalid(begin, eind) != eind)
        throw EEncodingError();
    regel.reserve(static_cast<size_t>(eind - begin));
    utf8::unchecked::utf8to16(begin, eind, std::back_inserter(regel));
}

// Cuts bytes into lines by the line-end rules. The bytes may come in blocks of any size:
// a line that a block leaves open is kept until its end arrives.
class RegelSnijder {
public:
    explicit RegelSnijder(TRegels &doel)
        : regels(doel)
    { }

    void voeg(const char *begin, const char *eind)
    {
        const char *p = begin;
        // A CR that ended the previous block and an LF that starts this one are one line end.
        if (naCr && p < eind && *p == '\n')
            ++p;
        naCr = false;
        // CR and LF never occur inside a multi-byte UTF-8 sequence, so the lines can be cut
        // before they are decoded.
        const char *regel = p;
        while (p < eind) {
            const char c = *p;
            if (c != '\r' && c != '\n') {
                ++p;
                continue;
            }
            if (open.empty()) {
                voegRegelToe(regel, p, regels);
            } else {
                open.append(regel, p);
                voegRegelToe(open.data(), open.data() + open.size(), regels);
                open.clear();
            }
            ++p;
            if (c == '\r') {
                if (p == eind)
                    naCr = true;
                else if (*p == '\n')
                    ++p;
            }
            regel = p;
        }
        open.append(regel, eind);
    }

    // The end of the text: a line without a line end still counts; a final line end opens
    // no further line.
    void klaar()
    {
        if (!open.empty())
            voegRegelToe(open.data(), open.data() + open.size(), regels);
        open.clear();
    }

private:
    TRegels &regels;
    std::string open;
    bool naCr = false;
};

void encodeerRegel(std::string &uit, const std::u16string &regel)
{
    voegUtf8Toe(uit, regel);
    uit.append("\r\n");
}

constexpr size_t blokGrootte = size_t(1) << 16;
constexpr char bom[] = "\xEF\xBB\xBF";

} // namespace

void decodeerRegels(const char *begin, const char *eind, TRegels &regels)
{
    // Counting the lines first lets the list grow once; one more place is kept for the empty
    // line that the subtitle normalisation appends.
    size_t aantal = 0;
    for (const char *p = begin; p < eind; ++p)
        if (*p == '\n' || (*p == '\r' && (p + 1 == eind || p[1] != '\n')))
            ++aantal;
    regels.reserve(regels.size() + aantal + 2);
    RegelSnijder snijder(regels);
    snijder.voeg(begin, eind);
    snijder.klaar();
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
        // The file is decoded block by block: a large file never has to be held whole.
        try {
            RegelSnijder snijder(deRegels);
            std::string blok(blokGrootte, '\0');
            bool eerste = true;
            size_t gelezen;
            while ((gelezen = std::fread(blok.data(), 1, blok.size(), f.get())) > 0) {
                const char *begin = blok.data();
                if (eerste && gelezen >= 3 && std::memcmp(begin, bom, 3) == 0)
                    begin += 3;
                eerste = false;
                snijder.voeg(begin, blok.data() + gelezen);
            }
            if (std::ferror(f.get()))
                throw EFOpenError(foutMelding("Cannot open file", fileNaam, errno ? errno : EIO));
            snijder.klaar();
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
    size_t grootte = 3;
    for (const auto &regel : regels)
        grootte += regel.size() + 2;
    std::string uit;
    uit.reserve(grootte);
    uit.append(bom);
    for (const auto &regel : regels)
        encodeerRegel(uit, regel);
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
    std::string blok;
    blok.reserve(2 * blokGrootte);
    blok.append(bom);
    bool geschreven = true;
    auto schrijf = [&] {
        geschreven = geschreven && std::fwrite(blok.data(), 1, blok.size(), f.get()) == blok.size();
        blok.clear();
    };
    try {
        for (const auto &regel : deRegels) {
            encodeerRegel(blok, regel);
            if (blok.size() >= blokGrootte)
                schrijf();
        }
        schrijf();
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
