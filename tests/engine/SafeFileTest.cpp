// The file guards of the engine: a project is saved only over a new or a
// regular writable file, and the project and catalogue readers take regular
// files of sane size only, with short printable messages.
#include "SafeFile.h"
#include "../HostileFiles.h"
#include "Catalogue.h"
#include "EngineRig.h"
#include "ProjectFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace kestrix {
namespace {

using testing::HostileFolder;
using testing::HostileTarget;
using testing::Rig;

ProjectRecord Record() {
    ProjectRecord r;
    r.Title = "Level 2 office";
    r.Vsa = r.Vra = 600;
    r.Toa = 50;
    r.Woa = 51.8;
    r.Tra = 75;
    r.Wra = 65;
    r.Depth = 200;
    r.SavedModel = "RW48-100";
    return r;
}

TEST(ProjectSave, RefusesEverythingButARegularWritableFileAndChangesNothing) {
    HostileFolder folder;
    const std::vector<HostileTarget> targets = folder.Targets("pjt");
    const std::string before = folder.Snapshot();
    for (const HostileTarget& target : targets) {
        SCOPED_TRACE(target.name);
        const auto error = SaveProjectFile(target.path, Record());
        ASSERT_TRUE(error);
        EXPECT_NE(error->find(target.path), std::string::npos) << *error;
        EXPECT_NE(error->find(target.says), std::string::npos) << *error;
    }
    EXPECT_EQ(folder.Snapshot(), before);
}

TEST(ProjectSave, ThroughALinkReplacesTheFileItNames) {
    HostileFolder folder;
    const std::string link = folder.LinkToRegularFile("pjt");
    ASSERT_FALSE(SaveProjectFile(link, Record()));
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    EXPECT_EQ(HostileFolder::Read(folder.Path("real.pjt")), WriteProjectText(Record()));
}

// A writer that fails after its temporary file exists (a full disk, an I/O
// error, a rename the file system refuses) keeps the target as it was and
// leaves no temporary file behind, for a replaced file and for a new one.
namespace injected {
files::WriteStep step;
int error;
std::string temporary; // the temporary file's path as the step began
bool existed = false;  // and whether it was there
int Fail(files::WriteStep at, const std::string& path) {
    if (at != step)
        return 0;
    temporary = path;
    struct stat st {};
    existed = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    return error;
}
} // namespace injected

struct HookReset {
    ~HookReset() { files::SetWriteStepHookForTesting(nullptr); }
};

TEST(AtomicWrite, AFailureAfterTheTemporaryFileExistsChangesNothing) {
    struct Row {
        const char* name;
        files::WriteStep step;
        int error;
    };
    const Row rows[] = {
        {"write: disk full", files::WriteStep::Write, ENOSPC},
        {"sync: I/O error", files::WriteStep::Sync, EIO},
        {"rename: across file systems", files::WriteStep::Rename, EXDEV},
    };
    HookReset reset;
    files::SetWriteStepHookForTesting(injected::Fail);
    for (const Row& row : rows) {
        for (const bool replacing : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (replacing ? ", existing file" : ", new file"));
            HostileFolder folder;
            const std::string target = folder.Path("office.pjt");
            if (replacing)
                std::ofstream(target) << "the user's project\n";
            const std::string before = folder.Snapshot();
            injected::step = row.step;
            injected::error = row.error;
            injected::existed = false;
            const auto problem = files::WriteFileAtomically(target, "a new project\n");
            ASSERT_TRUE(problem);
            EXPECT_EQ(*problem, std::strerror(row.error));
            EXPECT_TRUE(injected::existed) << "the failure came after the temporary file existed";
            EXPECT_EQ(folder.Snapshot(), before) << "target untouched, no temporary left";
        }
    }
}

// Commit looks at the target again just before the rename: what came to stand
// there while the file was written (another program's folder, pipe or
// read-only file) is refused and kept, and the temporary file is removed.
TEST(AtomicWrite, TheTargetIsCheckedAgainJustBeforeTheRename) {
    struct Row {
        const char* name;
        void (*replace)(const std::string& target);
        const char* says;
    };
    const Row rows[] = {
        {"a folder", [](const std::string& t) { std::filesystem::create_directory(t); },
         "is a folder"},
        {"a named pipe", [](const std::string& t) { ::mkfifo(t.c_str(), 0666); },
         "is a named pipe"},
        {"a read-only file",
         [](const std::string& t) {
             std::ofstream(t) << "someone else's\n";
             ::chmod(t.c_str(), 0444);
         },
         "is read-only"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HostileFolder folder;
        const std::string target = folder.Path("office.pjt");
        files::AtomicFile file(target);
        ASSERT_EQ(file.Problem(), "");
        ASSERT_TRUE(file.Write("a new project")); // one line in the snapshot
        // Another program puts something at the name while the file is written.
        row.replace(target);
        const std::string temporary =
            std::filesystem::path(file.TemporaryPath()).filename().string();
        std::string expected = folder.Snapshot();
        const std::size_t line = expected.find(temporary + ": ");
        ASSERT_NE(line, std::string::npos) << "the temporary file stands beside the target";
        expected.erase(line, expected.find('\n', line) + 1 - line);

        const auto problem = file.Commit();
        ASSERT_TRUE(problem);
        EXPECT_NE(files::NamedProblem(target, *problem).find(row.says), std::string::npos)
            << *problem;
        EXPECT_EQ(folder.Snapshot(), expected) << "what stands at the target is kept";
    }
}

TEST(ProjectOpen, RefusesWhatIsNoFileWithoutWaitingOnIt) {
    HostileFolder folder;
    for (const HostileTarget& target : folder.Targets("pjt")) {
        if (std::string(target.name) == "a read-only file")
            continue; // a read-only project opens
        SCOPED_TRACE(target.name);
        const auto opened = OpenProjectFile(target.path);
        ASSERT_TRUE(std::holds_alternative<std::string>(opened));
        const std::string& message = std::get<std::string>(opened);
        EXPECT_NE(message.find(target.says), std::string::npos) << message;
    }
}

// A named pipe that a writer thread keeps full of catalogue-like text, as an
// endless input would be, until the test ends.
class EndlessPipe {
public:
    explicit EndlessPipe(std::string path) : path_(std::move(path)) {
        ::mkfifo(path_.c_str(), 0666);
        writer_ = std::thread([this] {
            // Opening without blocking fails until a reader opens the pipe.
            int fd = -1;
            while (!stop_ && fd < 0) {
                fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd < 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            const std::string line = "200,\"RW48\",8\n";
            while (!stop_ && fd >= 0)
                if (::write(fd, line.data(), line.size()) < 0 && errno != EAGAIN)
                    break;
            if (fd >= 0)
                ::close(fd);
        });
    }
    ~EndlessPipe() {
        stop_ = true;
        writer_.join();
    }
    EndlessPipe(const EndlessPipe&) = delete;
    EndlessPipe& operator=(const EndlessPipe&) = delete;

private:
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread writer_;
};

TEST(CatalogueFile, RefusesWhatIsNoCatalogueWithAShortPrintableMessage) {
    HostileFolder folder;
    const std::string zero = folder.Path("zero.dta");
    const bool haveZero = ::mknod(zero.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    EndlessPipe endless(folder.Path("endless.dta"));
    ::mkfifo(folder.Path("silent.dta").c_str(), 0666);
    ::mkdir(folder.Path("folder.dta").c_str(), 0777);
    // One line far longer than a catalogue, of binary bytes, yet under the cap.
    std::string hugeLine(512 * 1024, '\x01');
    hugeLine[100] = '\xFF';
    std::ofstream(folder.Path("huge-line.dta"), std::ios::binary) << hugeLine << ",RW48,8\n";
    std::ofstream(folder.Path("too-large.dta"), std::ios::binary)
        << std::string(kMaxCatalogueBytes + 1, ' ');

    struct Row {
        const char* name;
        std::string path;
        const char* says;
    };
    std::vector<Row> rows = {
        {"a pipe fed without end", folder.Path("endless.dta"), "is a named pipe"},
        {"a pipe nobody writes", folder.Path("silent.dta"), "is a named pipe"},
        {"a folder", folder.Path("folder.dta"), "is a folder, not a file"},
        {"one huge line of binary bytes", folder.Path("huge-line.dta"), "line 1: the depth \"???"},
        {"a file beyond the cap", folder.Path("too-large.dta"), "far larger than any"},
    };
    if (haveZero)
        rows.push_back({"an endless device", zero, "is a device, not a file"});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig rig;
        rig.Form().CatalogueFile = row.path;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(rig.Form().Form_Load({}, "unused"));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        ASSERT_EQ(rig.Port().Messages().size(), 1u);
        const std::string& text = rig.Port().Messages()[0].text;
        EXPECT_NE(text.find(row.path), std::string::npos) << text;
        EXPECT_NE(text.find(row.says), std::string::npos) << text;
        EXPECT_LT(text.size(), 400u);
        for (char c : text)
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << "a control byte in the message";
        EXPECT_EQ(rig.Case().RowCount, 0);
    }
}

TEST(PrintableExcerpt, KeepsPrintableTextAndCutsTheRest) {
    struct Row {
        const char* name;
        std::string text;
        std::size_t maxChars;
        std::string shown;
    };
    const Row rows[] = {
        {"short text as it is", "RW48-100", 40, "RW48-100"},
        {"control bytes become ?", std::string("a\0b\tc\x7F", 6), 40, "a?b?c?"},
        {"UTF-8 letters are kept", "Wärme ft²", 40, "Wärme ft²"},
        {"broken UTF-8 becomes ?", "\xC3(\xFF", 40, "?(?"},
        {"long text is cut", std::string(100, 'x'), 5, "xxxxx..."},
        {"a cut counts characters, not bytes", "ééééé", 3, "ééé..."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(files::PrintableExcerpt(row.text, row.maxChars), row.shown) << row.name;
}

} // namespace
} // namespace kestrix
