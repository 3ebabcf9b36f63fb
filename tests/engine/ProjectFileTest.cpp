// The project record: its exact text, what the reader accepts and refuses,
// and a save that never destroys a good file.
#include "engine/ProjectFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include <sys/stat.h>
#include <unistd.h>

namespace kestrix {
namespace {

namespace fs = std::filesystem;

// Builds the record whose exact text is kStartupText, and which the tests expect back from every
// read that should succeed. The two unit flags keep the record's defaults, which that text shows
// as #FALSE#,#FALSE#.
ProjectRecord StartupRecord() {
    ProjectRecord r;
    r.Title = "Level 2 office";
    r.Vsa = 600;
    r.Toa = 50;
    r.Woa = 51.8;
    r.Vra = 600;
    r.Tra = 75;
    r.Wra = 65;
    r.Elev = 0;
    r.Depth = 200;
    r.SavedModel = "RW48-100";
    return r;
}

// The twelve fields in order are the title, supply volume, off-coil temperature, off-coil
// moisture, return/mixed volume, return temperature and moisture, elevation, rotor depth, model,
// main units choice and air flow units choice. Texts are in double quotes, Booleans are written
// #TRUE# or #FALSE#, and the line ends in CR LF.
const char* const kStartupText =
    "\"Level 2 office\",600,50,51.8,600,75,65,0,200,\"RW48-100\",#FALSE#,#FALSE#\r\n";

// The file is read in binary so that CR LF bytes are compared as stored, not translated. If the
// file cannot be opened, the stream fails and the result is an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the next line reads it. Binary mode keeps the text byte for byte.
void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh folder per test, removed afterwards.
class ProjectFolder : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in the buffer with a unique name and creates that folder, so
    // name.data() must be a writable buffer. If it fails, the ASSERT stops the test before any
    // file work is done.
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "kestrix-pjt-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        dir = name;
    }
    // Owner permissions are restored first because SaveInAReadOnlyFolderKeepsTheFile strips write
    // access from the folder, and remove_all could not delete its contents without it. The
    // error_code overloads keep teardown from throwing.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    // Names of the files in the folder, to see that no temporary file stays.
    std::vector<std::string> Files() const {
        // The names are sorted because directory_iterator gives no fixed order, and tests compare
        // the list with literal vectors.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir;
};

// The expected text shows numbers in their shortest exact form: 600, not 600.0, and 1234567.125 in
// full, not with an exponent. The commas in the title stay inside its quotes, and SIUnits set to
// true makes the eleventh field #TRUE#.
TEST(ProjectText, WritesTheRecordExactlyWithDotDecimalsAndCrLf) {
    EXPECT_EQ(WriteProjectText(StartupRecord()), kStartupText);

    ProjectRecord r = StartupRecord();
    r.Title = "A, B, and C";
    r.Woa = 0.5;
    r.Elev = -12.25;
    r.Vsa = 1234567.125;
    r.SIUnits = true;
    EXPECT_EQ(WriteProjectText(r), "\"A, B, and C\",1234567.125,50,0.5,600,75,65,-12.25,200,"
                                   "\"RW48-100\",#TRUE#,#FALSE#\r\n");
}

// Each row is written and read back, and EXPECT_EQ on the whole record requires every double to
// come back bit for bit.
TEST(ProjectText, RoundTripsEveryValueExactly) {
    struct Row {
        const char* name;
        ProjectRecord record;
    };
    std::vector<Row> rows;
    rows.push_back({"start-up inputs", StartupRecord()});
    {
        ProjectRecord r = StartupRecord();
        r.Title = "Hall 3, west wing, level 2";
        rows.push_back({"title with commas", r});
    }
    {
        ProjectRecord r = StartupRecord();
        r.Title = "";
        r.SavedModel = "";
        rows.push_back({"empty texts", r});
    }
    {
        ProjectRecord r = StartupRecord();
        r.Title = "Bâtiment Nord – 3°C 'cold' room";
        rows.push_back({"non-ASCII title and single quotes", r});
    }
    {
        ProjectRecord r = StartupRecord();
        // These values need many digits to write exactly. 0.1 + 0.2 is not 0.3 in binary, and 305
        // / 0.3048 has no short decimal form, so any rounding in the writer would fail the
        // comparison. 1e-7 checks a value small enough to need an exponent or many zeros.
        r.Toa = 10.0 * 1.8 + 32 + 1e-13;
        r.Woa = 7.0 * 7.0;
        r.Vsa = 1699 / 1.699;
        r.Vra = 0.1 + 0.2;
        r.Elev = 305 / 0.3048;
        r.Wra = 1e-7;
        r.SIUnits = true;
        r.AcfmUnits = true;
        rows.push_back({"SI entries converted to inch-pound, both flags", r});
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The read returns a variant, holding the record on success or a message on refusal. The
        // ASSERT prints that message, and it ends the whole test on the first failing row.
        const auto back = ReadProjectText(WriteProjectText(row.record));
        ASSERT_TRUE(std::holds_alternative<ProjectRecord>(back)) << std::get<std::string>(back);
        EXPECT_EQ(std::get<ProjectRecord>(back), row.record);
    }
}

// Every row below must read as StartupRecord even though its layout differs. This shows the reader
// skips blanks around fields, treats any line end as a field separator, accepts unquoted texts,
// any case of Boolean and numbers such as 6E2 or .0, and stops after the twelfth field.
TEST(ProjectText, ReadsTheFormsOtherWritersUse) {
    struct Row {
        const char* name;
        const char* text;
    };
    const Row rows[] = {
        {"as written", kStartupText},
        {"no final line end",
         "\"Level 2 office\",600,50,51.8,600,75,65,0,200,\"RW48-100\",#FALSE#,#FALSE#"},
        {"spaces around fields", "  \"Level 2 office\" , 600 ,50,\t51.8,600 ,75,65,0,200, "
                                 "\"RW48-100\" ,#FALSE#, #FALSE#  \r\n"},
        {"line ends between fields",
         "\"Level 2 office\"\r\n600,50,51.8\n600,75,65\r0,200,\"RW48-100\",#FALSE#,#FALSE#\n"},
        {"values without a leading zero and with exponents",
         "\"Level 2 office\",6E2,50.0,51.80,600,7.5e1,65,.0,200,\"RW48-100\",#FALSE#,#FALSE#\r\n"},
        {"Booleans in lower case",
         "\"Level 2 office\",600,50,51.8,600,75,65,0,200,\"RW48-100\",#false#,#False#\r\n"},
        {"unquoted texts",
         "Level 2 office,600,50,51.8,600,75,65,0,200,RW48-100,#FALSE#,#FALSE#\r\n"},
        {"text after the twelfth field ignored",
         "\"Level 2 "
         "office\",600,50,51.8,600,75,65,0,200,\"RW48-100\",#FALSE#,#FALSE#,\"extra\",9\r\n"
         "second line\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto back = ReadProjectText(row.text);
        ASSERT_TRUE(std::holds_alternative<ProjectRecord>(back)) << std::get<std::string>(back);
        EXPECT_EQ(std::get<ProjectRecord>(back), StartupRecord());
    }

    // A negative number without a leading zero, and both flags set to #TRUE#.
    const auto negative =
        ReadProjectText("\"t\",600,-.5,51.8,600,75,65,-1.5,100,\"m\",#TRUE#,#TRUE#");
    ASSERT_TRUE(std::holds_alternative<ProjectRecord>(negative));
    EXPECT_EQ(std::get<ProjectRecord>(negative).Toa, -0.5);
    EXPECT_EQ(std::get<ProjectRecord>(negative).Elev, -1.5);
    EXPECT_TRUE(std::get<ProjectRecord>(negative).SIUnits);
    EXPECT_TRUE(std::get<ProjectRecord>(negative).AcfmUnits);

    // A title from an older file in a Western single-byte code page.
    const auto latin1 =
        ReadProjectText("\"Caf\xE9 3\xB0\",600,50,51.8,600,75,65,0,200,\"m\",#FALSE#,#FALSE#");
    // These title bytes are not valid UTF-8, so the reader takes them as a single-byte code page
    // and stores each high byte as its two-byte UTF-8 form.
    ASSERT_TRUE(std::holds_alternative<ProjectRecord>(latin1));
    EXPECT_EQ(std::get<ProjectRecord>(latin1).Title, "Caf\xC3\xA9 3\xC2\xB0");
}

// Each row must be refused with a message that contains the given fragment. A fragment that names
// a field number shows which field the reader was checking when it stopped.
TEST(ProjectText, RefusesWhatIsNotARecordAndSaysWhy) {
    struct Row {
        const char* name;
        std::string text;
        const char* says;
    };
    const std::string good = kStartupText;
    std::string garbage;
    // The formula gives the same 300 bytes on every run, including control and high bytes. Only
    // "field" is required of the message, since the field where reading stops is not fixed.
    for (int i = 0; i < 300; ++i)
        garbage.push_back(static_cast<char>((i * 97 + 13) % 256));
    // In the eleven-field row, cutting 10 characters removes ",#FALSE#\r\n", that is a comma, 7
    // characters and 2 line-end bytes, so the text ends after the eleventh field. In the
    // comma-decimal row, 51,8 becomes two fields, which moves "m" into field 11. A depth of 40000
    // is refused with the same message as a fraction, and 1e999 overflows a double, so it is
    // refused as a number.
    const Row rows[] = {
        {"empty file", "", "the file is empty"},
        {"blanks only", "   \t ", "the file is empty"},
        {"too few fields", "\"Level 2 office\",600,50", "ends after 3 of the 12 fields"},
        {"record cut after eleven fields", good.substr(0, good.size() - 10),
         "ends after 11 of the 12 fields"},
        {"a word for a number", "\"t\",600,fifty,51.8,600,75,65,0,200,\"m\",#FALSE#,#FALSE#",
         "field 3 (the off-coil air temperature) should be a number but holds \"fifty\""},
        {"an empty number", "\"t\",600,50,,600,75,65,0,200,\"m\",#FALSE#,#FALSE#",
         "field 4 (the off-coil air moisture) should be a number but holds \"\""},
        {"junk glued to a Boolean", "\"t\",600,50,51.8,600,75,65,0,200,\"m\",#FALSE#,#FALSE#x",
         "field 12 (the air flow units choice) should be #TRUE# or #FALSE#"},
        {"a comma decimal shifts the fields",
         "\"t\",600,50,51,8,600,75,65,0,200,\"m\",#FALSE#,#FALSE#",
         "field 11 (the main units choice) should be #TRUE# or #FALSE# but holds \"m\""},
        {"a Boolean as a word", "\"t\",600,50,51.8,600,75,65,0,200,\"m\",True,#FALSE#",
         "field 11 (the main units choice) should be #TRUE# or #FALSE# but holds \"True\""},
        {"zero supply volume", "\"t\",0,50,51.8,600,75,65,0,200,\"m\",#FALSE#,#FALSE#",
         "field 2 (the supply air volume) must be greater than zero"},
        {"negative return volume", "\"t\",600,50,51.8,-600,75,65,0,200,\"m\",#FALSE#,#FALSE#",
         "field 5 (the return/mixed air volume) must be greater than zero"},
        {"fractional depth", "\"t\",600,50,51.8,600,75,65,0,200.5,\"m\",#FALSE#,#FALSE#",
         "field 9 (the rotor depth) should be a whole number"},
        {"depth beyond an Integer", "\"t\",600,50,51.8,600,75,65,0,40000,\"m\",#FALSE#,#FALSE#",
         "field 9 (the rotor depth) should be a whole number"},
        {"a number too large for a double",
         "\"t\",600,50,51.8,600,75,65,1e999,200,\"m\",#FALSE#,#FALSE#",
         "field 8 (the elevation) should be a number"},
        {"unterminated title",
         "\"Level 2 office,600,50,51.8,600,75,65,0,200,RW48-100,#FALSE#,#FALSE#",
         "field 1 (the project title) has no closing double quote"},
        {"a quote inside the title",
         "\"Level \"2\" office\",600,50,51.8,600,75,65,0,200,\"m\",#FALSE#,#FALSE#",
         "field 1 (the project title) has text after its closing double quote"},
        {"control characters in the title",
         std::string("\"a\x01\x02\",600,50,51.8,600,75,65,0,200,\"m\",#FALSE#,#FALSE#"),
         "field 1 (the project title) holds control characters"},
        {"binary garbage", garbage, "field"},
        {"a spreadsheet saved as .pjt", "Supply,Off-coil T\r\n600,50\r\n",
         "ends after 4 of the 12"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto back = ReadProjectText(row.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(back));
        const std::string& message = std::get<std::string>(back);
        // Besides holding the fragment, every message byte must lie from 0x20 to 0x7E. File bytes
        // such as control characters or garbage must therefore never be echoed raw, while quoted
        // text like "fifty" still passes.
        EXPECT_NE(message.find(row.says), std::string::npos) << message;
        // The message is plain printable text, whatever the file held.
        for (char c : message)
            EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 &&
                        static_cast<unsigned char>(c) < 0x7F)
                << message;
    }
}

// TitleProblem gives nothing for a title the file can carry, including an empty one or one with
// commas and single quotes. Otherwise it gives one of the text constants, for a double quote or
// for a control character such as a newline or tab.
TEST(ProjectTitle, RefusesWhatTheFileCannotCarry) {
    EXPECT_FALSE(TitleProblem("Level 2, west wing (it's cold)"));
    EXPECT_FALSE(TitleProblem(""));
    EXPECT_EQ(TitleProblem("The \"big\" hall"), std::string(text::kTitleHasQuote));
    EXPECT_EQ(TitleProblem("two\nlines"), std::string(text::kTitleHasControl));
    EXPECT_EQ(TitleProblem("a\ttab"), std::string(text::kTitleHasControl));
}

// RecordFromCase takes SavedModel, not ModelName, into the record.
TEST(ProjectRecordOfCase, CarriesTheTwelveFieldsAndOpenSetsTheModel) {
    DesignCase dc;
    dc.Title = "t";
    dc.Vsa = 700;
    dc.Depth = 100;
    dc.ModelName = "RW60-100";
    dc.SavedModel = "RW48-200";
    dc.SIUnits = true;
    const ProjectRecord r = RecordFromCase(dc);
    EXPECT_EQ(r.Vsa, 700);
    EXPECT_EQ(r.SavedModel, "RW48-200");
    EXPECT_TRUE(r.SIUnits);

    // StoreRecord writes the record's fields back and sets ModelName from SavedModel. Results
    // outside the record, such as Tsa, keep their values.
    DesignCase other;
    other.Tsa = 55; // a result, not part of the record
    StoreRecord(r, other);
    EXPECT_EQ(RecordFromCase(other), r);
    EXPECT_EQ(other.ModelName, "RW48-200");
    EXPECT_EQ(other.Tsa, 55);
}

// The extension is looked for only in the last path component, so the dot in "ann.v2" does not
// count. A .pjt extension in any case is kept as it is, and any other extension, such as ".txt" or
// ".5", gets .pjt appended. A trailing dot is completed, and a leading-dot name counts as having
// no extension. A path ending in a slash is returned unchanged.
TEST(ProjectFileName, AppendsTheExtensionOnlyWhenThereIsNone) {
    const std::pair<const char*, const char*> rows[] = {
        {"/home/ann/office", "/home/ann/office.pjt"},
        {"/home/ann/office.", "/home/ann/office.pjt"},
        {"/home/ann/office.pjt", "/home/ann/office.pjt"},
        {"/home/ann/office.PJT", "/home/ann/office.PJT"},
        {"/home/ann/office.txt", "/home/ann/office.txt.pjt"},
        {"/home/ann.v2/office", "/home/ann.v2/office.pjt"},
        {"office", "office.pjt"},
        {"1.5", "1.5.pjt"},
        {"/home/ann/.hidden", "/home/ann/.hidden.pjt"},
        {"/home/ann/", "/home/ann/"},
    };
    for (const auto& [given, expected] : rows)
        EXPECT_EQ(WithProjectExtension(given), expected) << given;
}

// SaveProjectFile returns nothing on success and a message on failure. The Files check shows that
// no temporary file stays beside the saved one.
TEST_F(ProjectFolder, SavesTheRecordAndOpensItBack) {
    const fs::path file = dir / "office.pjt";
    ASSERT_FALSE(SaveProjectFile(file.string(), StartupRecord()));
    EXPECT_EQ(ReadAll(file), kStartupText);
    EXPECT_EQ(Files(), std::vector<std::string>{"office.pjt"});

    const auto back = OpenProjectFile(file.string());
    ASSERT_TRUE(std::holds_alternative<ProjectRecord>(back)) << std::get<std::string>(back);
    EXPECT_EQ(std::get<ProjectRecord>(back), StartupRecord());

    // Saving again replaces the file and keeps its permissions.
    ::chmod(file.c_str(), 0640);
    // The second save must replace the contents and keep the 0640 mode set just above. Masking
    // with 0777 compares only the permission bits, not the file type.
    ProjectRecord changed = StartupRecord();
    changed.Title = "Level 3";
    ASSERT_FALSE(SaveProjectFile(file.string(), changed));
    EXPECT_EQ(std::get<ProjectRecord>(OpenProjectFile(file.string())).Title, "Level 3");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Files(), std::vector<std::string>{"office.pjt"});
}

// Settings kept after the record: the record's line stays as it always was,
// so the record's reader alone (an older program) opens the file unchanged.
TEST_F(ProjectFolder, SettingsFollowTheRecordWhichReadsAsBefore) {
    // The euro sign tests a non-ASCII value, and weather.first_cost tests an empty value. Each
    // setting is written as name=value on its own CR LF line after the record.
    const fs::path file = dir / "year.pjt";
    const std::vector<ProjectSetting> settings = {{"weather.room_db", "77"},
                                                  {"weather.currency", "\u20ac"},
                                                  {"weather.first_cost", ""},
                                                  {"price.RW19-100", "25000"}};
    ASSERT_FALSE(SaveProjectFile(file.string(), StartupRecord(), settings));
    const std::string text = ReadAll(file);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), kStartupText);
    EXPECT_EQ(text, std::string(kStartupText) +
                        "weather.room_db=77\r\nweather.currency=\u20ac\r\nweather.first_cost=\r\n"
                        "price.RW19-100=25000\r\n");
    // The record's reader stops after the twelfth field, so the setting lines do not disturb it.
    EXPECT_EQ(std::get<ProjectRecord>(ReadProjectText(text)), StartupRecord());

    const auto opened = OpenProject(file.string());
    ASSERT_TRUE(std::holds_alternative<OpenedProject>(opened)) << std::get<std::string>(opened);
    const OpenedProject& project = std::get<OpenedProject>(opened);
    EXPECT_EQ(project.record, StartupRecord());
    EXPECT_EQ(project.settings, settings);
    EXPECT_EQ(project.settings.front().line, 2);
    EXPECT_TRUE(project.skipped.empty());

    // A project of the record alone has no settings.
    ASSERT_FALSE(SaveProjectFile(file.string(), StartupRecord()));
    const auto old = OpenProject(file.string());
    ASSERT_TRUE(std::holds_alternative<OpenedProject>(old));
    EXPECT_TRUE(std::get<OpenedProject>(old).settings.empty());
    EXPECT_TRUE(std::get<OpenedProject>(old).skipped.empty());
}

// Where the settings start and which lines are passed over, whatever the
// record's layout: its fields over several lines, text after its twelfth
// field, blank lines, lines that are not name=value.
TEST(ProjectSettingsText, StartAfterTheRecordAndSkipLinesThatAreNoSetting) {
    const struct {
        const char* name;
        std::string text;
        std::vector<ProjectSetting> settings;
        std::vector<int> lines;
        std::size_t skipped;
    } cases[] = {
        {"the record alone", kStartupText, {}, {}, 0},
        {"the record without its line end",
         "\"A\",1,2,3,4,5,6,7,200,\"M\",#TRUE#,#FALSE#",
         {},
         {},
         0},
        {"text after the twelfth field is the record's",
         "\"A\",1,2,3,4,5,6,7,200,\"M\",#TRUE#,#FALSE#,x=1\r\nweather.cop=3.5\r\n",
         {{"weather.cop", "3.5"}},
         {2},
         0},
        {"a record over twelve lines",
         "\"A\"\n1\n2\n3\n4\n5\n6\n7\n200\n\"M\"\n#TRUE#\n#FALSE#\nweather.cop = 3.5 \n",
         {{"weather.cop", "3.5"}},
         {13},
         0},
        {"blank lines and bad lines",
         std::string(kStartupText) +
             "\r\nweather.cop=3\r\nno equals sign\r\n=1\r\n \t\r\nprice.X=1",
         {{"weather.cop", "3"}, {"price.X", "1"}},
         {3, 7},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(std::holds_alternative<ProjectRecord>(ReadProjectText(c.text)));
        const ProjectSettingsReading read = ReadProjectSettingsText(c.text);
        EXPECT_EQ(read.settings, c.settings);
        std::vector<int> lines;
        for (const ProjectSetting& s : read.settings)
            lines.push_back(s.line);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(read.skipped.size(), c.skipped);
    }
    const ProjectSettingsReading bad =
        ReadProjectSettingsText(std::string(kStartupText) + "weather.cop=3\r\nno equals sign\r\n");
    ASSERT_EQ(bad.skipped.size(), 1u);
    // A skipped line is reported with its line number, its text in quotes and the form it should
    // have.
    EXPECT_EQ(bad.skipped[0], "line 3 \"no equals sign\" is not a setting of the form name=value");
}

// A setting a file cannot carry so that it reads back is refused, and the
// file already there is kept.
TEST_F(ProjectFolder, RefusesASettingThatWouldNotReadBack) {
    // Each setting here would read back as something else. The empty name and the name holding "="
    // would split differently, the leading blank would be trimmed, and the newline would start a
    // new line. The file saved first must stay byte for byte after each refusal.
    const fs::path file = dir / "kept.pjt";
    ASSERT_FALSE(SaveProjectFile(file.string(), StartupRecord()));
    for (const ProjectSetting& bad : std::vector<ProjectSetting>{
             {"", "1"}, {"a=b", "1"}, {" padded", "1"}, {"line", "two\nlines"}}) {
        SCOPED_TRACE(bad.key);
        const auto error = SaveProjectFile(file.string(), StartupRecord(), {bad});
        ASSERT_TRUE(error);
        EXPECT_NE(error->find("Any file already there is unchanged"), std::string::npos) << *error;
        EXPECT_EQ(ReadAll(file), kStartupText);
    }
}

TEST_F(ProjectFolder, AFailedSaveLeavesTheExistingFileAndSaysWhy) {
    const fs::path file = dir / "office.pjt";
    WriteAll(file, kStartupText);

    // A title the format cannot carry: refused before anything is written.
    ProjectRecord quoted = StartupRecord();
    quoted.Title = "The \"big\" hall";
    auto error = SaveProjectFile(file.string(), quoted);
    ASSERT_TRUE(error);
    // The message names the file's path.
    EXPECT_NE(error->find(file.string()), std::string::npos) << *error;
    EXPECT_EQ(ReadAll(file), kStartupText);

    // A model name with a quote would read back differently.
    ProjectRecord model = StartupRecord();
    model.SavedModel = "RW\"48";
    // A quote in the model name is refused just as one in the title is.
    EXPECT_TRUE(SaveProjectFile(file.string(), model));
    EXPECT_EQ(ReadAll(file), kStartupText);

    // Results that are not numbers are never written.
    ProjectRecord nan = StartupRecord();
    // A value that is not a number is refused rather than written.
    nan.Toa = std::nan("");
    EXPECT_TRUE(SaveProjectFile(file.string(), nan));
    EXPECT_EQ(ReadAll(file), kStartupText);

    // A folder that does not exist, and a folder in place of the file.
    error = SaveProjectFile((dir / "missing" / "office.pjt").string(), StartupRecord());
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("does not exist"), std::string::npos) << *error;
    fs::create_directory(dir / "folder.pjt");
    error = SaveProjectFile((dir / "folder.pjt").string(), StartupRecord());
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("it is a folder"), std::string::npos) << *error;
    // The failed saves leave no temporary files, and folder.pjt is still the folder created above.
    EXPECT_EQ(Files(), (std::vector<std::string>{"folder.pjt", "office.pjt"}));
}

TEST_F(ProjectFolder, SaveInAReadOnlyFolderKeepsTheFile) {
    // The permission bits do not restrict the superuser, so the expected failure cannot happen and
    // the test is skipped.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may write into any folder";
    const fs::path file = dir / "office.pjt";
    WriteAll(file, kStartupText);
    // The folder can still be listed and its file read, and the file itself stays writable. The
    // expected failure therefore shows that this save cannot be done by only writing into the
    // existing file.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    ProjectRecord changed = StartupRecord();
    changed.Title = "Level 3";
    const auto error = SaveProjectFile(file.string(), changed);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("Permission denied"), std::string::npos) << *error;
    EXPECT_NE(error->find(file.string()), std::string::npos) << *error;
    EXPECT_EQ(ReadAll(file), kStartupText);
}

TEST_F(ProjectFolder, OpenRefusesFilesThatCannotBeProjects) {
    struct Row {
        const char* name;
        fs::path path;
        const char* says;
    };
    WriteAll(dir / "empty.pjt", "");
    // The text starts with a valid record, but the spaces make the file larger than
    // kMaxProjectFileBytes, so it must be refused for its size alone.
    WriteAll(dir / "huge.pjt", std::string(kStartupText) + std::string(kMaxProjectFileBytes, ' '));
    fs::create_directory(dir / "folder.pjt");
    const Row rows[] = {
        {"missing file", dir / "missing.pjt", "No such file or directory"},
        {"empty file", dir / "empty.pjt", "the file is empty"},
        {"huge file", dir / "huge.pjt", "far larger than any project file"},
        {"a folder", dir / "folder.pjt", "it is a folder"},
    };
    // Each refusal must give the reason, which for a missing file is the system's own error text,
    // along with the full path.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto back = OpenProjectFile(row.path.string());
        ASSERT_TRUE(std::holds_alternative<std::string>(back));
        const std::string& message = std::get<std::string>(back);
        EXPECT_NE(message.find(row.says), std::string::npos) << message;
        EXPECT_NE(message.find(row.path.string()), std::string::npos) << message;
    }
}

} // namespace
} // namespace kestrix
