/*
 * Exercises LinuxDesktop's file, lock, environment and launcher services against a real folder
 * under the system temporary directory. NonWindowDesktop reduces the window, message and clipboard
 * services to no-ops or empty results, so no display is needed. The ScratchFolder fixture names
 * its folder after the process id and the test, recreates it in SetUp and removes it in TearDown.
 * Tests that change HOME, XDG_CONFIG_HOME, PATH or the umask set them back before ending, because
 * the whole process shares them.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "desktop/AnsiCodec.h"
#include "desktop/linux/LinuxDesktop.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// The non-window services under test; the window services are not used here.
class NonWindowDesktop : public LinuxDesktop {
public:
    using LinuxDesktop::LinuxDesktop;
    void EndProgram() override {}
    void ShowMessage(const std::u16string&, MessageIcon, const std::u16string&) override {}
    void Beep() override {}
    void ClipboardClear() override {}
    void ClipboardSetText(const std::u16string&) override {}
    std::u16string ClipboardGetText() override { return u""; }
    bool ActivateWindow(const std::u16string&) override { return false; }
    WindowId FindWindowByTitle(const std::u16string&) override { return 0; }
    void SendCopyDataMessage(WindowId, std::uint32_t, const std::string&) override {}
};

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs and separate tests out of each other's
        // folders. remove_all first clears anything an earlier run left there.
        folder_ = fs::temp_directory_path() /
                  ("kelvora-desktop-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // Owner permissions are restored first, so permissions changed by a test cannot stop
        // remove_all.
        fs::permissions(folder_, fs::perms::owner_all);
        fs::remove_all(folder_);
    }
    std::u16string Path(const std::string& name) const {
        // Paths go through UTF-8 into the UTF-16 form that the desktop services take.
        return FromUtf8((folder_ / name).string());
    }
    static std::string Bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path folder_;
    // Three arguments, one of them with quotes, so that CommandLine joining can be checked. The
    // quotes stay part of the text.
    NonWindowDesktop desktop_{std::vector<std::string>{"Title>>>100-0001", "two", "\"quoted\""}};
};

TEST_F(ScratchFolder, CommandLineJoinsTheArgumentsWithSingleSpaces) {
    EXPECT_EQ(desktop_.CommandLine(), u"Title>>>100-0001 two \"quoted\"");
    // With no arguments the command line is empty, not a lone space.
    EXPECT_EQ(NonWindowDesktop(std::vector<std::string>{}).CommandLine(), u"");
}

TEST_F(ScratchFolder, WritesCp932WithLineEndsAndReadsItBack) {
    desktop_.WriteTextFile(Path("rvtC.sys"), u"100-0001\r\n東京都千代田区千代田\r\n\r\n");
    // On disk the text is exactly its CP932 bytes, with the CRLF line ends kept as written.
    EXPECT_EQ(Bytes(folder_ / "rvtC.sys"),
              EncodeCp932(u"100-0001\r\n東京都千代田区千代田\r\n\r\n"));
    EXPECT_EQ(desktop_.ReadTextFile(Path("rvtC.sys")), u"100-0001\r\n東京都千代田区千代田\r\n\r\n");
    // Only the target remains, so the temporary file used for the write is gone afterwards.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

TEST_F(ScratchFolder, AReplacementKeepsTheOldPermissionsAndANewFileFollowsTheUmask) {
    // Under umask 022 a new file gets owner read-write plus group and others read. Replacing the
    // owner-only file keeps owner-only instead of taking the umask.
    const mode_t oldMask = ::umask(022);
    desktop_.WriteTextFile(Path("qlKEN_ALL.CSV"), u"new");
    std::ofstream(folder_ / "private") << "old";
    fs::permissions(folder_ / "private", fs::perms::owner_read | fs::perms::owner_write);
    desktop_.WriteTextFile(Path("private"), u"new");
    ::umask(oldMask);
    EXPECT_EQ(fs::status(folder_ / "qlKEN_ALL.CSV").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    EXPECT_EQ(fs::status(folder_ / "private").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ScratchFolder, AFailedReplaceLeavesTheOldFileIntact) {
    // The temporary file cannot be created: a name of 250 bytes is valid, the temporary file's
    // longer name is not.
    const std::string name(250, 'n');
    std::ofstream(folder_ / name) << "old";
    try {
        desktop_.WriteTextFile(Path(name), u"new");
        FAIL() << "the write should fail";
    } catch (const ServiceError& error) {
        // The error names the temporary file, not only the target.
        EXPECT_NE(std::string(error.what()).find(name + ".tmp"), std::string::npos) << error.what();
    }
    EXPECT_EQ(Bytes(folder_ / name), "old");
}

TEST_F(ScratchFolder, RemovesAFileOrALinkButNotItsTarget) {
    std::ofstream(folder_ / "rvtC.sys") << "earlier";
    std::ofstream(folder_ / "target") << "kept";
    fs::create_symlink(folder_ / "target", folder_ / "link");
    desktop_.RemoveFile(Path("rvtC.sys"));
    desktop_.RemoveFile(Path("link"));
    // Removing a path that no longer exists is not an error.
    desktop_.RemoveFile(Path("rvtC.sys"));  // gone already: nothing happens
    EXPECT_FALSE(fs::exists(folder_ / "rvtC.sys"));
    // Removing a symlink removes only the link; the target keeps its content.
    EXPECT_FALSE(fs::is_symlink(folder_ / "link"));
    EXPECT_EQ(Bytes(folder_ / "target"), "kept");
    fs::create_directory(folder_ / "folder");
    try {
        // A folder is refused with a ServiceError naming its path.
        desktop_.RemoveFile(Path("folder"));
        ADD_FAILURE() << "removed a folder";
    } catch (const ServiceError& error) {
        EXPECT_NE(std::string(error.what()).find("cannot remove " + ToUtf8(Path("folder"))),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(ScratchFolder, ALockIsHeldByOneHolderAtATime) {
    // A second desktop object stands for another holder. Acquiring again through the same object
    // returns at once, while the other holder gets a ServiceError naming the lock path.
    NonWindowDesktop other{std::vector<std::string>{}};
    const std::u16string lock = Path("rvtC.lock");
    desktop_.AcquireLock(lock, 100);
    desktop_.AcquireLock(lock, 100);  // held already: at once
    try {
        other.AcquireLock(lock, 100);
        ADD_FAILURE() << "two holders at once";
    } catch (const ServiceError& error) {
        EXPECT_NE(std::string(error.what()).find(ToUtf8(lock)), std::string::npos) << error.what();
    }
    desktop_.ReleaseLock(lock);
    // After the release the other holder can take the lock.
    other.AcquireLock(lock, 100);
    other.ReleaseLock(lock);
}

TEST_F(ScratchFolder, FailuresNameThePath) {
    // The parent folder does not exist, so every listed operation fails, and each error must name
    // that folder.
    const std::u16string missing = Path("missing/qlKEN_ALL.CSV");
    EXPECT_FALSE(desktop_.FileExists(missing));
    for (auto operation :
         {+[](NonWindowDesktop&d, const std::u16string&p) { d.ReadTextFile(p); },
          +[](NonWindowDesktop&d, const std::u16string&p) { d.WriteTextFile(p, u"x"); },
          +[](NonWindowDesktop&d, const std::u16string&p) { d.CreateFolder(p); },
          +[](NonWindowDesktop&d, const std::u16string&p) { d.FileModifiedTime(p); }}) {
        try {
            operation(desktop_, missing);
            ADD_FAILURE() << "expected a ServiceError";
        } catch (const ServiceError& error) {
            EXPECT_NE(std::string(error.what()).find(ToUtf8(Path("missing"))), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(ScratchFolder, FilesFoldersAndDates) {
    desktop_.CreateFolder(Path("Post"));
    EXPECT_TRUE(desktop_.PathExists(Path("Post")));
    EXPECT_FALSE(desktop_.FileExists(Path("Post")));
    desktop_.WriteTextFile(Path("Post/rvt.ini"), u"x");
    EXPECT_TRUE(desktop_.FileExists(Path("Post/rvt.ini")));
    // Creating a folder that already exists throws.
    EXPECT_THROW(desktop_.CreateFolder(Path("Post")), ServiceError);
    const LocalTime time = desktop_.FileModifiedTime(Path("Post/rvt.ini"));
    // Only a plausible date is checked, since the file has just been written.
    EXPECT_GE(time.year, 2024);
    EXPECT_TRUE(time.month >= 1 && time.month <= 12 && time.day >= 1 && time.day <= 31);
}

TEST_F(ScratchFolder, AppDataFolderFollowsXdgAndIsCreated) {
    // XDG_CONFIG_HOME is used as it stands, even when it is nested and missing, and the folder is
    // created.
    const std::string config = (folder_ / "config" / "nested").string();
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_EQ(desktop_.AppDataFolder(), FromUtf8(config));
    EXPECT_TRUE(fs::is_directory(config));
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    ::setenv("HOME", folder_.string().c_str(), 1);
    // A relative XDG_CONFIG_HOME is ignored, and HOME with .config appended is used instead.
    EXPECT_EQ(desktop_.AppDataFolder(), FromUtf8((folder_ / ".config").string()));
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", home.c_str(), 1);
}

TEST_F(ScratchFolder, WithoutAnAbsoluteHomeTheUserDatabaseGivesTheHomeFolder) {
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const std::u16string expected = FromUtf8(std::string(user->pw_dir) + "/.config");
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    ::unsetenv("XDG_CONFIG_HOME");
    // Unset, empty and relative HOME all fall back to the home folder from the user database.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        if (value == nullptr) {
            ::unsetenv("HOME");
        } else {
            ::setenv("HOME", value, 1);
        }
        EXPECT_EQ(desktop_.AppDataFolder(), expected) << "HOME=" << (value ? value : "(unset)");
    }
    ::setenv("HOME", home.c_str(), 1);
}

TEST_F(ScratchFolder, OpenWithShellStartsXdgOpenOrSaysItCannot) {
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", folder_.string().c_str(), 1);
    // PATH now holds only the scratch folder, which has no xdg-open yet, so launching fails with a
    // LaunchError naming xdg-open and giving a reason.
    try {
        desktop_.OpenWithShell(u"https://kelvora.example.jp/");
        ADD_FAILURE() << "no xdg-open on PATH, yet nothing was reported";
    } catch (const LaunchError& error) {
        EXPECT_EQ(error.Launcher(), "xdg-open");
        EXPECT_FALSE(error.Reason().empty());
    }

    // A stand-in launcher records its arguments: the target is one argument, unquoted.
    const fs::path opened = folder_ / "opened";
    {
        std::ofstream script(folder_ / "xdg-open");
        script << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << opened.string() << ".part'\n/bin/mv '"
               << opened.string() << ".part' '" << opened.string() << "'\n";
    }
    fs::permissions(folder_ / "xdg-open", fs::perms::owner_all);
    // Spaces, a semicolon and $(x) must arrive unchanged as one argument, which shows no shell
    // reinterprets the target.
    desktop_.OpenWithShell(u"/tmp/a b;$(x)/ravto.htm");
    ::setenv("PATH", path.c_str(), 1);
    // The launcher may finish after OpenWithShell returns, so the test polls up to 500 times at 10
    // ms, about 5 seconds.
    for (int wait = 0; wait < 500 && !fs::exists(opened); ++wait) ::usleep(10000);
    EXPECT_EQ(Bytes(opened), "/tmp/a b;$(x)/ravto.htm|");
}

// xdg-open ends with status 3 where it finds no program to open the target with (no web browser);
// one that hands the target to a viewer may run for as long as the viewer does.
TEST_F(ScratchFolder, OpenWithShellReportsALauncherThatOpensNothing) {
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", folder_.string().c_str(), 1);
    const auto Launcher = [&](const std::string& body) {
        std::ofstream(folder_ / "xdg-open") << "#!/bin/sh\n" << body << "\n";
        fs::permissions(folder_ / "xdg-open", fs::perms::owner_all);
    };
    Launcher("echo 'xdg-open: no method available for opening' >&2; exit 3");
    try {
        desktop_.OpenWithShell(u"/usr/share/doc/kelvora/ravto.htm");
        ADD_FAILURE() << "an xdg-open that opened nothing was not reported";
    } catch (const ViewerError& error) {
        // Exit status 3 becomes a ViewerError whose reason states the status and whose message
        // names the target.
        EXPECT_EQ(error.Reason(), "xdg-open ended with exit status 3");
        EXPECT_NE(std::string(error.what()).find("/usr/share/doc/kelvora/ravto.htm"),
                  std::string::npos)
            << error.what();
    }
    Launcher("exec /bin/sleep 5 >/dev/null 2>&1");  // a viewer that stays
    // A launcher that is still running, as one showing a viewer would be, is not reported.
    EXPECT_NO_THROW(desktop_.OpenWithShell(u"/usr/share/doc/kelvora/ravto.htm"));
    Launcher("exit 0");
    EXPECT_NO_THROW(desktop_.OpenWithShell(u"/usr/share/doc/kelvora/ravto.htm"));
    ::setenv("PATH", path.c_str(), 1);
}

TEST_F(ScratchFolder, ProgramFolderIsTheTestProgramsFolder) {
    const std::u16string folder = desktop_.ProgramFolder();
    ASSERT_FALSE(folder.empty());
    // The folder has no trailing slash and holds the test_desktop executable.
    EXPECT_NE(folder.back(), u'/');
    EXPECT_TRUE(fs::exists(fs::path(ToUtf8(folder)) / "test_desktop"));
}

}  // namespace
}  // namespace kelvora
