// The workbook writer: a real xlsx whose numbers are numbers with their
// format, written only when complete.
#include "Workbook.h"
#include "HostileFiles.h"
#include "OutputFile.h"
#include "ZipEntry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace kestrix::analysis {
namespace {

namespace fs = std::filesystem;

class WorkbookTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kestrix-workbook-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Files in the folder other than the given one (leftover temporaries).
    int OtherFiles(const fs::path& keep) const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir_))
            n += e.path() != keep;
        return n;
    }
    fs::path dir_;
};

TEST_F(WorkbookTest, WritesSheetsHeadersNumbersWithFormatsAndTexts) {
    const fs::path path = dir_ / "out.xlsx";
    Workbook book(path.string());
    book.AddSheet("Summary");
    book.AddSheet("Hours");
    book.Header({"time", "Tsa (°F)"});
    book.NextRow();
    book.Text(0, "2026-07-01T00:00");
    book.Number(1, 61.25, "##0.0");
    book.NextRow();
    book.Number(1, std::nan(""), "##0.0"); // left empty
    book.Number(1 + 1, 1234567.0, "#,##0");
    // Back to the first sheet after the second has rows.
    book.AddSheet("Notes");
    book.Header({"note"});
    ASSERT_EQ(book.Save(), std::nullopt);
    EXPECT_EQ(OtherFiles(path), 0);

    const auto wb = testing::ReadZipEntry(path.string(), "xl/workbook.xml");
    ASSERT_TRUE(wb);
    const std::size_t s = wb->find("name=\"Summary\""), h = wb->find("name=\"Hours\"");
    ASSERT_NE(s, std::string::npos);
    ASSERT_NE(h, std::string::npos);
    EXPECT_LT(s, h);
    const auto hours = testing::ReadZipEntry(path.string(), "xl/worksheets/sheet2.xml");
    ASSERT_TRUE(hours);
    EXPECT_NE(hours->find("<v>61.25</v>"), std::string::npos) << *hours;
    EXPECT_NE(hours->find("<v>1234567</v>"), std::string::npos);
    EXPECT_NE(hours->find("2026-07-01T00:00"), std::string::npos);
    EXPECT_NE(hours->find("Tsa (°F)"), std::string::npos);
    EXPECT_NE(hours->find("state=\"frozen\""), std::string::npos);
    const auto styles = testing::ReadZipEntry(path.string(), "xl/styles.xml");
    ASSERT_TRUE(styles);
    EXPECT_NE(styles->find("formatCode=\"##0.0\""), std::string::npos);
    EXPECT_NE(styles->find("formatCode=\"#,##0\""), std::string::npos);
}

TEST_F(WorkbookTest, FailuresLeaveTheTargetAsItWas) {
    const fs::path path = dir_ / "keep.xlsx";
    std::ofstream(path) << "old contents";
    {
        // Dropped without Save: nothing written, no temporary left.
        Workbook book(path.string());
        book.AddSheet("Summary");
        book.Header({"a"});
    }
    {
        // A sheet name Excel refuses fails the save.
        Workbook book(path.string());
        book.AddSheet("bad/name");
        const auto error = book.Save();
        ASSERT_TRUE(error);
        EXPECT_NE(error->find(path.string()), std::string::npos) << *error;
    }
    {
        // Beyond Excel's last row.
        Workbook book(path.string());
        book.AddSheet("Rows");
        for (int i = 0; i < 1048577; ++i)
            book.NextRow();
        book.Number(0, 1);
        EXPECT_TRUE(book.Save());
    }
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old contents");
    EXPECT_EQ(OtherFiles(path), 0);

    Workbook nowhere((dir_ / "no-such-folder" / "x.xlsx").string());
    nowhere.AddSheet("Summary");
    const auto error = nowhere.Save();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("no-such-folder"), std::string::npos);
}

// Rows files, tables and workbooks go through the program's one safe writer:
// a device, a named pipe, a link to nothing, a read-only file or a folder at
// the target is refused with the file named and why, and left as it was.
TEST(AnalysisOutputFiles, RefuseWhatIsNotARegularFileTheUserMayWrite) {
    kestrix::testing::HostileFolder folder;
    for (const kestrix::testing::HostileTarget& target : folder.Targets("xlsx")) {
        SCOPED_TRACE(target.name);
        const std::string before = folder.Snapshot();
        {
            OutputFile rows(target.path);
            ASSERT_TRUE(rows.Error());
            EXPECT_NE(rows.Error()->find(target.path), std::string::npos) << *rows.Error();
            EXPECT_NE(rows.Error()->find(target.says), std::string::npos) << *rows.Error();
        }
        {
            Workbook book(target.path);
            book.AddSheet("Summary");
            const auto error = book.Save();
            ASSERT_TRUE(error);
            EXPECT_NE(error->find(target.says), std::string::npos) << *error;
        }
        EXPECT_EQ(folder.Snapshot(), before);
    }
}

// Through a link to a regular file, the file it names is replaced and the
// link stays a link.
TEST(AnalysisOutputFiles, ReplaceTheFileALinkNames) {
    kestrix::testing::HostileFolder folder;
    const std::string link = folder.LinkToRegularFile("csv");
    OutputFile rows(link);
    ASSERT_FALSE(rows.Error()) << *rows.Error();
    std::fputs("line,time\n", rows.Stream());
    ASSERT_EQ(rows.Commit(), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(kestrix::testing::HostileFolder::Read(link), "line,time\n");
}

} // namespace
} // namespace kestrix::analysis
