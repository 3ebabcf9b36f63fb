/*
 * Writes an Excel workbook with libxlsxwriter into the OutputFile's temporary path and keeps the
 * first failure as a message. The constructor opens the book in constant-memory mode, with its
 * scratch files in the target's folder. AddSheet and Select pick the current sheet, NextRow moves
 * its row, and Header, Number and Text write into that row. Save closes the book and commits the
 * file only when no error was recorded.
 */
#include "Workbook.h"

#include "common/Utf8.h"

#include <xlsxwriter.h>

#include <cmath>
#include <filesystem>

namespace kestrix::analysis {

Workbook::Workbook(const std::string& target) : file_(target) {
    // On this early return book_ stays null, so every later call does nothing and Save returns
    // this message.
    if (file_.Error()) {
        error_ = file_.Error();
        return;
    }
    // libxlsxwriter writes the file itself, under the temporary name.
    file_.ReleaseStream();
    std::filesystem::path folder = std::filesystem::path(file_.TemporaryPath()).parent_path();
    std::error_code ec;
    // A temporary path with no folder part puts the scratch files in the working folder instead.
    if (folder.empty())
        folder = std::filesystem::current_path(ec);
    std::string tmpdir = folder.string();
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    // options points into tmpdir, so the string has to outlive the workbook_new_opt call.
    options.tmpdir = tmpdir.data();
    options.use_zip64 = LXW_TRUE;
    book_ = workbook_new_opt(file_.TemporaryPath().c_str(), &options);
    if (!book_) {
        error_ = "Cannot write " + target + ": the workbook could not be started.";
        return;
    }
    bold_ = workbook_add_format(book_);
    format_set_bold(bold_);
}

Workbook::~Workbook() {
    // A workbook never saved is discarded: closing writes the temporary file,
    // which OutputFile then removes.
    if (book_)
        workbook_close(book_);
}

void Workbook::Fail(const std::string& what, int code) {
    // Only the first failure is kept, and LXW_NO_ERROR is ignored, so callers can pass every
    // write's result without checking it.
    if (!error_ && code != LXW_NO_ERROR)
        error_ = "Cannot write " + file_.Target() + ": " + what + " (" +
                 lxw_strerror(static_cast<lxw_error>(code)) + ").";
}

void Workbook::AddSheet(const std::string& name) {
    if (!book_)
        return;
    lxw_worksheet* sheet = workbook_add_worksheet(book_, name.c_str());
    if (!sheet) {
        if (!error_)
            error_ = "Cannot write " + file_.Target() + ": no sheet named \"" + name + "\".";
        // With current_ at -1, later writes go nowhere instead of landing on the previous sheet.
        current_ = -1;
        return;
    }
    // The row starts at -1, so the first NextRow or Header writes row 0.
    sheets_.push_back({sheet, name, -1});
    current_ = static_cast<int>(sheets_.size()) - 1;
}

void Workbook::Select(const std::string& name) {
    // A name with no match leaves the current sheet unchanged.
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].name == name)
            current_ = static_cast<int>(i);
}

void Workbook::Header(const std::vector<std::string>& titles) {
    Sheet* sheet = Current();
    if (!sheet)
        return;
    NextRow();
    for (std::size_t c = 0; c < titles.size(); ++c)
        Fail("header", worksheet_write_string(sheet->sheet, static_cast<lxw_row_t>(sheet->row),
                                              static_cast<lxw_col_t>(c),
                                              ::common::XmlSafeText(titles[c]).c_str(), bold_));
    // Freezing at row + 1 keeps the header visible: a header on row 0 freezes row 0 above row 1.
    worksheet_freeze_panes(sheet->sheet, static_cast<lxw_row_t>(sheet->row + 1), 0);
}

void Workbook::NextRow() {
    Sheet* sheet = Current();
    if (sheet)
        ++sheet->row;
}

lxw_format* Workbook::Format(const std::string& pattern) {
    // Empty or "General" gives null, which is the library's default format. Other patterns are
    // cached, so each one is added to the book only once.
    if (pattern.empty() || pattern == "General")
        return nullptr;
    const auto it = formats_.find(pattern);
    if (it != formats_.end())
        return it->second;
    lxw_format* f = workbook_add_format(book_);
    format_set_num_format(f, pattern.c_str());
    formats_.emplace(pattern, f);
    return f;
}

void Workbook::Number(int column, double value, const std::string& format) {
    Sheet* sheet = Current();
    // A row below 0 means NextRow was never called on this sheet.
    if (!sheet || sheet->row < 0 || column < 0 || !std::isfinite(value))
        return;
    Fail("a number", worksheet_write_number(sheet->sheet, static_cast<lxw_row_t>(sheet->row),
                                            static_cast<lxw_col_t>(column), value, Format(format)));
}

void Workbook::Text(int column, const std::string& text) {
    Sheet* sheet = Current();
    if (!sheet || sheet->row < 0 || column < 0 || text.empty())
        return;
    Fail("a text", worksheet_write_string(sheet->sheet, static_cast<lxw_row_t>(sheet->row),
                                          static_cast<lxw_col_t>(column),
                                          ::common::XmlSafeText(text).c_str(), nullptr));
}

void Workbook::ColumnWidth(int column, double characters) {
    Sheet* sheet = Current();
    if (!sheet || column < 0)
        return;
    worksheet_set_column(sheet->sheet, static_cast<lxw_col_t>(column),
                         static_cast<lxw_col_t>(column), characters, nullptr);
}

std::optional<std::string> Workbook::Save() {
    if (!book_)
        return error_;
    const lxw_error closed = workbook_close(book_);
    // Nulling book_ keeps the destructor from closing the book a second time.
    book_ = nullptr;
    Fail("the file could not be completed", closed);
    if (error_)
        return error_;
    // Commit renames the temporary file onto the target and returns its own message if that fails.
    return file_.Commit();
}

} // namespace kestrix::analysis
