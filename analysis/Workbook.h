// A small Excel workbook writer over libxlsxwriter: sheets filled row by row
// (a header row, then numbers stored as numbers with a number format, and
// texts), written under a temporary name beside the target and renamed when
// complete. Rows are streamed, so a sheet of a million rows needs little
// memory; within a sheet, rows go top to bottom.
#pragma once

#include "OutputFile.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace kestrix::analysis {

class Workbook {
public:
    // Starts the workbook for target; nothing appears there until Save.
    explicit Workbook(const std::string& target);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Adds a sheet (a name Excel accepts: at most 31 characters, none of
    // []:*?/\) and makes it the one the following calls write. Sheets keep
    // the order they are added in; each may be written at any time.
    void AddSheet(const std::string& name);
    // Makes the sheet of that name the current one again.
    void Select(const std::string& name);
    // Writes a bold header row at the next row and freezes it.
    void Header(const std::vector<std::string>& titles);
    // Moves to the next row of the current sheet (the first call starts row 0,
    // or the row after the header).
    void NextRow();
    // Cells of the current row. format: an Excel number format ("##0.0",
    // "#,##0"); a number that is not finite leaves the cell empty.
    void Number(int column, double value, const std::string& format = "General");
    void Text(int column, const std::string& text);
    void ColumnWidth(int column, double characters);

    // Writes the file and renames it over the target. Returns a message naming
    // the file and the problem when anything failed (the target untouched).
    std::optional<std::string> Save();

private:
    struct Sheet {
        lxw_worksheet* sheet = nullptr;
        std::string name;
        int row = -1;
    };
    lxw_format* Format(const std::string& pattern);
    Sheet* Current() {
        return current_ < 0 ? nullptr : &sheets_[static_cast<std::size_t>(current_)];
    }
    void Fail(const std::string& what, int code);

    OutputFile file_;
    lxw_workbook* book_ = nullptr;
    std::vector<Sheet> sheets_;
    int current_ = -1; // index into sheets_
    lxw_format* bold_ = nullptr;
    std::map<std::string, lxw_format*> formats_;
    std::optional<std::string> error_;
};

} // namespace kestrix::analysis
