// What lumaro-convert does when it is stopped, limited, or started in a hostile place: the
// process killed at any moment of writing, stop signals, closed or broken standard streams,
// names that are no UTF-8 or carry terminal escapes, paths beyond the system's limit, and a
// working directory that no longer exists. The real executable runs on a temporary folder,
// and nothing it could do wrong reaches outside it.

#include "draaiHulp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using draaiHulp::groteSRT;
using draaiHulp::leesAlles;
using draaiHulp::regels;
using draaiHulp::Uitkomst;
using mapHulp::verborgen;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {

#ifdef _WIN32
constexpr const char *geenPtrace
    = "the test follows the converter's system calls with ptrace, which is POSIX's";
#endif

const std::string bom = "\xEF\xBB\xBF";
const std::string goedSRT = "1\n00:00:01,000 --> 00:00:02,000\nHello\n";
const std::string goedVTT = bom + "WEBVTT\r\n\r\n00:00:01.000 --> 00:00:02.000\r\nHello\r\n\r\n";
const std::string slechtSRT = "1\n0:01,000 --> 00:00:02,000\nbad\n";
const std::string slechtMelding = "'0:' is not a valid integer value";

// The temporary files in a folder, by their mark: hidden, ending in the program's suffix;
// those of one output when `uitvoer` is given. (Unused on Windows, where its tests skip.)
[[maybe_unused]] std::vector<fs::path> tijdelijkeBestanden(
    const fs::path &map, const std::string &uitvoer = "")
{
    std::vector<fs::path> gevonden;
    for (const auto &e : fs::directory_iterator(map)) {
        const std::string naam = e.path().filename().string();
        if (naam.starts_with("." + uitvoer) && naam.size() > 11 && naam.ends_with(".lumaro-tmp"))
            gevonden.push_back(e.path());
    }
    return gevonden;
}

class VeiligSchrijven : public draaiHulp::ProgrammaMap {
protected:
    VeiligSchrijven()
        : ProgrammaMap("lumaro-veilig-", 60)
    { }

#ifndef _WIN32
    // Whether descriptor `fd` of thread `t` is open on a temporary file of `uitvoer`.
    static bool isTijdelijk(pid_t t, long fd, const std::string &uitvoer)
    {
        std::error_code fout;
        const std::string naam
            = fs::read_symlink("/proc/" + std::to_string(t) + "/fd/" + std::to_string(fd), fout)
                  .filename()
                  .string();
        return !fout && naam.starts_with("." + uitvoer + ".") && naam.ends_with(".lumaro-tmp");
    }

    // Runs a converter started with `gevolgd` under ptrace, stopping every thread at every
    // system call, and calls `bijSchrijven` at the entry of its `bij`-th write to a
    // temporary file of `uitvoer`, before that write is done; then lets it run to its end,
    // passing on its signals. `schrijven` counts the writes seen. Returns nothing where the
    // registers cannot be read here.
    std::optional<Uitkomst> volg(pid_t kind, const draaiHulp::Draaiwijze &w,
        const std::string &uitvoer, int bij, const std::function<void()> &bijSchrijven,
        int &schrijven) const
    {
        schrijven = 0;
        return volgAanroepen(kind, w, [&](pid_t t, long nummer, long fd) {
            if (nummer == SYS_write && fd > 2 && isTijdelijk(t, fd, uitvoer) && ++schrijven == bij)
                bijSchrijven();
        });
    }

    // The same, calling `bijIngang` with the thread, the call's number and its first
    // argument at the entry of every system call.
    static std::optional<Uitkomst> volgAanroepen(pid_t kind, const draaiHulp::Draaiwijze &w,
        const std::function<void(pid_t, long, long)> &bijIngang)
    {
        int status = 0;
        if (waitpid(kind, &status, 0) != kind)
            return std::nullopt;
        if (!WIFSTOPPED(status)) {
            Uitkomst vroeg;
            vroeg.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return vroeg;
        }
        ptrace(PTRACE_SETOPTIONS, kind, nullptr,
            PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACECLONE | PTRACE_O_EXITKILL);
        ptrace(PTRACE_SYSCALL, kind, nullptr, nullptr);
        std::map<pid_t, bool> inAanroep;
        std::set<pid_t> bekend { kind };
        Uitkomst uitkomst;
        for (;;) {
            const pid_t t = waitpid(-1, &status, __WALL);
            if (t < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (WIFEXITED(status) || WIFSIGNALED(status)) {
                if (t != kind)
                    continue;
                uitkomst.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                uitkomst.signaal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
                uitkomst.kernGedumpt = WIFSIGNALED(status) && WCOREDUMP(status);
                break;
            }
            if (!WIFSTOPPED(status))
                continue;
            const int signaal = WSTOPSIG(status);
            int doorgeven = 0;
            if (signaal == (SIGTRAP | 0x80)) {
                bool &binnen = inAanroep[t];
                binnen = !binnen;
                long nummer = -1, fd = -1;
#if defined(__x86_64__)
                user_regs_struct regs {};
                if (ptrace(PTRACE_GETREGS, t, nullptr, &regs) == 0) {
                    nummer = long(regs.orig_rax);
                    fd = long(regs.rdi);
                }
#elif defined(__aarch64__)
                user_pt_regs regs {};
                iovec io { &regs, sizeof regs };
                if (ptrace(PTRACE_GETREGSET, t, NT_PRSTATUS, &io) == 0) {
                    nummer = long(regs.regs[8]);
                    fd = long(regs.regs[0]);
                }
#else
                kill(kind, SIGKILL);
                waitpid(kind, &status, 0);
                return std::nullopt;
#endif
                if (binnen)
                    bijIngang(t, nummer, fd);
            } else if (signaal == SIGTRAP && (status >> 16) != 0) {
                // A new thread is announced; it starts with a stop of its own.
            } else if (signaal == SIGSTOP && bekend.insert(t).second) {
                // The first stop of a new thread.
            } else {
                doorgeven = signaal;
            }
            ptrace(PTRACE_SYSCALL, t, nullptr, doorgeven);
        }
        uitkomst.uit = leesAlles(w.uitPad);
        uitkomst.fout = leesAlles(w.foutPad);
        std::error_code fout;
        fs::remove(w.uitPad, fout);
        fs::remove(w.foutPad, fout);
        return uitkomst;
    }
#endif
};

// The converter is killed (SIGKILL, which nothing can catch) at 20 points spread over the
// writing of a large output: at the start of one write after another, from the first to the
// last. Each time the output is the old file, byte for byte; the only trace is the temporary
// file, whose name no later search takes for an input.
TEST_F(VeiligSchrijven, KilledAtAnyPointOfWritingTheOldOutputStandsWhole)
{
#ifdef _WIN32
    GTEST_SKIP() << geenPtrace;
#else
    const std::string srt = groteSRT(60000);
    const std::string oud
        = "WEBVTT\n\n00:00:05.000 --> 00:00:06.000\nthe old output, never half replaced\n";
    auto bereid = [&] {
        fs::remove_all(map / "d");
        maak("d/film.srt", srt);
        maak("d/film.vtt", oud);
    };

    // Once in full, to learn how many writes the output takes.
    bereid();
    draaiHulp::Draaiwijze w = wijze();
    w.gevolgd = true;
    int schrijven = 0;
    const pid_t eerste = draaiHulp::startProgramma({ "--to", "vtt", "d/film.srt" }, w);
    const auto heel = volg(
        eerste, w, "film.vtt", 0, [] {}, schrijven);
    if (!heel || heel->status == 77)
        GTEST_SKIP() << "the system calls of a process cannot be followed here";
    ASSERT_EQ(heel->status, 0) << heel->fout;
    const std::string nieuw = lees("d/film.vtt");
    ASSERT_GE(schrijven, 20) << "the output is too small to be written in 20 steps";
    const int allemaal = schrijven;

    for (int punt = 0; punt < 20; ++punt) {
        const int bij = 1 + punt * (allemaal - 1) / 19;
        SCOPED_TRACE("killed at the start of write " + std::to_string(bij) + " of "
            + std::to_string(allemaal));
        bereid();
        const pid_t kind = draaiHulp::startProgramma({ "--to", "vtt", "d/film.srt" }, w);
        const auto u = volg(
            kind, w, "film.vtt", bij, [&] { kill(kind, SIGKILL); }, schrijven);
        ASSERT_TRUE(u);
        EXPECT_EQ(u->signaal, SIGKILL);
        EXPECT_EQ(lees("d/film.vtt"), oud);
        const auto rest = tijdelijkeBestanden(map / "d");
        ASSERT_EQ(rest.size(), 1u);
        const std::string naam = rest.front().filename().string();
        EXPECT_THAT(naam, StartsWith(".film.vtt."));
        EXPECT_FALSE(naam.ends_with(".srt") || naam.ends_with(".vtt")) << naam;
        // What was written is the start of the new output, never more.
        const std::string begin = leesAlles(rest.front());
        EXPECT_EQ(begin, nieuw.substr(0, begin.size()));
        EXPECT_LT(begin.size(), nieuw.size());
    }

    // A search of the folder with its left-over passes the left-over by.
    fs::remove(map / "d/film.srt");
    maak("d/ander.vtt", "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nHi\n");
    const Uitkomst zoek = draai({ "--to", "srt", "d" });
    EXPECT_EQ(zoek.uit, "2 converted, 0 failed, 0 skipped, 0 without cues\n") << zoek.fout;
#endif
}

#ifndef _WIN32
// The path that descriptor `fd` of thread `t` is open on.
std::string leidtNaar(pid_t t, long fd)
{
    std::error_code fout;
    return fs::read_symlink("/proc/" + std::to_string(t) + "/fd/" + std::to_string(fd), fout)
        .string();
}
#endif

// Another user who owns a folder in a tree that root converts waits until their input has
// been read, then puts a link to a folder of root's in the folder's place. The converter is
// stopped as it closes the input, the folder is swapped, and it goes on: the output still
// goes into the folder the input was read from, and root's file of that name stays as it was.
TEST_F(VeiligSchrijven, AFolderSwappedForALinkAfterTheReadCannotMoveTheWrite)
{
#ifdef _WIN32
    GTEST_SKIP() << geenPtrace;
#else
    maak("boom/alice/film.srt", goedSRT);
    maak("geheim/film.vtt", "root's own");
    fs::permissions(map / "geheim/film.vtt", fs::perms(0600));
    draaiHulp::Draaiwijze w = wijze();
    w.gevolgd = true;
    const pid_t kind = draaiHulp::startProgramma({ "--to", "vtt", "boom" }, w);
    bool verwisseld = false;
    const auto u = volgAanroepen(kind, w, [&](pid_t t, long nummer, long fd) {
        if (nummer == SYS_close && !verwisseld && fd > 2
            && leidtNaar(t, fd).ends_with("/alice/film.srt")) {
            fs::rename(map / "boom/alice", map / "boom/alice.weg");
            fs::create_directory_symlink(map / "geheim", map / "boom/alice");
            verwisseld = true;
        }
    });
    if (!u || u->status == 77)
        GTEST_SKIP() << "the system calls of a process cannot be followed here";
    ASSERT_TRUE(verwisseld);
    EXPECT_EQ(u->status, 0) << u->fout;
    EXPECT_EQ(lees("geheim/film.vtt"), "root's own");
    EXPECT_EQ(lees("boom/alice.weg/film.vtt"), goedVTT);
#endif
}

// While it is written, the temporary file is its writer's alone, whatever the input's bits:
// another user cannot open it and read along. Its final bits come with the last byte.
TEST_F(VeiligSchrijven, TheTemporaryFileIsTheWritersAloneWhileItIsWritten)
{
#ifdef _WIN32
    GTEST_SKIP() << geenPtrace;
#else
    fs::permissions(map, fs::perms(0755));
    maak("film.srt", groteSRT(3000));
    fs::permissions(map / "film.srt", fs::perms(0644));
    draaiHulp::Draaiwijze w = wijze();
    w.gevolgd = true;
    const pid_t kind = draaiHulp::startProgramma({ "--to", "vtt", "film.srt" }, w);
    std::vector<fs::perms> bits;
    int schrijven = 0;
    const auto u = volg(
        kind, w, "film.vtt", 1,
        [&] {
            for (const fs::path &t : tijdelijkeBestanden(map, "film.vtt"))
                bits.push_back(fs::status(t).permissions());
        },
        schrijven);
    if (!u || u->status == 77)
        GTEST_SKIP() << "the system calls of a process cannot be followed here";
    EXPECT_EQ(u->status, 0) << u->fout;
    EXPECT_THAT(bits, ::testing::ElementsAre(fs::perms(0600)));
    EXPECT_EQ(fs::status(map / "film.vtt").permissions(), fs::perms(0644));
#endif
}

// An input cut short or grown while it is read is not converted from the part read: its
// size when opened and after the read differ, and the file fails.
TEST_F(VeiligSchrijven, AnInputThatChangesWhileItIsReadFails)
{
#ifdef _WIN32
    GTEST_SKIP() << geenPtrace;
#else
    for (const bool groeit : { true, false }) {
        SCOPED_TRACE(groeit ? "grown" : "cut short");
        const std::string srt = groteSRT(3000);
        maak("film.srt", srt);
        fs::remove(map / "film.vtt");
        draaiHulp::Draaiwijze w = wijze();
        w.gevolgd = true;
        const pid_t kind = draaiHulp::startProgramma({ "--to", "vtt", "film.srt" }, w);
        bool veranderd = false;
        const auto u = volgAanroepen(kind, w, [&](pid_t t, long nummer, long fd) {
            if (nummer == SYS_read && !veranderd && fd > 2
                && leidtNaar(t, fd).ends_with("/film.srt")) {
                fs::resize_file(map / "film.srt", groeit ? srt.size() + 4096 : srt.size() / 2);
                veranderd = true;
            }
        });
        if (!u || u->status == 77)
            GTEST_SKIP() << "the system calls of a process cannot be followed here";
        ASSERT_TRUE(veranderd);
        EXPECT_EQ(u->status, 1);
        EXPECT_EQ(u->fout, pad("film.srt") + ": the file changed while it was read\n");
        EXPECT_FALSE(bestaat("film.vtt"));
        EXPECT_THAT(verborgen(map), IsEmpty());
    }
#endif
}

// An input deleted after the search, before its turn, was asked for and not converted: it
// fails as "not found", and the batch says so in its count and exit status. One job, so that
// the second input's turn comes once the first has been read.
TEST_F(VeiligSchrijven, AnInputGoneBeforeItsTurnFails)
{
#ifdef _WIN32
    GTEST_SKIP() << geenPtrace;
#else
    maak("a.srt", goedSRT);
    maak("b.srt", goedSRT);
    draaiHulp::Draaiwijze w = wijze();
    w.gevolgd = true;
    const pid_t kind = draaiHulp::startProgramma({ "--jobs", "1", "--to", "vtt", "." }, w);
    bool weg = false;
    const auto u = volgAanroepen(kind, w, [&](pid_t t, long nummer, long fd) {
        if (nummer == SYS_close && !weg && fd > 2 && leidtNaar(t, fd).ends_with("/a.srt")) {
            fs::remove(map / "b.srt");
            weg = true;
        }
    });
    if (!u || u->status == 77)
        GTEST_SKIP() << "the system calls of a process cannot be followed here";
    ASSERT_TRUE(weg);
    EXPECT_EQ(u->status, 1);
    EXPECT_EQ(u->fout, pad("b.srt") + ": not found\n");
    EXPECT_EQ(u->uit, "1 converted, 1 failed, 0 skipped, 0 without cues\n");
    EXPECT_EQ(lees("a.vtt"), goedVTT);
    EXPECT_FALSE(bestaat("b.vtt"));
#endif
}

// With --sync every output's bytes reach the disk before it takes the output's name; without
// it the program does not wait for the disk.
TEST_F(VeiligSchrijven, SyncWritesTheBytesToTheDiskBeforeTheRename)
{
#ifdef _WIN32
    GTEST_SKIP() << geenPtrace;
#else
    maak("a.srt", goedSRT);
    for (const bool sync : { true, false }) {
        SCOPED_TRACE(sync ? "--sync" : "without --sync");
        draaiHulp::Draaiwijze w = wijze();
        w.gevolgd = true;
        std::vector<std::string> args { "--to", "vtt", "a.srt" };
        if (sync)
            args.insert(args.begin(), "--sync");
        const pid_t kind = draaiHulp::startProgramma(args, w);
        std::string volgorde;
        const auto u = volgAanroepen(kind, w, [&](pid_t, long nummer, long) {
            if (nummer == SYS_fdatasync || nummer == SYS_fsync)
                volgorde += "sync ";
            if (nummer == SYS_rename || nummer == SYS_renameat || nummer == SYS_renameat2)
                volgorde += "rename ";
        });
        if (!u || u->status == 77)
            GTEST_SKIP() << "the system calls of a process cannot be followed here";
        EXPECT_EQ(u->status, 0) << u->fout;
        EXPECT_EQ(volgorde, sync ? "sync rename " : "rename ");
        EXPECT_EQ(lees("a.vtt"), goedVTT);
    }
#endif
}

// A run killed outright leaves its temporary file; a later run that writes into that folder
// removes it once it can take the file's lock, which its writer held while it lived. A file
// whose lock is held (a run still writing), a link or a pipe of such a name, and the
// left-overs of folders the run does not write to stay.
TEST_F(VeiligSchrijven, LeftOversOfRunsThatAreGoneAreRemovedLiveOnesKept)
{
    maak("d/film.srt", goedSRT);
    maak("d/.film.vtt.dood0001.lumaro-tmp", "half of a killed run");
    maak("d/.film.vtt.levend01.lumaro-tmp", "being written");
    maak("elders/.x.vtt.dood0002.lumaro-tmp", "in a folder not written to");
    maak("elders/doel", "a link's target");
#ifdef _WIN32
    // Held as its writer holds it: shared only for deletion, and locked. No link or pipe can
    // be made here.
    const HANDLE levend = ::CreateFileW((map / "d/.film.vtt.levend01.lumaro-tmp").c_str(),
        GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(levend, INVALID_HANDLE_VALUE);
    OVERLAPPED plek {};
    ASSERT_TRUE(::LockFileEx(levend, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &plek));
    const std::vector<std::string> blijven { ".film.vtt.levend01.lumaro-tmp" };
#else
    fs::create_symlink("../elders/doel", map / "d/.link.vtt.abcdefgh.lumaro-tmp");
    ASSERT_EQ(mkfifo((map / "d/.pijp.vtt.abcdefgh.lumaro-tmp").c_str(), 0600), 0);
    const int levend = open((map / "d/.film.vtt.levend01.lumaro-tmp").c_str(), O_RDONLY);
    ASSERT_GE(levend, 0);
    ASSERT_EQ(flock(levend, LOCK_EX), 0);
    const std::vector<std::string> blijven { ".film.vtt.levend01.lumaro-tmp",
        ".link.vtt.abcdefgh.lumaro-tmp", ".pijp.vtt.abcdefgh.lumaro-tmp" };
#endif

    const Uitkomst u = draai({ "--to", "vtt", "d" });

    EXPECT_EQ(u.status, 0) << u.fout;
    EXPECT_EQ(lees("d/film.vtt"), goedVTT);
    EXPECT_THAT(verborgen(map / "d"), ::testing::UnorderedElementsAreArray(blijven));
    EXPECT_EQ(lees("elders/doel"), "a link's target");
    EXPECT_TRUE(bestaat("elders/.x.vtt.dood0002.lumaro-tmp"));

    // Once its writer is gone, the next run takes it.
#ifdef _WIN32
    ::CloseHandle(levend);
#else
    close(levend);
#endif
    EXPECT_EQ(draai({ "--to", "vtt", "d" }).status, 0);
    EXPECT_FALSE(bestaat("d/.film.vtt.levend01.lumaro-tmp"));
}

// Two runs at once in one folder, each removing what it takes for left-overs: neither takes
// the other's files in progress, and both convert everything.
TEST_F(VeiligSchrijven, TwoRunsAtOnceInOneFolderBothComplete)
{
    for (int i = 0; i < 300; ++i)
        maak("f" + std::to_string(100 + i) + ".srt", goedSRT);
    for (int ronde = 0; ronde < 3; ++ronde) {
        SCOPED_TRACE("round " + std::to_string(ronde));
        draaiHulp::Draaiwijze w1 = wijze(), w2 = wijze();
        w2.uitPad = map.parent_path() / (map.filename().string() + ".out2");
        w2.foutPad = map.parent_path() / (map.filename().string() + ".err2");
        const draaiHulp::Proces een
            = draaiHulp::startProgramma({ "--jobs", "2", "--to", "vtt", "." }, w1);
        const draaiHulp::Proces twee
            = draaiHulp::startProgramma({ "--jobs", "2", "--to", "vtt", "." }, w2);
        for (const auto &[kind, w] : { std::pair { een, w1 }, std::pair { twee, w2 } }) {
            const Uitkomst u = draaiHulp::wachtOpProgramma(kind, w);
            EXPECT_EQ(u.status, 0) << u.fout;
            EXPECT_EQ(u.uit, "300 converted, 0 failed, 0 skipped, 0 without cues\n");
            fs::remove(w.uitPad);
            fs::remove(w.foutPad);
        }
        for (int i = 0; i < 300; ++i)
            EXPECT_EQ(lees("f" + std::to_string(100 + i) + ".vtt"), goedVTT);
        EXPECT_THAT(verborgen(map), IsEmpty());
    }
}

// Stop signals reach a process on POSIX only.
#ifndef _WIN32
struct StopGeval {
    int signaal;
    const char *naam;
};

void PrintTo(const StopGeval &g, std::ostream *os)
{
    *os << g.naam;
}

class StopSignaal : public VeiligSchrijven, public ::testing::WithParamInterface<StopGeval> { };

// A stop signal in the middle of writing: the temporary file goes, the old output stays, the
// files converted before stay, and the program says what it did and then ends by the signal
// itself, as a shell loop over it must see (SIGQUIT without a core dump).
TEST_P(StopSignaal, FinishesNothingHalf)
{
    const StopGeval &g = GetParam();
    maak("a.srt", goedSRT);
    maak("m.srt", groteSRT(60000));
    maak("m.vtt", "the old output");
    maak("z.srt", goedSRT);
    draaiHulp::Draaiwijze w = wijze();
    w.gevolgd = true;
    w.kernToegestaan = true;
    // One job: a.vtt is written before m.vtt, z.vtt after it.
    const pid_t kind = draaiHulp::startProgramma({ "--jobs", "1", "--to", "vtt", "." }, w);
    int schrijven = 0;
    const auto gevolgd = volg(
        kind, w, "m.vtt", 2, [&] { kill(kind, g.signaal); }, schrijven);
    if (!gevolgd || gevolgd->status == 77)
        GTEST_SKIP() << "the system calls of a process cannot be followed here";
    const Uitkomst &u = *gevolgd;

    EXPECT_EQ(u.status, -1);
    EXPECT_EQ(u.signaal, g.signaal);
    EXPECT_FALSE(u.kernGedumpt);
    EXPECT_FALSE(bestaat("core"));
    EXPECT_EQ(u.fout,
        std::string("lumaro-convert: stopped by ") + g.naam
            + "; files being written were removed, their old outputs kept\n");
    EXPECT_EQ(lees("a.vtt"), goedVTT);
    // On a busy machine the worker may finish m.vtt, and even z.vtt, before the main thread
    // acts on the signal; each such output is the new one, whole. Never anything between,
    // and never a file reported as failed because the stop removed its temporary file.
    const bool mKlaar = lees("m.vtt") != "the old output";
    if (mKlaar) {
        EXPECT_TRUE(lees("m.vtt").ends_with("line 59999\r\n\r\n"));
    }
    const bool zKlaar = bestaat("z.vtt");
    if (zKlaar) {
        EXPECT_TRUE(mKlaar);
        EXPECT_EQ(lees("z.vtt"), goedVTT);
    }
    // Every output counted is whole; the one finished as the signal came may go uncounted,
    // as its report is held back once the stop is under way.
    const int klaar = 1 + int(mKlaar) + int(zKlaar);
    const int geteld = std::atoi(u.uit.c_str());
    EXPECT_TRUE(geteld == klaar || (geteld == klaar - 1 && klaar > 1)) << u.uit;
    EXPECT_TRUE(u.uit.ends_with(" converted, 0 failed, 0 skipped, 0 without cues\n")) << u.uit;
    EXPECT_THAT(verborgen(map), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignaal,
    ::testing::Values(StopGeval { SIGINT, "SIGINT" }, StopGeval { SIGTERM, "SIGTERM" },
        StopGeval { SIGHUP, "SIGHUP" }, StopGeval { SIGQUIT, "SIGQUIT" }),
    [](const auto &geval) { return std::string(geval.param.naam); });
#endif

// With stderr closed, the first file the program opens would become descriptor 2, and the
// messages of other files would be written into it. Several jobs write at once here.
TEST_F(VeiligSchrijven, ClosedStderrNeverReachesAnOutput)
{
#ifdef _WIN32
    GTEST_SKIP() << "a closed descriptor 2, which the next file opened would take, is POSIX's";
#endif
    for (int i = 0; i < 120; ++i)
        maak("f" + std::to_string(100 + i) + ".srt", i % 3 == 1 ? slechtSRT : goedSRT);
    draaiHulp::Draaiwijze w = wijze();
    w.foutDicht = true;

    const Uitkomst u = draai({ "--jobs", "2", "--to", "vtt", "." }, w);

    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.uit, "80 converted, 40 failed, 0 skipped, 0 without cues\n");
    for (int i = 0; i < 120; ++i) {
        const std::string naam = "f" + std::to_string(100 + i) + ".vtt";
        if (i % 3 == 1)
            EXPECT_FALSE(bestaat(naam)) << naam;
        else
            EXPECT_EQ(lees(naam), goedVTT) << naam;
    }
}

// A reader that has gone (`| head -c1`) ends nothing: the batch converts every file. Only a
// summary that cannot be written gives status 1.
TEST_F(VeiligSchrijven, BrokenStandardStreamsAreOrdinaryErrors)
{
#ifdef _WIN32
    GTEST_SKIP() << "a pipe whose reader has gone (SIGPIPE) and /dev/full are POSIX's";
#endif
    maak("a.srt", goedSRT);
    maak("b.srt", slechtSRT);
    maak("c.srt", goedSRT);

    draaiHulp::Draaiwijze fout = wijze();
    fout.foutPijpDicht = true;
    const Uitkomst zonderFout = draai({ "--to", "vtt", "." }, fout);
    EXPECT_EQ(zonderFout.signaal, 0);
    EXPECT_EQ(zonderFout.status, 1);
    EXPECT_EQ(zonderFout.uit, "2 converted, 1 failed, 0 skipped, 0 without cues\n");
    EXPECT_EQ(lees("c.vtt"), goedVTT);

    fs::remove(map / "b.srt");
    for (const bool pijp : { true, false }) {
        SCOPED_TRACE(pijp ? "stdout a closed pipe" : "stdout /dev/full");
        fs::remove(map / "c.vtt");
        draaiHulp::Draaiwijze uit = wijze();
        uit.uitPijpDicht = pijp;
        uit.uitVol = !pijp;
        const Uitkomst u = draai({ "--to", "vtt", "." }, uit);
        EXPECT_EQ(u.signaal, 0);
        EXPECT_EQ(u.status, 1);
        EXPECT_EQ(u.fout,
            std::string("lumaro-convert: cannot write the summary: ")
                + std::strerror(pijp ? EPIPE : ENOSPC) + "\n");
        EXPECT_EQ(lees("c.vtt"), goedVTT);
    }

    // Under --quiet nothing goes to stdout, so nothing fails there.
    draaiHulp::Draaiwijze stil = wijze();
    stil.uitPijpDicht = true;
    EXPECT_EQ(draai({ "--quiet", "--to", "vtt", "." }, stil).status, 0);
}

// Names that are no UTF-8 are found, converted (the output's name is the input's bytes with
// the extension changed) and shown with \xHH; escape sequences and line breaks in a name
// reach the terminal escaped, so that a name can neither retitle it nor forge a line.
TEST_F(VeiligSchrijven, NamesThatAreNoUtf8OrHoldEscapesAreConvertedAndShownSafely)
{
#ifdef _WIN32
    GTEST_SKIP() << "names on Windows are UTF-16 and hold no control characters";
#endif
    maak("caf\xE9.srt", goedSRT);
    maak("x\x1B]0;owned\x07\nFORGED: skipped.srt", slechtSRT);
    maak("map\xFF/diep.srt", goedSRT);

    const Uitkomst u = draai({ "--to", "vtt", "." });

    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(
        u.fout, pad("x\\e]0;owned\\x07\\nFORGED: skipped.srt") + ":2: " + slechtMelding + "\n");
    EXPECT_EQ(u.uit, "2 converted, 1 failed, 0 skipped, 0 without cues\n");
    EXPECT_EQ(lees("caf\xE9.vtt"), goedVTT);
    EXPECT_EQ(lees("map\xFF/diep.vtt"), goedVTT);

    // Given by name, with the messages of a file that fails.
    fs::remove(map / "caf\xE9.vtt");
    fs::create_directory(map / "caf\xE9.vtt");
    const Uitkomst genoemd = draai({ "--to", "vtt", "caf\xE9.srt" });
    EXPECT_EQ(genoemd.status, 1);
    EXPECT_THAT(genoemd.fout,
        StartsWith(pad("caf\\xE9.srt") + ": Cannot create file \"" + pad("caf\\xE9.vtt") + "\". "));
}

#ifndef _WIN32
// Removes a tree whose paths are longer than the system takes, one name at a time.
void verwijderDiep(int ouder, const char *naam)
{
    const int fd = openat(ouder, naam, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd >= 0) {
        if (DIR *dir = fdopendir(dup(fd))) {
            std::vector<std::string> namen;
            while (const dirent *e = readdir(dir))
                if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..")
                    namen.emplace_back(e->d_name);
            closedir(dir);
            for (const std::string &n : namen)
                if (unlinkat(fd, n.c_str(), 0) != 0)
                    verwijderDiep(fd, n.c_str());
        }
        close(fd);
    }
    unlinkat(ouder, naam, AT_REMOVEDIR);
}
#endif

// A path longer than the system's 4096 bytes is never passed over in silence: the folder
// that a search cannot enter, and a file named, fail with the system's reason.
TEST_F(VeiligSchrijven, PathsLongerThanTheSystemTakesFailWithItsReason)
{
#ifdef _WIN32
    GTEST_SKIP() << "the limit of 4096 bytes a path is POSIX's; long paths on Windows are "
                    "cli_windows_tests'";
#else
    maak("a.srt", goedSRT);
    const std::string deel(200, 'd');
    int fd = open(map.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(mkdirat(fd, "diep", 0755), 0);
    int huidig = openat(fd, "diep", O_RDONLY | O_DIRECTORY);
    close(fd);
    std::string relatief = "diep";
    for (int i = 0; i < 22; ++i) {
        ASSERT_EQ(mkdirat(huidig, deel.c_str(), 0755), 0);
        const int volgende = openat(huidig, deel.c_str(), O_RDONLY | O_DIRECTORY);
        close(huidig);
        huidig = volgende;
        relatief += "/" + deel;
    }
    const int bestand = openat(huidig, "x.srt", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(bestand, 0);
    ASSERT_EQ(write(bestand, goedSRT.data(), goedSRT.size()), ssize_t(goedSRT.size()));
    close(bestand);
    close(huidig);

    const Uitkomst u = draai({ "--to", "vtt", ".", relatief + "/x.srt" });

    EXPECT_EQ(u.status, 1);
    const auto meldingen = regels(u.fout);
    ASSERT_EQ(meldingen.size(), 2u) << u.fout;
    EXPECT_THAT(meldingen[0], StartsWith(pad("diep/" + deel)));
    EXPECT_THAT(meldingen[0], EndsWith(": cannot read the folder: File name too long"));
    EXPECT_EQ(meldingen[1], relatief + "/x.srt: File name too long");
    EXPECT_EQ(u.uit, "1 converted, 2 failed, 0 skipped, 0 without cues\n");

    const int m = open(map.c_str(), O_RDONLY | O_DIRECTORY);
    verwijderDiep(m, "diep");
    close(m);
#endif
}

#ifndef _WIN32
// Runs the converter in a private mount namespace whose root holds the system's programs
// and libraries read-only, a bait file at its top, and nothing of the real machine else:
// were "." ever taken for "/", the bait would be converted, and nothing outside could be.
// `bereid` runs inside, after the change of root, and leaves the working directory where
// the converter is to start. Returns nothing when the namespace cannot be made (not root, a
// container without the right), the report otherwise: "STATUS BAIT".
std::optional<std::string> draaiInEigenWortel(
    const fs::path &map, const std::function<bool()> &bereid, const fs::path &foutPad)
{
    const fs::path wortel = map / "wortel";
    const fs::path verslag = map / "verslag.txt";
    fs::create_directory(wortel);
    const pid_t kind = fork();
    if (kind == 0) {
        const int fout = open(foutPad.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int uit = open(verslag.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fout < 0 || uit < 0)
            _exit(126);
        if (unshare(CLONE_NEWNS) != 0
            || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount("tmpfs", wortel.c_str(), "tmpfs", 0, "size=16m,mode=755") != 0)
            _exit(77);
        auto bind = [&](const fs::path &bron, const fs::path &doel) {
            return mount(bron.c_str(), doel.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0
                && mount(nullptr, doel.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr)
                == 0;
        };
        for (const char *naam :
            { "usr", "lib", "lib64", "lib32", "libx32", "bin", "sbin", "etc" }) {
            const fs::path bron = fs::path("/") / naam;
            std::error_code ec;
            const auto soort = fs::symlink_status(bron, ec);
            if (fs::is_symlink(soort))
                fs::create_symlink(fs::read_symlink(bron), wortel / naam, ec);
            else if (fs::is_directory(soort)
                && (!fs::create_directory(wortel / naam, ec) || !bind(bron, wortel / naam)))
                _exit(77);
        }
        fs::create_directory(wortel / "proc");
        fs::create_directory(wortel / "dev");
        draaiHulp::schrijfAlles(wortel / "dev/null", "");
        draaiHulp::schrijfAlles(wortel / "lumaro-convert", "");
        draaiHulp::schrijfAlles(wortel / "lokaas.srt", goedSRT);
        draaiHulp::schrijfAlles(wortel / "diep/lokaas.srt", goedSRT);
        if (!bind("/dev/null", wortel / "dev/null")
            || !bind(LUMARO_CONVERT, wortel / "lumaro-convert")
            || mount("proc", (wortel / "proc").c_str(), "proc", 0, nullptr) != 0
            || chroot(wortel.c_str()) != 0 || chdir("/") != 0 || !bereid())
            _exit(77);
        const pid_t omgezet = fork();
        if (omgezet == 0) {
            if (dup2(fout, 2) < 0 || dup2(fout, 1) < 0)
                _exit(126);
            char naam[] = "/lumaro-convert";
            char a1[] = "--to", a2[] = "vtt", a3[] = ".";
            char *argv[] = { naam, a1, a2, a3, nullptr };
            execv(naam, argv);
            _exit(127);
        }
        int status = 0;
        waitpid(omgezet, &status, 0);
        const bool lokaasGeraakt
            = access("/lokaas.vtt", F_OK) == 0 || access("/diep/lokaas.vtt", F_OK) == 0;
        const std::string regel = std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + " "
            + (lokaasGeraakt ? "converted" : "untouched");
        if (write(uit, regel.data(), regel.size()) < 0)
            _exit(126);
        _exit(0);
    }
    int status = 0;
    waitpid(kind, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        return std::nullopt;
    return leesAlles(verslag);
}
#endif

// A current directory that was deleted, or whose path is longer than the system can give,
// has no name: a relative PATH then fails with the reason, and is never one below "/". The
// fault this guards against once converted every subtitle file of a machine.
TEST_F(VeiligSchrijven, UnresolvableCurrentDirectoryIsAnErrorNeverTheRoot)
{
#ifdef _WIN32
    GTEST_SKIP() << "the test needs a private mount namespace and chroot, which are Linux's";
#else
    const fs::path foutPad = map / "fout.txt";
    const auto weg = draaiInEigenWortel(
        map,
        [] {
            return mkdir("/werk", 0755) == 0 && mkdir("/werk/weg", 0755) == 0
                && chdir("/werk/weg") == 0 && rmdir("/werk/weg") == 0;
        },
        foutPad);
    if (!weg)
        GTEST_SKIP() << "no private mount namespace here (needs root and the right to mount); "
                        "the converter is never run against the real root";
    EXPECT_EQ(*weg, "1 untouched");
    EXPECT_EQ(leesAlles(foutPad),
        ".: cannot resolve the current directory: No such file or directory\n"
        "0 converted, 1 failed, 0 skipped, 0 without cues\n");

    const auto lang = draaiInEigenWortel(
        map,
        [] {
            const std::string deel(250, 'l');
            if (mkdir("/werk", 0755) != 0 || chdir("/werk") != 0)
                return false;
            for (int i = 0; i < 18; ++i)
                if (mkdir(deel.c_str(), 0755) != 0 || chdir(deel.c_str()) != 0)
                    return false;
            return true;
        },
        foutPad);
    ASSERT_TRUE(lang);
    EXPECT_EQ(*lang, "1 untouched");
    // The C library finds the long name by walking up the tree; a path that long is then
    // refused by the system. Either way "." fails with the system's reason.
    EXPECT_THAT(leesAlles(foutPad), StartsWith(".: "));
    EXPECT_THAT(leesAlles(foutPad), HasSubstr("File name too long\n"));
#endif
}

} // namespace
