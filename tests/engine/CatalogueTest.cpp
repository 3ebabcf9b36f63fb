// The rotor catalogue reader, the load step's handling of a bad catalogue and
// the catalogue shipped with the program.
#include "Catalogue.h"
#include "EngineRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace kestrix {
namespace {

using testing::Rig;

// Each case's text starts with a record of depth 100 and area 0.55, which the loop checks on the
// first row.
struct GoodCase {
    const char* name;
    const char* text;
    std::vector<std::string> names;
};

TEST(Catalogue, ReadsTheFormatsWrittenByHandAndByTools) {
    const GoodCase cases[] = {
        {"quoted names, CRLF",
         "100,\"RW10-100\",0.55\r\n200,\"RW10-200\",0.55\r\n",
         {"RW10-100", "RW10-200"}},
        {"unquoted names, LF", "100,RW10-100,0.55\n200,RW10-200,0.55\n", {"RW10-100", "RW10-200"}},
        {"no final line end", "100,RW10-100,0.55\n200,\"RW10-200\",0.55", {"RW10-100", "RW10-200"}},
        {"blank trailing lines", "100,RW10-100,0.55\n\n\r\n  \n", {"RW10-100"}},
        {"spaces around values", " 100 , \"RW 10\" , 0.55 \n", {"RW 10"}},
        {"a quoted name holding a comma", "100,\"RW10, special\",0.55\n", {"RW10, special"}},
        {"a record over two lines", "100,RW10-100\n0.55\n", {"RW10-100"}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "100,RW10-100,0.55\n",
         {"RW10-100"}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CatalogueReading r = ParseCatalogue(c.text);
        EXPECT_EQ(r.error, "");
        // An ASSERT inside the loop returns from the whole test, so a wrong row count stops the
        // later cases and keeps the index loop and rows[0] within range.
        ASSERT_EQ(r.rows.size(), c.names.size());
        for (std::size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(r.rows[i].name, c.names[i]);
        // The two-line case still gives depth 100 and area 0.55, so a line end inside a record
        // separates values just as a comma does.
        EXPECT_DOUBLE_EQ(r.rows[0].depth, 100);
        EXPECT_DOUBLE_EQ(r.rows[0].area, 0.55);
    }
}

struct BadCase {
    const char* name;
    std::string text;
    // The message goes on past this text, so the check only compares its start.
    const char* error; // the start of the message
};

TEST(Catalogue, RefusesWhatCannotBeARotorTableAndSaysWhere) {
    std::string fiftyOne;
    for (int i = 1; i <= 51; ++i)
        fiftyOne += "100,RW" + std::to_string(i) + "," + std::to_string(i) + "\n";
    const BadCase cases[] = {
        {"empty file", "", "the catalogue holds no rotor models"},
        {"only blank lines", "\n\r\n\n", "the catalogue holds no rotor models"},
        {"more than 50 records", fiftyOne, "line 51: more than 50 rotor models"},
        {"last record cut short", "100,RW10,0.55\n200,RW12\n",
         "line 2: the record has fewer than three values"},
        {"depth not a number", "100,RW10,0.55\nabc,RW12,0.8\n", "line 2: the depth \"abc\""},
        {"area not a number", "100,RW10,0.5x\n", "line 1: the face area \"0.5x\" of model RW10"},
        {"zero face area", "100,RW10,0\n", "line 1: the face area of model RW10 must be greater"},
        {"negative face area", "100,RW10,-2\n", "line 1: the face area of model RW10 must be"},
        {"empty name", "100,,0.55\n", "line 1: a model name is empty"},
        {"unclosed quote", "100,\"RW10,0.55\n", "line 1: a name in double quotes has no closing"},
        {"grouped number", "100,RW10,\"1,200\"\n", "line 1: the face area \"1,200\""},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CatalogueReading r = ParseCatalogue(c.text);
        // rfind with position 0 returns 0 only when the error begins with the expected text. Rows
        // must be empty on every failure, so in "last record cut short" the valid first line is
        // discarded too.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
        EXPECT_TRUE(r.rows.empty());
    }
}

// The counterpart of the 51-record case: exactly 50 records are accepted.
TEST(Catalogue, FiftyRecordsFit) {
    std::string text;
    for (int i = 1; i <= 50; ++i)
        text += "100,RW" + std::to_string(i) + "," + std::to_string(i) + "\n";
    EXPECT_EQ(ParseCatalogue(text).rows.size(), 50u);
}

TEST(Catalogue, LoadFillsTheRowsInFileOrder) {
    std::vector<testing::Model> models;
    for (int i = 1; i <= 12; ++i)
        models.push_back({"RW" + std::to_string(i), i % 2 ? 100 : 200, i * 1.5});
    Rig rig;
    // CatalogueDir writes the text as the catalogue file in a new directory and returns that
    // directory, which LoadCatalogue is given.
    ASSERT_TRUE(rig.Form().LoadCatalogue(testing::CatalogueDir(testing::CatalogueText(models))));
    const DesignCase& c = rig.Case();
    EXPECT_EQ(c.RowCount, 12);
    ASSERT_EQ(c.Rotors.size(), 12u);
    EXPECT_EQ(c.Rotors[0].name, "RW1");
    EXPECT_DOUBLE_EQ(c.Rotors[0].area, 1.5);
    EXPECT_DOUBLE_EQ(c.Rotors[11].depth, 200);
    EXPECT_DOUBLE_EQ(c.Rotors[11].area, 18);
}

TEST(Catalogue, LoadStepStopsWithAMessageNamingTheFileAndTheLine) {
    struct Case {
        const char* name;
        bool writeFile;
        const char* content;
        const char* expected;
    };
    const Case cases[] = {
        {"missing file", false, "", "the file cannot be opened"},
        {"bad record", true, "100,RW10,0.55\n200,RW12,wide\n", "line 2: the face area \"wide\""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Rig rig;
        std::string dir = testing::CatalogueDir(k.content);
        // A subdirectory that does not exist makes the open fail while the path still appears in
        // the message.
        if (!k.writeFile)
            dir += "/nowhere";
        EXPECT_FALSE(rig.Form().Form_Load({}, dir));
        ASSERT_EQ(rig.Port().Messages().size(), 1u);
        const MessageRecord& m = rig.Port().Messages()[0];
        EXPECT_EQ(m.title, "Error");
        // The message names the full path of the catalogue file inside the directory given, not
        // just the directory.
        EXPECT_NE(m.text.find(dir + "/qvdcmd121.dta"), std::string::npos) << m.text;
        EXPECT_NE(m.text.find(k.expected), std::string::npos) << m.text;
        // No run happened: no model, no results.
        EXPECT_EQ(rig.Case().ModelName, "");
        EXPECT_EQ(rig.Case().Tsa, 0);
    }
}

TEST(Catalogue, ShippedCatalogueSuitsAutomaticSizing) {
    // Binary mode hands the parser the file's bytes as they are, line ends and any byte-order mark
    // included.
    std::ifstream in(KESTRIX_SHIPPED_CATALOGUE, std::ios::binary);
    ASSERT_TRUE(in) << KESTRIX_SHIPPED_CATALOGUE;
    std::ostringstream text;
    text << in.rdbuf();
    const CatalogueReading r = ParseCatalogue(text.str());
    ASSERT_EQ(r.error, "");
    ASSERT_GE(r.rows.size(), 2u);
    ASSERT_LE(r.rows.size(), 50u);
    bool twoSquareFeet = false;
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        SCOPED_TRACE(r.rows[i].name);
        EXPECT_TRUE(r.rows[i].depth == 100 || r.rows[i].depth == 200);
        // The name must be "RW", the text up to the dash, then "-" and the depth. For "RW19-100"
        // at depth 100 this rebuilds "RW19-100"; a name without a dash makes find return npos,
        // substr takes the rest, and the rebuilt name, with its extra suffix, no longer matches.
        EXPECT_EQ(r.rows[i].name, "RW" + r.rows[i].name.substr(2, r.rows[i].name.find('-') - 2) +
                                      "-" + std::to_string(static_cast<int>(r.rows[i].depth)));
        twoSquareFeet = twoSquareFeet || r.rows[i].area == 2.0;
        if (i > 0) {
            // Increasing face area, no gap wider than a factor of 2, so every
            // supply volume the catalogue can carry finds a model at 400..800 fpm.
            EXPECT_GE(r.rows[i].area, r.rows[i - 1].area);
            EXPECT_LE(r.rows[i].area, 2 * r.rows[i - 1].area);
        }
    }
    EXPECT_TRUE(twoSquareFeet);
    // The smallest face area must be at most 0.6 and, below, the largest at least 90.
    EXPECT_LE(r.rows.front().area, 0.6);
    EXPECT_GE(r.rows.back().area, 90);
}

// A file's change on disk as an editor or a copy makes it: the cache must
// read the file again after each.
TEST(CatalogueCache, KeepsAReadingUntilTheFileChangesOnDisk) {
    namespace fs = std::filesystem;
    const std::string one = testing::CatalogueText({{"A-1", 100, 1.5}, {"B-2", 200, 3}});
    const std::string other = testing::CatalogueText({{"A-1", 100, 1.5}, {"Y-2", 200, 3}});
    // The two texts differ only in one name and have the same length, so the file's size alone
    // cannot reveal the change.
    ASSERT_EQ(one.size(), other.size());
    struct Change {
        const char* what;
        // A plain function pointer; the captureless lambdas below convert to it.
        void (*change)(const fs::path& file, const std::string& text);
    };
    const Change changes[] = {
        {"rewritten in place",
         [](const fs::path& file, const std::string& text) {
             std::ofstream(file, std::ios::binary) << text;
         }},
        {"rewritten with its size and modification time put back",
         [](const fs::path& file, const std::string& text) {
             const auto modified = fs::last_write_time(file);
             std::ofstream(file, std::ios::binary) << text;
             // Putting the old modification time back leaves size and time as before, yet the
             // cache must still read the new text.
             fs::last_write_time(file, modified);
         }},
        {"replaced by another file",
         [](const fs::path& file, const std::string& text) {
             const fs::path next = file.string() + ".new";
             std::ofstream(next, std::ios::binary) << text;
             // Writing a sibling file and renaming it over the original replaces the file rather
             // than rewriting it.
             fs::rename(next, file);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Each change gets a fresh directory and a fresh cache, so no state carries over between
        // the three cases.
        const fs::path file = fs::path(testing::CatalogueDir(one)) / kCatalogueFileName;
        CatalogueCache cache;
        const auto first = cache.Read(file.string());
        ASSERT_EQ(first->error, "");
        // Read returns a shared handle compared by identity; an unchanged file must yield the very
        // same reading.
        EXPECT_EQ(cache.Read(file.string()), first) << "an unchanged file is not read again";
        c.change(file, other);
        const auto second = cache.Read(file.string());
        ASSERT_EQ(second->error, "");
        EXPECT_NE(second, first);
        EXPECT_EQ(second->rows[1].name, "Y-2");
        // The first handle still shows the old rows after the cache reads the file again.
        EXPECT_EQ(first->rows[1].name, "B-2") << "a reading handed out never changes";
        EXPECT_EQ(cache.Read(file.string()), second);
    }
}

TEST(CatalogueCache, KeepsNoErrorAndKeepsFilesApart) {
    namespace fs = std::filesystem;
    CatalogueCache cache;
    const fs::path missing = fs::path(testing::CatalogueDir("")) / "none.dta";
    // A missing file gives a reading with an error and no rows.
    const auto gone = cache.Read(missing.string());
    EXPECT_NE(gone->error.find("cannot be opened"), std::string::npos) << gone->error;
    EXPECT_TRUE(gone->rows.empty());
    // The file that appears later is read.
    std::ofstream(missing, std::ios::binary) << testing::CatalogueText({{"A-1", 100, 1.5}});
    // The error was not kept: once the file exists, the next Read parses it.
    EXPECT_EQ(cache.Read(missing.string())->rows.size(), 1u);

    // More files than the cache keeps: each still gives its own reading.
    std::vector<std::string> paths;
    // One more file than kKeptFiles. The second pass reads files whose readings the cache may have
    // dropped, and each must still give its own name, M-i.
    for (std::size_t i = 0; i <= CatalogueCache::kKeptFiles; ++i)
        paths.push_back((fs::path(testing::CatalogueDir(testing::CatalogueText(
                             {{"M-" + std::to_string(i), 100, 1.0 + static_cast<double>(i)}}))) /
                         kCatalogueFileName)
                            .string());
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < paths.size(); ++i)
            EXPECT_EQ(cache.Read(paths[i])->rows.at(0).name, "M-" + std::to_string(i));
}

TEST(CatalogueCache, ThreadsShareOneReading) {
    const std::string path = (std::filesystem::path(testing::CatalogueDir(
                                  testing::CatalogueText({{"A-1", 100, 1.5}, {"B-2", 200, 3}}))) /
                              kCatalogueFileName)
                                 .string();
    CatalogueCache cache;
    const auto first = cache.Read(path);
    std::vector<std::thread> threads;
    std::vector<int> same(4, 0);
    // Four threads each read the same path 200 times and count how often the handle equals the
    // first; each writes only its own slot of same.
    for (std::size_t t = 0; t < same.size(); ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i)
                same[t] += cache.Read(path) == first ? 1 : 0;
        });
    // All threads are joined before the counts are checked.
    for (std::thread& t : threads)
        t.join();
    for (const int n : same)
        EXPECT_EQ(n, 200);
}

} // namespace
} // namespace kestrix
