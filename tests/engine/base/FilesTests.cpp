/*
 * Checks atomic file writing, reading limited to regular files, and the removal of abandoned
 * temporaries, all against a real folder. Writes are judged by reading the bytes back and by
 * listing the folder, where a forgotten temporary would show up as an extra name. Failures must
 * arrive as std::runtime_error with both the path and the system's reason in the message. Symbolic
 * links get their own cases, because a write has to go through them without replacing them.
 */
#include "engine/base/Files.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/base/TestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Directory iteration has no defined order, so the names are sorted to compare with a fixed list.
// Dotfiles are included and come before letters; subfolders are listed but not entered.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The failure's message must name the file it was about.
void ExpectFailureNaming(const fs::path& path, const std::string& reason) {
    // ADD_FAILURE records the problem without throwing, so a write that wrongly succeeds is not
    // mistaken for the expected exception. Other exception types escape and fail the test.
    try {
        WriteFileAtomically(path, "data");
        ADD_FAILURE() << "no exception for " << path;
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr(path.string()));
        EXPECT_THAT(e.what(), HasSubstr(reason));
    }
}

class FilesTest : public test::TempFolderTest {};

TEST_F(FilesTest, WriteCreatesParentsAndReplacesWithoutLeftovers) {
    const fs::path file = Folder() / "a" / "b" / "store.json";
    // Longer than what replaces it, so a write that failed to truncate would leave a visible tail.
    WriteFileAtomically(file, "a longer first version");
    EXPECT_EQ(ReadFileBytes(file), "a longer first version");

    // The explicit length keeps the bytes after the NUL; built from the literal alone the string
    // would end at "x".
    const std::string binary("x\0y\n\xff", 5);
    WriteFileAtomically(file, binary, false);
    EXPECT_EQ(ReadFileBytes(file), binary);

    // Empty content must still leave an existing, empty file.
    WriteFileAtomically(file, "");
    EXPECT_EQ(ReadFileBytes(file), "");
    EXPECT_THAT(Names(file.parent_path()), ::testing::ElementsAre("store.json"));
}

// Nothing but a regular file is read, and nothing waits for a FIFO's writer.
TEST_F(FilesTest, ReadRefusesAnythingButARegularFileWithoutBlocking) {
    const fs::path plain = Folder() / "plain";
    WriteFileAtomically(plain, "bytes");
    const fs::path fifo = Folder() / "fifo";
    // The FIFO never gets a writer, so an ordinary blocking open for reading would hang here. The
    // mkfifo result is asserted because the cases below depend on it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, Folder() / "to-fifo");
    fs::create_symlink(plain, Folder() / "to-plain");
    // Links are followed before the type is judged: one to a plain file is accepted, one to the
    // FIFO is refused in the table below.
    EXPECT_EQ(ReadFileBytes(Folder() / "to-plain"), "bytes");
    EXPECT_TRUE(IsRegularFile(Folder() / "to-plain"));
    const struct {
        fs::path path;
        const char* reason;
    } refused[] = {
        {fifo, "not a regular file"},
        {Folder() / "to-fifo", "not a regular file"},
        {"/dev/null", "not a regular file"},
        {Folder(), "Is a directory"},
        {Folder() / "missing", "No such file"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path.string());
        // A missing path must answer false here, not throw, although reading it does throw.
        EXPECT_FALSE(IsRegularFile(c.path));
        try {
            ReadFileBytes(c.path);
            ADD_FAILURE() << "read " << c.path;
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.path.string()));
            EXPECT_THAT(e.what(), HasSubstr(c.reason));
        }
    }
}

TEST_F(FilesTest, WriteUsesTheRequestedMode) {
    const fs::path file = Folder() / "settings.json";
    // Owner read and write only, 0600.
    WriteFileAtomically(file, "{}", true, fs::perms::owner_read | fs::perms::owner_write);
    // The mask keeps just the permission bits for an exact comparison, so any extra bit for group
    // or others fails.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
    // Without a mode argument the file must come out as 0644, readable by everyone and writable by
    // its owner.
    WriteFileAtomically(Folder() / "plain.txt", "x");
    EXPECT_EQ(fs::status(Folder() / "plain.txt").permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

// A user who links a data file into a synced folder keeps the link: the new bytes replace the
// link's target, atomically in the target's own folder, and nothing is left beside either.
TEST_F(FilesTest, WriteThroughASymlinkReplacesItsTargetAndKeepsTheLink) {
    // A relative target counts from the link's own folder: app/../synced/sd.data is
    // synced/sd.data, whatever the working directory is.
    const struct {
        const char* name;
        fs::path target;  // as the link holds it
        fs::path resolved;
    } cases[] = {
        {"absolute", Folder() / "synced" / "ud.data", Folder() / "synced" / "ud.data"},
        {"relative", fs::path("..") / "synced" / "sd.data", Folder() / "synced" / "sd.data"},
        {"dangling", Folder() / "synced" / "new.data", Folder() / "synced" / "new.data"},
    };
    fs::create_directories(Folder() / "app");
    fs::create_directories(Folder() / "synced");
    for (const auto& c : cases) {
        const fs::path link = Folder() / "app" / c.name;
        // The dangling case gets no target beforehand, so the write through the link has to create
        // it.
        if (std::string(c.name) != "dangling") WriteFileAtomically(c.resolved, "old");
        fs::create_symlink(c.target, link);
        WriteFileAtomically(link, std::string("new ") + c.name);
        EXPECT_TRUE(fs::is_symlink(link)) << c.name;
        // Compares the stored text of the link, so one recreated with a resolved path would fail
        // as well.
        EXPECT_EQ(fs::read_symlink(link), c.target) << c.name;
        EXPECT_EQ(ReadFileBytes(c.resolved), std::string("new ") + c.name);
    }
    // A link to a link is followed to the end.
    fs::create_symlink(Folder() / "app" / "absolute", Folder() / "app" / "chain");
    WriteFileAtomically(Folder() / "app" / "chain", "through two");
    EXPECT_TRUE(fs::is_symlink(Folder() / "app" / "chain"));
    EXPECT_EQ(ReadFileBytes(Folder() / "synced" / "ud.data"), "through two");

    // Both folders are listed because a temporary could be left beside the link or beside its
    // target.
    EXPECT_THAT(Names(Folder() / "app"),
                ::testing::ElementsAre("absolute", "chain", "dangling", "relative"));
    EXPECT_THAT(Names(Folder() / "synced"),
                ::testing::ElementsAre("new.data", "sd.data", "ud.data"));
}

TEST_F(FilesTest, ASymlinkLoopIsAFailureNamingThePath) {
    // a leads to b and b back to a, so resolving never reaches a file and the system reports too
    // many levels of symbolic links.
    fs::create_symlink(Folder() / "b", Folder() / "a");
    fs::create_symlink(Folder() / "a", Folder() / "b");
    ExpectFailureNaming(Folder() / "a", "symbolic links");
    // The failed write must not have put a regular file in the link's place.
    EXPECT_TRUE(fs::is_symlink(Folder() / "a"));
}

TEST_F(FilesTest, WriteFailuresNameThePathAndLeaveNoTemporaryFile) {
    // Tests run as root, so a read-only folder would not stop us; a regular file in the way does.
    const fs::path blocker = Folder() / "blocker";
    WriteFileAtomically(blocker, "in the way");
    // Two depths, because the first has a missing parent to create below the blocker, while in the
    // second the blocker is itself the parent.
    ExpectFailureNaming(blocker / "sub" / "file.txt", "Not a directory");
    ExpectFailureNaming(blocker / "file.txt", "Not a directory");

    const fs::path folderInTheWay = Folder() / "taken";
    fs::create_directory(folderInTheWay);
    // Here the parent is fine and the target is a folder, which a file cannot replace.
    ExpectFailureNaming(folderInTheWay, "directory");

    // Common file systems limit a name to 255 bytes, so 300 is refused by the system.
    ExpectFailureNaming(Folder() / std::string(300, 'n'), "too long");

    // Neither a temporary nor a partly created parent remains, and the blocking file keeps its
    // content.
    EXPECT_THAT(Names(Folder()), ::testing::ElementsAre("blocker", "taken"));
    EXPECT_EQ(ReadFileBytes(blocker), "in the way");
}

TEST_F(FilesTest, LeftTemporariesGoAndNothingElse) {
    // Only the first two names qualify: a leading dot, then ".tmp" followed by digits up to the
    // end. The others each miss a part, such as the dot in a.tmp42, the digits in .ud.data.tmp, or
    // digits alone in .ud.data.tmp12x.
    for (const char* name : {".ud.data.tmp123456", ".prefs.json.tmp7", "ud.data", "notes.tmp",
                             ".ud.data.tmp", ".ud.data.tmp12x", "a.tmp42"}) {
        WriteFileAtomically(Folder() / name, "x");
    }
    // The name matches the pattern, but a folder is not a left temporary and has to stay.
    fs::create_directory(Folder() / ".dir.tmp9");
    EXPECT_EQ(RemoveLeftTemporaries(Folder()), 2u);
    EXPECT_THAT(Names(Folder()),
                ::testing::ElementsAre(".dir.tmp9", ".ud.data.tmp", ".ud.data.tmp12x", "a.tmp42",
                                       "notes.tmp", "ud.data"));
    // A folder that does not exist counts as nothing to remove, not as an error.
    EXPECT_EQ(RemoveLeftTemporaries(Folder() / "missing"), 0u);
}

TEST_F(FilesTest, ReadErrorsNameThePath) {
    // Two different failures: a path that does not exist, and one that exists but has no bytes to
    // read.
    const fs::path cases[] = {Folder() / "missing.txt", Folder()};
    for (const auto& path : cases) {
        try {
            // Kept in a variable so that an unexpected success can report how much was read.
            const std::string bytes = ReadFileBytes(path);
            ADD_FAILURE() << "read " << path << " as " << bytes.size() << " bytes";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(path.string()));
        }
    }
}

}  // namespace
}  // namespace engine
