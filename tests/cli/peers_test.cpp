// The subtitle files of other projects' test suites, as people find them in their folders,
// through lumaro-convert in both directions. The collection lies outside the project (beside
// the checkout, read-only); without it the tests say so and skip.
//
// Every file, whatever its name, is copied into a temporary folder. Nothing is said about
// which cues come out; what must hold for every file is: the program ends by itself within
// the time limit, with status 0 or 1; each message is one of the program's documented ones;
// a file converted has an output that is well-formed UTF-8 with the byte-order mark and
// CR LF line ends; a file that failed has none; and the input copy is unchanged.

#include "draaiHulp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using draaiHulp::leesAlles;
using draaiHulp::regels;
using draaiHulp::Uitkomst;

namespace {

const std::string bom = "\xEF\xBB\xBF";

// Long enough for the slowest build of the program (with sanitizers) on the whole collection;
// one file takes a small fraction of a second.
constexpr auto tijdslimiet = std::chrono::seconds(20);

// Well-formed UTF-8 as the Unicode standard defines it: no overlong forms, no encoded
// surrogates, nothing above U+10FFFF, no stray or missing continuation bytes. Returns the
// offset of the first fault, or npos.
size_t utf8Fout(const std::string &s)
{
    const auto *b = reinterpret_cast<const unsigned char *>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned c = b[i];
        size_t lengte = 0;
        unsigned laag = 0x80, hoog = 0xBF; // the range of the second byte
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            lengte = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            lengte = 3;
            if (c == 0xE0)
                laag = 0xA0;
            if (c == 0xED)
                hoog = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            lengte = 4;
            if (c == 0xF0)
                laag = 0x90;
            if (c == 0xF4)
                hoog = 0x8F;
        } else {
            return i;
        }
        if (i + lengte > n || b[i + 1] < laag || b[i + 1] > hoog)
            return i;
        for (size_t k = 2; k < lengte; ++k)
            if (b[i + k] < 0x80 || b[i + k] > 0xBF)
                return i;
        i += lengte;
    }
    return std::string::npos;
}

// What is wrong with an output file; empty when nothing is.
std::string uitvoerFout(const std::string &uit, bool naarVTT)
{
    if (uit.compare(0, bom.size(), bom) != 0)
        return "output does not begin with the byte-order mark";
    if (const size_t p = utf8Fout(uit); p != std::string::npos)
        return "output is not well-formed UTF-8 at byte " + std::to_string(p);
    // A SubRip output without cues is the byte-order mark alone.
    if (uit.size() == bom.size())
        return naarVTT ? "WebVTT output without its header" : "";
    if (naarVTT && uit.compare(bom.size(), 8, "WEBVTT\r\n") != 0)
        return "WebVTT output does not begin with its header";
    if (uit.size() < bom.size() + 2 || uit.compare(uit.size() - 2, 2, "\r\n") != 0)
        return "output does not end with CR LF";
    for (size_t i = bom.size(); i < uit.size(); ++i) {
        const bool losseCR = uit[i] == '\r' && (i + 1 == uit.size() || uit[i + 1] != '\n');
        const bool losseLF = uit[i] == '\n' && uit[i - 1] != '\r';
        if (losseCR || losseLF)
            return "output has a line end other than CR LF at byte " + std::to_string(i);
    }
    return "";
}

bool begintMet(const std::string &s, const std::string &begin)
{
    return s.compare(0, begin.size(), begin) == 0;
}

bool eindigtOp(const std::string &s, const std::string &eind)
{
    return s.size() >= eind.size() && s.compare(s.size() - eind.size(), eind.size(), eind) == 0;
}

// The note of a file that converts to an empty output; not a failure.
const char *const geenCues = "no cues found; the output is empty";

// "PATH:LINE: message" for what a file that converts left out; no failure.
bool isOpmerking(const std::string &rest)
{
    return rest == "text left out: a line holding \"-->\" that is no timing line";
}

// True when a line of stderr is one of the messages that the program documents, for the
// input at `invoer`.
bool gedocumenteerd(const std::string &regel, const std::string &invoer)
{
    if (!begintMet(regel, invoer + ":"))
        return false;
    // "PATH:LINE: message" for a time stamp that does not convert.
    size_t cijfers = invoer.size() + 1;
    while (cijfers < regel.size() && regel[cijfers] >= '0' && regel[cijfers] <= '9')
        ++cijfers;
    const bool metRegel = cijfers > invoer.size() + 1;
    if (!metRegel)
        cijfers = invoer.size();
    if (regel.compare(cijfers, 2, ": ") != 0)
        return false;
    const std::string rest = regel.substr(cijfers + 2);
    const std::string geenGetal = "' is not a valid integer value";
    if (begintMet(rest, "'") && eindigtOp(rest, geenGetal) && rest.size() > geenGetal.size())
        return true;
    if (metRegel)
        return isOpmerking(rest);
    // "<kind> file "<path>". <reason>", the reason being the system's and never empty.
    for (const char *soort : { "Cannot open file \"", "Cannot create file \"" }) {
        const size_t eindPad = rest.rfind("\". ");
        if (begintMet(rest, soort) && eindPad != std::string::npos && eindPad >= std::strlen(soort)
            && eindPad + 3 < rest.size())
            return true;
    }
    if (begintMet(rest, "the file could not be read as ") || begintMet(rest, "read as "))
        return true;
    for (const char *vast : { "No mapping for the Unicode character exists in the target "
                              "multi-byte code page",
             "No mapping for the Unicode character exists in the target multi-byte code page "
             "(the file is not UTF-8 and its encoding could not be told; name it with "
             "--encoding)",
             "not found", "not a regular file", "skipped: the output would replace the input",
             "out of memory", geenCues })
        if (rest == vast)
            return true;
    return false;
}

// Every file under the collection, in a fixed order.
std::vector<fs::path> peerBestanden(const fs::path &map)
{
    std::vector<fs::path> lijst;
    for (const auto &item : fs::recursive_directory_iterator(map))
        if (item.is_regular_file())
            lijst.push_back(item.path());
    std::sort(lijst.begin(), lijst.end());
    return lijst;
}

// What the run of the converter did, in words; empty when it ended by itself with 0 or 1.
std::string afwijking(const Uitkomst &a)
{
    const std::string fout = a.fout.empty() ? "" : "\n" + a.fout;
    if (a.vastgelopen)
        return "no end within " + std::to_string(tijdslimiet.count()) + " s";
#ifndef _WIN32
    if (a.signaal != 0)
        return std::string("ended by signal ") + strsignal(a.signaal) + fout;
#endif
    if (a.status != 0 && a.status != 1)
        return "exit status " + std::to_string(a.status) + fout;
    return "";
}

class PeerFiles : public draaiHulp::ProgrammaMap {
protected:
    PeerFiles()
        : ProgrammaMap("lumaro-peers-")
    { }

    // One file of the collection and its copy in the temporary folder.
    struct Geval {
        std::string naam; // its path in the collection, for the report
        std::string bytes;
        fs::path invoer;
        fs::path uitvoer;
    };

    void SetUp() override
    {
        corpus = LUMARO_CORPUS;
        if (!fs::is_directory(corpus))
            GTEST_SKIP() << "the peer-file collection was not found at " << corpus;
        ProgrammaMap::SetUp();
    }

    // Runs the converter with a time limit; a run that overstays it is killed.
    static Uitkomst draaiBegrensd(std::vector<std::string> args, const fs::path &foutPad)
    {
        draaiHulp::Draaiwijze wijze;
        wijze.foutPad = foutPad;
        wijze.tijdslimiet = tijdslimiet;
        return draaiHulp::draaiProgramma(std::move(args), wijze);
    }

    // Copies every file of the collection into a folder of its own. The copy takes the input
    // extension of the direction, as a user's file would, so that no file is skipped for
    // having the output's extension already.
    std::vector<Geval> kopieer(bool naarVTT) const
    {
        std::vector<Geval> gevallen;
        for (const fs::path &bron : peerBestanden(corpus)) {
            const fs::path plek = map / std::to_string(gevallen.size());
            fs::create_directory(plek);
            Geval g { fs::relative(bron, corpus).generic_string(), leesAlles(bron),
                plek / (naarVTT ? "peer.srt" : "peer.vtt"),
                plek / (naarVTT ? "peer.vtt" : "peer.srt") };
            fs::copy_file(bron, g.invoer);
            fs::permissions(g.invoer, fs::perms::owner_read | fs::perms::owner_write);
            gevallen.push_back(std::move(g));
        }
        return gevallen;
    }

    // A file failed when it has a message other than the notes of an empty output and of
    // the encoding it was read in.
    static bool mislukt(const Geval &g, const std::vector<std::string> &meldingen)
    {
        return std::any_of(meldingen.begin(), meldingen.end(), [&](const std::string &regel) {
            if (regel == draaiHulp::tekstVan(g.invoer) + ": " + geenCues)
                return false;
            if (begintMet(regel, draaiHulp::tekstVan(g.invoer) + ": read as "))
                return false;
            // A remark about a line left out of a file that converts.
            const std::string begin = draaiHulp::tekstVan(g.invoer) + ":";
            const size_t na = regel.find(": ", begin.size());
            return !begintMet(regel, begin) || na == std::string::npos
                || !isOpmerking(regel.substr(na + 2));
        });
    }

    // The rules for one file, once the run that converted it has ended by itself: a file
    // with messages (every one of them documented) has no output, unless its only message is
    // that it had no cues; a file converted has a well-formed one; its input is as it was.
    static void toets(const Geval &g, const std::vector<std::string> &meldingen, bool naarVTT,
        std::vector<std::string> &fouten)
    {
        auto meld = [&](const std::string &wat) { fouten.push_back(g.naam + ": " + wat); };
        for (const auto &regel : meldingen)
            if (!gedocumenteerd(regel, draaiHulp::tekstVan(g.invoer)))
                meld("message that is not a documented one: " + regel);
        const bool heeftUit = fs::exists(fs::symlink_status(g.uitvoer));
        const bool geconverteerd = !mislukt(g, meldingen);
        if (geconverteerd && !heeftUit)
            meld("converted without an output");
        else if (geconverteerd)
            if (const std::string f = uitvoerFout(leesAlles(g.uitvoer), naarVTT); !f.empty())
                meld(f);
        if (!geconverteerd && heeftUit)
            meld("failed, yet an output was left behind");
        if (leesAlles(g.invoer) != g.bytes)
            meld("the input was changed");
    }

    // Converts every file of the collection, first all in one batch, as a user converts a
    // folder, so that a file converted after another one shows what that one left behind.
    // When the batch does not end by itself with 0 or 1, each file is converted on its own
    // as well, to name the files that cause it. Reports each file that breaks a rule.
    void converteerAlles(bool naarVTT)
    {
        const std::vector<Geval> gevallen = kopieer(naarVTT);
        ASSERT_FALSE(gevallen.empty()) << corpus << " holds no files";
        const std::string richting = naarVTT ? "vtt" : "srt";
        std::vector<std::string> fouten;

        std::vector<std::string> args { "--quiet", "--to", richting, "--" };
        for (const auto &g : gevallen)
            args.push_back(draaiHulp::tekstVan(g.invoer));
        const Uitkomst batch = draaiBegrensd(args, map / "stderr.txt");
        int aantalMislukt = 0;
        if (const std::string a = afwijking(batch); a.empty()) {
            // Each message goes to the file whose path begins it.
            std::vector<std::vector<std::string>> meldingen(gevallen.size());
            for (const auto &regel : regels(batch.fout)) {
                const std::string begin = draaiHulp::tekstVan(map / "");
                const size_t eind = regel.find(begin.back(), begin.size());
                const bool vanGeval
                    = regel.compare(0, begin.size(), begin) == 0 && eind != std::string::npos;
                const size_t k = vanGeval ? std::stoul(regel.substr(begin.size(), eind)) : 0;
                if (vanGeval && k < gevallen.size())
                    meldingen[k].push_back(regel);
                else
                    fouten.push_back("message about no input: " + regel);
            }
            for (size_t k = 0; k < gevallen.size(); ++k) {
                toets(gevallen[k], meldingen[k], naarVTT, fouten);
                aantalMislukt += mislukt(gevallen[k], meldingen[k]) ? 1 : 0;
            }
            if ((batch.status == 0) != (aantalMislukt == 0))
                fouten.push_back("the batch ended with " + std::to_string(batch.status) + " after "
                    + std::to_string(aantalMislukt) + " failed files");
        } else {
            fouten.push_back("the batch of all files: " + a);
            for (const auto &g : gevallen) {
                fs::remove(g.uitvoer);
                const Uitkomst los = draaiBegrensd(
                    { "--quiet", "--to", richting, "--", draaiHulp::tekstVan(g.invoer) },
                    map / "stderr.txt");
                if (const std::string b = afwijking(los); !b.empty())
                    fouten.push_back(g.naam + ": " + b);
                else
                    toets(g, regels(los.fout), naarVTT, fouten);
            }
        }

        std::ostringstream lijst;
        for (const auto &f : fouten)
            lijst << "\n  " << f;
        EXPECT_TRUE(fouten.empty())
            << fouten.size() << " faults in " << gevallen.size() << " files:" << lijst.str();
        RecordProperty("files", static_cast<int>(gevallen.size()));
        RecordProperty("failed", aantalMislukt);
    }

    fs::path corpus;
};

TEST_F(PeerFiles, EveryFileConvertsToWebVtt)
{
    converteerAlles(true);
}

TEST_F(PeerFiles, EveryFileConvertsToSubRip)
{
    converteerAlles(false);
}

} // namespace
