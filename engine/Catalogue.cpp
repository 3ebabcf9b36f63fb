// The catalogue reader and the load step's catalogue loading.
#include "Catalogue.h"

#include "common/Utf8.h"

#include "DesignCase.h"
#include "SafeFile.h"
#include "Texts.h"

#include <common/NumberText.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

namespace kestrix {

namespace {

// Characters of a value a message quotes at most.
constexpr std::size_t kShownChars = 40;

struct Token {
    std::string text;
    int line = 1;
    bool quoted = false;
};

// Splits the text into values: a value ends at a comma or a line end; spaces
// around a value are not part of it; a quoted value runs to its closing quote.
// Blank lines separate nothing and hold no value.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : text_(text) {}

    // Next value, or nothing at the end of the text. Sets error_ on a quote
    // that is never closed.
    std::optional<Token> Next() {
        SkipBlanksAndLineEnds();
        if (pos_ >= text_.size())
            return std::nullopt;
        Token token;
        token.line = line_;
        if (text_[pos_] == '"') {
            token.quoted = true;
            const std::size_t close = text_.find('"', pos_ + 1);
            if (close == std::string_view::npos) {
                error_ = "a name in double quotes has no closing quote";
                errorLine_ = line_;
                pos_ = text_.size();
                return std::nullopt;
            }
            token.text = std::string(text_.substr(pos_ + 1, close - pos_ - 1));
            for (char c : token.text)
                if (c == '\n')
                    ++line_;
            pos_ = close + 1;
            // Anything between the closing quote and the separator is ignored.
            while (pos_ < text_.size() && !IsSeparator(text_[pos_]))
                ++pos_;
        } else {
            const std::size_t start = pos_;
            while (pos_ < text_.size() && !IsSeparator(text_[pos_]))
                ++pos_;
            token.text = Trim(text_.substr(start, pos_ - start));
        }
        SkipSpaces();
        if (pos_ < text_.size() && text_[pos_] == ',')
            ++pos_;
        return token;
    }

    const std::string& Error() const { return error_; }
    int ErrorLine() const { return errorLine_; }
    int Line() const { return line_; }

private:
    static bool IsSeparator(char c) { return c == ',' || c == '\n' || c == '\r'; }
    static bool IsSpace(char c) { return c == ' ' || c == '\t'; }
    static std::string Trim(std::string_view s) {
        while (!s.empty() && IsSpace(s.front()))
            s.remove_prefix(1);
        while (!s.empty() && IsSpace(s.back()))
            s.remove_suffix(1);
        return std::string(s);
    }
    void SkipSpaces() {
        while (pos_ < text_.size() && IsSpace(text_[pos_]))
            ++pos_;
    }
    void SkipBlanksAndLineEnds() {
        for (;;) {
            SkipSpaces();
            if (pos_ >= text_.size())
                return;
            if (text_[pos_] == '\r') {
                ++pos_;
                if (pos_ < text_.size() && text_[pos_] == '\n')
                    ++pos_;
                ++line_;
            } else if (text_[pos_] == '\n') {
                ++pos_;
                ++line_;
            } else {
                return;
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::string error_;
    int errorLine_ = 0;
};

std::string LinePrefix(int line) {
    return "line " + std::to_string(line) + ": ";
}

// A value as a message quotes it: short and printable.
std::string Shown(const Token& token) {
    return "\"" + files::PrintableExcerpt(token.text, kShownChars) + "\"";
}

std::string ShownName(const Token& token) {
    return files::PrintableExcerpt(token.text, kShownChars);
}

std::optional<double> PlainNumber(const std::string& text) {
    // Plain decimal notation: "." as the point, no digit grouping.
    return common::ParseNumberText(text, ".", "");
}

} // namespace

CatalogueReading ParseCatalogue(std::string_view bytes) {
    // A catalogue saved by an older editor may hold its names in Windows-1252.
    const std::string utf8 = ::common::ToUtf8(bytes);
    std::string_view text = utf8;
    CatalogueReading out;
    // A byte-order mark some editors write is not part of the first value.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    Tokenizer tokens(text);
    const auto fail = [&out](int line, const std::string& what) {
        out.rows.clear();
        out.error = LinePrefix(line) + what;
        return out;
    };
    for (;;) {
        std::optional<Token> depth = tokens.Next();
        if (!depth)
            break;
        if (static_cast<int>(out.rows.size()) == kCatalogueCapacity)
            return fail(depth->line, "more than " + std::to_string(kCatalogueCapacity) +
                                         " rotor models; the catalogue holds at most " +
                                         std::to_string(kCatalogueCapacity));
        std::optional<Token> name = tokens.Next();
        std::optional<Token> area = name ? tokens.Next() : std::nullopt;
        if (!tokens.Error().empty())
            return fail(tokens.ErrorLine(), tokens.Error());
        if (!name || !area)
            return fail(depth->line, "the record has fewer than three values (depth, name, "
                                     "face area)");
        CatalogueRow row;
        const std::optional<double> d = PlainNumber(depth->text);
        if (!d)
            return fail(depth->line, "the depth " + Shown(*depth) +
                                         " is not a number (a record is depth in "
                                         "mm, model name, face area in ft²)");
        const std::optional<double> a = PlainNumber(area->text);
        if (!a)
            return fail(area->line, "the face area " + Shown(*area) + " of model " +
                                        ShownName(*name) + " is not a number");
        if (!(*a > 0))
            return fail(area->line, "the face area of model " + ShownName(*name) +
                                        " must be greater than zero");
        if (name->text.empty())
            return fail(name->line, "a model name is empty");
        row.depth = *d;
        row.name = name->text;
        row.area = *a;
        out.rows.push_back(std::move(row));
    }
    if (!tokens.Error().empty())
        return fail(tokens.ErrorLine(), tokens.Error());
    if (out.rows.empty())
        out.error = "the catalogue holds no rotor models";
    return out;
}

namespace {

// A catalogue file's text read (or not) as its reading.
CatalogueReading ReadingOf(const files::FileText& file) {
    CatalogueReading out;
    if (file.tooLarge) {
        out.error = "the file is far larger than any rotor catalogue (over " +
                    std::to_string(kMaxCatalogueBytes / 1024) + " KB).";
        return out;
    }
    if (!file.problem.empty()) {
        out.error = "the file cannot be opened (" + file.problem +
                    "); the program needs it to select a rotor.";
        return out;
    }
    out = ParseCatalogue(file.text);
    if (!out.error.empty())
        out.error += ".";
    return out;
}

std::int64_t NanosecondsNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

CatalogueReading ReadCatalogueFile(const std::string& path) {
    return ReadingOf(files::ReadRegularFile(path, kMaxCatalogueBytes));
}

bool CatalogueCache::StampOf(const std::string& path, Stamp& stamp) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const auto ns = [](const timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    };
    stamp = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
             static_cast<std::int64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
    return true;
}

std::shared_ptr<const CatalogueReading> CatalogueCache::Read(const std::string& path) {
    // Stamped before the file is read: a file changed in between only makes
    // the next call read it again.
    Stamp stamp;
    if (!StampOf(path, stamp))
        return std::make_shared<const CatalogueReading>(ReadCatalogueFile(path));
    std::shared_ptr<const CatalogueReading> kept;
    std::string keptText;
    {
        const std::lock_guard lock(mutex_);
        const auto at = std::find_if(kept_.begin(), kept_.end(),
                                     [&path](const Kept& k) { return k.path == path; });
        if (at != kept_.end() && at->stamp == stamp) {
            // Kept at the back, as the file read last.
            std::rotate(at, at + 1, kept_.end());
            if (!kept_.back().recent)
                return kept_.back().reading;
            kept = kept_.back().reading;
            keptText = kept_.back().text;
        }
    }
    // Read outside the lock: other files' readings are not held up.
    const std::int64_t readAt = NanosecondsNow();
    files::FileText file = files::ReadRegularFile(path, kMaxCatalogueBytes);
    // A file changed within the file system's clock tick of its last reading
    // may have changed again with the same stamp: until its change is old
    // enough, its text tells.
    const bool recent = readAt - stamp.changedNs < kRecentNs;
    auto reading = kept && file.problem.empty() && !file.tooLarge && file.text == keptText
                       ? kept
                       : std::make_shared<const CatalogueReading>(ReadingOf(file));
    if (!reading->error.empty())
        return reading;
    const std::lock_guard lock(mutex_);
    std::erase_if(kept_, [&path](const Kept& k) { return k.path == path; });
    if (kept_.size() >= kKeptFiles)
        kept_.erase(kept_.begin());
    kept_.push_back({path, stamp, recent, recent ? std::move(file.text) : std::string(), reading});
    return reading;
}

std::string DefaultCatalogueDir(const std::string& programDir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates = {fs::path(programDir) / ".." / "share" / "kestrix"};
#ifdef KESTRIX_INSTALL_DATADIR
    candidates.emplace_back(KESTRIX_INSTALL_DATADIR);
#endif
    std::error_code ec;
    if (fs::is_regular_file(fs::path(programDir) / kCatalogueFileName, ec))
        return programDir;
    for (const fs::path& dir : candidates)
        if (fs::is_regular_file(dir / kCatalogueFileName, ec)) {
            const fs::path canonical = fs::canonical(dir, ec);
            return ec ? dir.string() : canonical.string();
        }
    return programDir;
}

} // namespace kestrix
