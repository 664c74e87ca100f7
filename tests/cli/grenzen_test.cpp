// lumaro-convert at the limits of the machine it runs on: memory that runs out, and threads
// that cannot be started. Neither ends the program by abort or terminate: the file that does
// not fit fails with "out of memory" and the next converts; the files are converted with the
// threads there are. The real executable runs on a temporary folder.

#include "draaiHulp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using draaiHulp::groteSRT;
using draaiHulp::regels;
using draaiHulp::Uitkomst;
using mapHulp::verborgen;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

namespace {

const std::string bom = "\xEF\xBB\xBF";
const std::string goedSRT = "1\n00:00:01,000 --> 00:00:02,000\nHello\n";
const std::string goedVTT = bom + "WEBVTT\r\n\r\n00:00:01.000 --> 00:00:02.000\r\nHello\r\n\r\n";

constexpr rlim_t mebi = rlim_t(1) << 20;

class MachineLimits : public draaiHulp::ProgrammaMap {
protected:
    MachineLimits()
        : ProgrammaMap("lumaro-grenzen-", 120)
    { }

    Uitkomst draaiBinnen(std::vector<std::string> args, rlim_t ruimte) const
    {
        draaiHulp::Draaiwijze w = wijze();
        w.adresRuimte = ruimte;
        return draai(std::move(args), w);
    }
};

// The file that does not fit in the address space fails with "out of memory", and the small
// files after it convert, at every limit from the least that the program needs to convert a
// small file up to one where the large file nearly fits; with one job and with two. Before
// the programs had their own operator new, the allocator ended the process by abort() at
// most of these limits, with no message and no summary.
TEST_F(MachineLimits, MemoryThatRunsOutCostsOnlyTheFileThatNeedsIt)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no limit of a process's address space (RLIMIT_AS)";
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve address space of their own and bring their own "
                    "operator new";
#endif
    maak("klein.srt", goedSRT);
    // The least address space in which a small file converts, to 16 MiB.
    std::optional<rlim_t> basis;
    for (rlim_t ruimte = 32 * mebi; ruimte <= 1024 * mebi && !basis; ruimte += 16 * mebi)
        if (draaiBinnen({ "--jobs", "1", "--to", "vtt", "klein.srt" }, ruimte).status == 0)
            basis = ruimte;
    ASSERT_TRUE(basis) << "even 1 GiB of address space does not convert a small file";
    fs::remove(map / "klein.srt");
    fs::remove(map / "klein.vtt");

    // About 50 MB, which takes the program some 200 MB to convert.
    const std::string groot = groteSRT(1'000'000);
    maak("a-groot.srt", groot);
    maak("b-klein.srt", goedSRT);
    maak("c-klein.srt", goedSRT);
    const std::vector<std::string> namen { "a-groot", "b-klein", "c-klein" };
    int zonderGeheugen = 0;
    for (const rlim_t extra : { 0, 24, 64, 128, 200 }) {
        const rlim_t ruimte = *basis + extra * mebi;
        SCOPED_TRACE(std::to_string(ruimte / mebi) + " MiB");
        for (const std::string &naam : namen)
            fs::remove(map / (naam + ".vtt"));

        const Uitkomst u = draaiBinnen({ "--jobs", "1", "--to", "vtt", "." }, ruimte);

        EXPECT_EQ(u.signaal, 0) << u.fout;
        EXPECT_EQ(lees("b-klein.vtt"), goedVTT);
        EXPECT_EQ(lees("c-klein.vtt"), goedVTT);
        if (u.status == 1) {
            ++zonderGeheugen;
            EXPECT_EQ(u.fout, pad("a-groot.srt") + ": out of memory\n");
            EXPECT_EQ(u.uit, "2 converted, 1 failed, 0 skipped, 0 without cues\n");
            EXPECT_FALSE(bestaat("a-groot.vtt"));
        } else {
            EXPECT_EQ(u.status, 0) << u.fout;
            EXPECT_EQ(u.uit, "3 converted, 0 failed, 0 skipped, 0 without cues\n");
            EXPECT_TRUE(lees("a-groot.vtt").ends_with("line 999999\r\n\r\n"));
        }
        EXPECT_THAT(verborgen(map), IsEmpty());
    }
    EXPECT_GE(zonderGeheugen, 3) << "the large file fitted at nearly every limit";

    // Two workers share the memory: a small file converted while the large one holds most
    // of it may find none left. Each file is then converted whole or fails with the message.
    for (const rlim_t extra : { 64, 200 }) {
        const rlim_t ruimte = *basis + extra * mebi;
        SCOPED_TRACE(std::to_string(ruimte / mebi) + " MiB, two jobs");
        for (const std::string &naam : namen)
            fs::remove(map / (naam + ".vtt"));

        const Uitkomst u = draaiBinnen({ "--jobs", "2", "--to", "vtt", "." }, ruimte);

        EXPECT_EQ(u.signaal, 0) << u.fout;
        std::string verwacht;
        int omgezet = 0;
        for (const std::string &naam : namen) {
            if (!bestaat(naam + ".vtt")) {
                verwacht += pad(naam + ".srt") + ": out of memory\n";
                continue;
            }
            ++omgezet;
            EXPECT_TRUE(
                lees(naam + ".vtt")
                    .ends_with(naam == "a-groot" ? "line 999999\r\n\r\n" : "Hello\r\n\r\n"));
        }
        EXPECT_EQ(u.fout, verwacht);
        EXPECT_EQ(u.status, omgezet == 3 ? 0 : 1);
        EXPECT_EQ(u.uit,
            std::to_string(omgezet) + " converted, " + std::to_string(3 - omgezet)
                + " failed, 0 skipped, 0 without cues\n");
        EXPECT_THAT(verborgen(map), IsEmpty());
    }
}

// A user may have only so many processes (ulimit -u, a container's pids.max): the converter
// starts the workers that it can, converts every file with them, with its own thread when
// not one could be started, and says once how many run.
TEST_F(MachineLimits, ThreadsThatCannotStartLeaveTheWorkToThoseThatDid)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no limit of the processes of a user (RLIMIT_NPROC)";
#else
    if (geteuid() != 0)
        GTEST_SKIP() << "a limit of processes binds a user of its own, which only root can "
                        "run the converter as";
    for (fs::path p = map.parent_path(); p != p.root_path(); p = p.parent_path())
        if ((fs::status(p).permissions() & fs::perms::others_exec) == fs::perms::none)
            GTEST_SKIP() << p << " cannot be entered by the user the test runs the converter as";
    fs::permissions(map, fs::perms::all);
    // A user that runs nothing else, so that the limit counts only the converter's threads.
    const uid_t gebruiker = 61000 + uid_t(getpid() % 1000);

    // One process for the converter's own thread, or a few threads besides (whether the
    // limit counts the thread being started differs with the kernel). Each file takes long
    // enough that no worker ends, and so frees its place under the limit, before the last
    // one is tried.
    struct Geval {
        rlim_t processen;
        const char *melding;
    };
    for (const Geval &g :
        { Geval { 1, "1 job runs, not 6" }, Geval { 3, "[2-4] jobs run, not 6" } }) {
        SCOPED_TRACE(std::to_string(g.processen) + " processes");
        for (int i = 0; i < 6; ++i) {
            const std::string naam = "f" + std::to_string(i);
            maak(naam + ".srt", draaiHulp::groteSRT(20000));
            fs::remove(map / (naam + ".vtt"));
        }
        draaiHulp::Draaiwijze w = wijze();
        w.gebruiker = gebruiker;
        w.groep = gebruiker;
        w.processen = g.processen;

        const Uitkomst u = draai({ "--jobs", "64", "--to", "vtt", "." }, w);

        EXPECT_EQ(u.signaal, 0) << u.fout;
        EXPECT_EQ(u.status, 0) << u.fout;
        EXPECT_THAT(u.fout,
            MatchesRegex(std::string("lumaro-convert: ") + g.melding
                + ": the system lets no more threads start \\(Resource temporarily "
                  "unavailable\\)\n"));
        EXPECT_EQ(u.uit, "6 converted, 0 failed, 0 skipped, 0 without cues\n");
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(lees("f" + std::to_string(i) + ".vtt").ends_with("line 19999\r\n\r\n"))
                << i;
        EXPECT_THAT(verborgen(map), IsEmpty());
    }
#endif
}

} // namespace
