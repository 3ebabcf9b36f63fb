// Reading a list of first costs by model.
#include "PriceList.h"

#include "SafeFile.h"

#include <common/NumberText.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace kestrix::analysis {

namespace {

// Files larger than this are refused before parsing.
constexpr std::size_t kMaxPriceListBytes = 1024 * 1024;

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return std::string(s);
}

// The fields of a CSV line; a field in double quotes may hold commas and
// doubled quotes.
std::vector<std::string> Fields(std::string_view line) {
    // The list starts with one field, so an empty line yields one empty field and a trailing comma
    // yields an empty last field.
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote, and a single quote ends the
            // quoting.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                out.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                out.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    // Fields are trimmed after unquoting, so `"Acme, Inc" , 5` gives "Acme, Inc" and "5", and
    // spaces at the ends of a quoted field go too.
    for (std::string& f : out)
        f = Trimmed(f);
    return out;
}

// The reading returned has no list, only the error with its line.
PriceListReading Fail(std::size_t line, const std::string& why) {
    PriceListReading r;
    r.error = "line " + std::to_string(line) + ": " + why;
    return r;
}

} // namespace

std::optional<double> PriceList::Cost(std::string_view model) const {
    // The model is trimmed and upper-cased as Set does, so "ab-1 " finds "AB-1".
    const auto it = costs.find(Upper(Trimmed(model)));
    if (it == costs.end())
        return std::nullopt;
    return it->second;
}

void PriceList::Set(std::string_view model, double cost) {
    costs[Upper(Trimmed(model))] = cost;
}

PriceListReading ParsePriceList(std::string_view text) {
    // A leading UTF-8 byte order mark is dropped so the first header name matches.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    PriceList list;
    std::optional<std::size_t> modelColumn, costColumn;
    std::size_t columns = 0;
    std::size_t number = 0;
    bool header = false;
    while (!text.empty()) {
        // With no newline left, npos takes the rest of the text as the last line and empties the
        // text so the loop ends.
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // The counter advances for blank lines as well, so errors name the file's physical line.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (Trimmed(line).empty())
            continue;
        const std::vector<std::string> f = Fields(line);
        if (!header) {
            header = true;
            columns = f.size();
            for (std::size_t i = 0; i < f.size(); ++i) {
                // Header names are matched case ignored: "Model" and "FIRST_COST" are accepted.
                const std::string name = Upper(f[i]);
                // An unknown name selects modelColumn here, but the next check refuses it before
                // the column is touched.
                std::optional<std::size_t>& column = name == "MODEL"        ? modelColumn
                                                     : name == "FIRST_COST" ? costColumn
                                                                            : modelColumn;
                if (name != "MODEL" && name != "FIRST_COST")
                    return Fail(number, "the column \"" + f[i] +
                                            "\" is not one of a price list's (model, first_cost)");
                if (column)
                    return Fail(number, "the column \"" + f[i] + "\" is named twice");
                column = i;
            }
            if (!modelColumn || !costColumn)
                return Fail(number, std::string("the header lacks the column ") +
                                        (!modelColumn ? "model" : "first_cost") +
                                        " (a price list's header is model,first_cost)");
            continue;
        }
        // Each row must have exactly as many fields as the header, including any unused trailing
        // ones.
        if (f.size() != columns)
            return Fail(number, "the row has " + std::to_string(f.size()) +
                                    " fields where the "
                                    "header names " +
                                    std::to_string(columns));
        const std::string& model = f[*modelColumn];
        if (model.empty())
            return Fail(number, "the row names no model");
        // Costs are read with "." as decimal point and no group separator; an unquoted "1,200"
        // would already be split into two fields.
        const std::optional<double> cost = common::ParseNumberText(f[*costColumn], ".", "");
        if (!cost || !std::isfinite(*cost) || *cost < 0)
            return Fail(number, "the first cost of " + model + " is not a number of at least 0 ('" +
                                    f[*costColumn] + "')");
        // Duplicates are found through Cost, so "ab-1" and "AB-1" count as the same model.
        if (list.Cost(model))
            return Fail(number, "the model " + model + " is named twice");
        list.Set(model, *cost);
    }
    if (!header)
        return Fail(1, "the price list is empty (its header is model,first_cost)");
    PriceListReading r;
    r.list = std::move(list);
    return r;
}

PriceListReading ReadPriceList(const std::string& path) {
    const files::FileText file = files::ReadRegularFile(path, kMaxPriceListBytes);
    PriceListReading r;
    // Oversize is checked before other problems so it gets its own message; a parse error is then
    // prefixed with the path like the others.
    if (file.tooLarge) {
        r.error = path + ": the file is far larger than a price list (over 1 MB)";
        return r;
    }
    if (!file.problem.empty()) {
        r.error = path + ": " + file.problem;
        return r;
    }
    r = ParsePriceList(file.text);
    if (!r.error.empty())
        r.error = path + ": " + r.error;
    return r;
}

} // namespace kestrix::analysis
