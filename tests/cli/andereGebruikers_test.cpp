// lumaro-convert run by root or a service account over folders that other users can write:
// links they plant in the output folder, links to files they could not read, and outputs
// they own beside them. Each test runs in a folder of its own; the other users are made by
// giving files and links to other uids and by running the converter or a reader as them.

#include "draaiHulp.h"

// Other users are made of uids, chown and setuid, which Windows does not have.
#ifndef _WIN32

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using draaiHulp::Uitkomst;

namespace {

const std::string bom = "\xEF\xBB\xBF";
const std::string goedSRT = "1\n00:00:01,000 --> 00:00:02,000\nHello\n";
const std::string goedVTT = bom + "WEBVTT\r\n\r\n00:00:01.000 --> 00:00:02.000\r\nHello\r\n\r\n";
const std::string geheimSRT = "1\n00:00:01,000 --> 00:00:02,000\nthe private cue\n";

// The uids of the other users; no account needs to exist for them.
constexpr uid_t aanvaller = 65534;
constexpr uid_t dienst = 65533;

class AndereGebruikers : public draaiHulp::ProgrammaMap {
protected:
    AndereGebruikers()
        : ProgrammaMap("lumaro-gebruikers-", 60)
    { }

    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "files of other users can be made only as root";
        ProgrammaMap::SetUp();
        // Others may enter the test's folder, as they may a shared disk.
        fs::permissions(map, fs::perms(0755));
    }

    void geef(const std::string &naam, uid_t wie) const
    {
        ASSERT_EQ(lchown((map / naam).c_str(), wie, wie), 0) << naam;
    }

    void link(const std::string &doel, const std::string &naam, uid_t wie) const
    {
        fs::create_symlink(doel, map / naam);
        geef(naam, wie);
    }

    // Whether the user `wie` can open the file for reading.
    bool kanLezen(const std::string &naam, uid_t wie) const
    {
        const pid_t kind = fork();
        if (kind == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(wie) != 0 || setuid(wie) != 0)
                _exit(2);
            _exit(open((map / naam).c_str(), O_RDONLY) >= 0 ? 0 : 1);
        }
        int status = 0;
        waitpid(kind, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

// DIR/s1 is another user's link to a folder of root's (DIR being open to all), and a second
// DIR is itself such a link: root writes through neither. The file whose output folder is a
// link fails, the batch goes on; a DIR that is a link of another user converts nothing.
TEST_F(AndereGebruikers, LinksPlantedInTheOutputFolderAreNeverFollowed)
{
    maak("films/a.srt", goedSRT);
    maak("films/s1/e01.srt", goedSRT);
    maak("geheim/e01.vtt", "root's own");
    fs::permissions(map / "geheim", fs::perms(0700));
    fs::permissions(map / "geheim/e01.vtt", fs::perms(0600));
    fs::create_directory(map / "uit");
    fs::permissions(map / "uit", fs::perms(01777));
    link(pad("geheim"), "uit/s1", aanvaller);

    const Uitkomst u = draai({ "--to", "vtt", "--output-dir", "uit", "films" });

    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.fout,
        pad("films/s1/e01.srt") + ": the output folder \"" + pad("uit/s1")
            + "\" is a symbolic link\n");
    EXPECT_EQ(u.uit, "1 converted, 1 failed, 0 skipped, 0 without cues\n");
    EXPECT_EQ(lees("uit/a.vtt"), goedVTT);
    EXPECT_EQ(lees("geheim/e01.vtt"), "root's own");

    link(pad("geheim"), "uit2", aanvaller);
    const Uitkomst dir = draai({ "--to", "vtt", "--output-dir", "uit2", "films" });
    EXPECT_EQ(dir.status, 1);
    EXPECT_EQ(dir.fout, "uit2: not followed: a symbolic link owned by another user\n");
    EXPECT_EQ(lees("geheim/e01.vtt"), "root's own");
    EXPECT_FALSE(bestaat("geheim/a.vtt"));
}

// Run as root, a link that another user owns is not followed, at an input's name (found by
// the search or named) or as a folder on a named PATH; root's own links are.
TEST_F(AndereGebruikers, AsRootLinksOfOtherUsersAreNotFollowed)
{
    maak("geheim/secret.srt", geheimSRT);
    fs::permissions(map / "geheim", fs::perms(0700));
    fs::permissions(map / "geheim/secret.srt", fs::perms(0600));
    maak("boom/b.srt", goedSRT);
    link("../geheim/secret.srt", "boom/a.srt", aanvaller);
    maak("boom/a.vtt", "");
    geef("boom/a.vtt", aanvaller);
    fs::permissions(map / "boom/a.vtt", fs::perms(0666));
    link(pad("geheim"), "weg", aanvaller);

    const Uitkomst gezocht = draai({ "--to", "vtt", "boom" });
    EXPECT_EQ(gezocht.status, 1);
    EXPECT_EQ(gezocht.fout,
        pad("boom/a.srt") + ": not followed: a symbolic link owned by another user\n");
    EXPECT_EQ(gezocht.uit, "1 converted, 1 failed, 0 skipped, 0 without cues\n");
    EXPECT_EQ(lees("boom/a.vtt"), "");

    const Uitkomst genoemd = draai({ "--to", "vtt", "boom/a.srt", "weg/secret.srt" });
    EXPECT_EQ(genoemd.status, 1);
    EXPECT_EQ(genoemd.fout,
        "boom/a.srt: not followed: a symbolic link owned by another user\n"
        "weg/secret.srt: not followed: a symbolic link owned by another user\n");
    EXPECT_EQ(lees("boom/a.vtt"), "");
    EXPECT_FALSE(bestaat("geheim/secret.vtt"));

    link("../geheim/secret.srt", "boom/c.srt", 0);
    const Uitkomst eigen = draai({ "--to", "vtt", "boom/c.srt" });
    EXPECT_EQ(eigen.status, 0) << eigen.fout;
    EXPECT_EQ(fs::status(map / "boom/c.vtt").permissions(), fs::perms(0600));
}

// A service account converts a folder that another user can write. That user links a.srt to
// the account's private file and leaves their own a.vtt, readable and writable by all, beside
// it: the new a.vtt is the account's, and no one else may read it, as no one else could read
// its input. An output whose owner also owns the input keeps that owner when root converts.
TEST_F(AndereGebruikers, AnOutputLetsNoMorePeopleReadItThanItsInput)
{
    fs::create_directory(map / "dienst");
    maak("dienst/secret.srt", geheimSRT);
    fs::permissions(map / "dienst/secret.srt", fs::perms(0600));
    geef("dienst/secret.srt", dienst);
    geef("dienst", dienst);
    fs::permissions(map / "dienst", fs::perms(0700));
    fs::create_directory(map / "gedeeld");
    fs::permissions(map / "gedeeld", fs::perms(0777));
    link("../dienst/secret.srt", "gedeeld/a.srt", aanvaller);
    maak("gedeeld/a.vtt", "");
    geef("gedeeld/a.vtt", aanvaller);
    fs::permissions(map / "gedeeld/a.vtt", fs::perms(0666));

    draaiHulp::Draaiwijze w = wijze();
    w.gebruiker = dienst;
    w.groep = dienst;
    const Uitkomst u = draai({ "--to", "vtt", "gedeeld" }, w);

    EXPECT_EQ(u.status, 0) << u.fout;
    struct stat info { };
    ASSERT_EQ(lstat((map / "gedeeld/a.vtt").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, dienst);
    EXPECT_EQ(info.st_mode & 0777, 0622u);
    EXPECT_FALSE(kanLezen("gedeeld/a.vtt", aanvaller));
    EXPECT_TRUE(kanLezen("gedeeld/a.vtt", dienst));

    // Root converts files of another user: an old output of the input's owner stays theirs;
    // one of anyone else becomes root's.
    maak("eigen/b.srt", goedSRT);
    maak("eigen/b.vtt", "");
    maak("eigen/c.srt", goedSRT);
    maak("eigen/c.vtt", "");
    for (const char *naam : { "eigen/b.srt", "eigen/b.vtt", "eigen/c.srt" })
        geef(naam, aanvaller);
    geef("eigen/c.vtt", dienst);
    EXPECT_EQ(draai({ "--to", "vtt", "eigen" }).status, 0);
    ASSERT_EQ(lstat((map / "eigen/b.vtt").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, aanvaller);
    ASSERT_EQ(lstat((map / "eigen/c.vtt").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(lees("eigen/c.vtt"), goedVTT);
}

} // namespace

#endif
