// Arbitrary bytes where a user's text enters the program: a weather file's
// station name, a project title and a period file's column heading. Whatever
// the bytes, the JSON written parses, every text is valid UTF-8, and what a
// workbook's XML is given holds no character XML forbids.
#include "PeriodCsv.h"
#include "WeatherOutput.h"
#include "WeatherYear.h"

#include "common/Json.h"
#include "common/Utf8.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// A strict JSON reader that only says whether the text is one JSON value.
class JsonCheck {
public:
    explicit JsonCheck(std::string_view text) : t_(text) {}
    bool Valid() {
        Space();
        if (!Value())
            return false;
        Space();
        return i_ == t_.size() && common::IsValidUtf8(t_);
    }

private:
    bool Value() {
        if (++depth_ > 200)
            return false;
        bool ok = false;
        if (i_ >= t_.size())
            ok = false;
        else if (t_[i_] == '{')
            ok = Object();
        else if (t_[i_] == '[')
            ok = Array();
        else if (t_[i_] == '"')
            ok = String();
        else if (Word("true") || Word("false") || Word("null"))
            ok = true;
        else
            ok = Number();
        --depth_;
        return ok;
    }
    bool Object() {
        ++i_;
        Space();
        if (Take('}'))
            return true;
        do {
            Space();
            if (!String())
                return false;
            Space();
            if (!Take(':'))
                return false;
            Space();
            if (!Value())
                return false;
            Space();
        } while (Take(','));
        return Take('}');
    }
    bool Array() {
        ++i_;
        Space();
        if (Take(']'))
            return true;
        do {
            Space();
            if (!Value())
                return false;
            Space();
        } while (Take(','));
        return Take(']');
    }
    bool String() {
        if (!Take('"'))
            return false;
        while (i_ < t_.size()) {
            const auto c = static_cast<unsigned char>(t_[i_++]);
            if (c == '"')
                return true;
            if (c < 0x20)
                return false;
            if (c == '\\') {
                if (i_ >= t_.size())
                    return false;
                const char e = t_[i_++];
                if (e == 'u') {
                    for (int k = 0; k < 4; ++k)
                        if (i_ >= t_.size() || !std::isxdigit(static_cast<unsigned char>(t_[i_++])))
                            return false;
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return false;
                }
            }
        }
        return false;
    }
    bool Number() {
        const std::size_t start = i_;
        Take('-');
        while (i_ < t_.size() &&
               std::string_view("0123456789.eE+-").find(t_[i_]) != std::string_view::npos)
            ++i_;
        return i_ > start && std::isdigit(static_cast<unsigned char>(t_[i_ - 1]));
    }
    bool Word(std::string_view w) {
        if (t_.substr(i_, w.size()) != w)
            return false;
        i_ += w.size();
        return true;
    }
    bool Take(char c) {
        if (i_ < t_.size() && t_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    void Space() {
        while (i_ < t_.size() && std::string_view(" \t\r\n").find(t_[i_]) != std::string_view::npos)
            ++i_;
    }

    std::string_view t_;
    std::size_t i_ = 0;
    int depth_ = 0;
};

void Require(bool ok) {
    if (!ok)
        std::abort();
}

// Whether XML 1.0 takes every character of the text.
bool XmlText(std::string_view text) {
    if (!common::IsValidUtf8(text))
        return false;
    std::uint32_t cp = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = common::DecodeUtf8(text, i, cp);
        if (!common::XmlAllows(cp))
            return false;
        i += len;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrix::analysis;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Three texts, split at the first two NUL bytes (or all of it for each).
    const std::size_t a = bytes.find('\0');
    const std::size_t b = a == std::string_view::npos ? a : bytes.find('\0', a + 1);
    const std::string_view station = bytes.substr(0, a);
    const std::string_view title =
        a == std::string_view::npos ? bytes : bytes.substr(a + 1, b - a - 1);
    const std::string_view heading = b == std::string_view::npos ? bytes : bytes.substr(b + 1);

    // The year's JSON with the station and the title as a file gave them.
    WeatherSummary summary;
    summary.station = std::string(station);
    summary.title = std::string(title);
    summary.fileName = std::string(heading);
    summary.notes.push_back(std::string(bytes));
    Require(JsonCheck(WeatherJson(summary)).Valid());
    Require(JsonCheck(kestrix::common::JsonString(std::string(title))).Valid());

    // What the readers make of the bytes, and what a workbook is given.
    Require(common::IsValidUtf8(common::ToUtf8(bytes)));
    Require(XmlText(common::XmlSafeText(bytes)));

    // A period file whose heading is the bytes: its refusal or its rows
    // quote the heading as valid UTF-8.
    std::istringstream in(std::string(heading) + ",toa\n1,50\n");
    const InputValues defaults = {50, 51.8, 75, 65, 600, 600, 0};
    PeriodCsvReader reader(in, defaults);
    if (reader.Error())
        Require(common::IsValidUtf8(*reader.Error()));
    PeriodRow row;
    std::string reason;
    while (reader.Next(row, reason) != PeriodRows::Result::End)
        Require(common::IsValidUtf8(reason));
    return 0;
}
