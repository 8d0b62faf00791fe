/*
 * Turns the list into CSV text and a single row into tab-separated text, both UTF-8. Cells are
 * read through WindowOps as GBK and converted; each then passes looks_like_a_formula and defused,
 * and for CSV also csv_field, which quotes it, while csv_document joins the fields with commas and
 * the rows with CR LF.
 */
#include "shell/csv_text.h"

#include <string_view>

#include "shell/form_layout.h"
#include "text/code_page.h"
#include "text/utf8_code_points.h"

namespace trialdesk {

namespace {

bool looks_like_a_formula(std::string_view cell) {
    // Checked on the raw bytes before any decoding, so a tab or CR in front marks the cell even
    // when the rest is not UTF-8.
    if (cell.starts_with('\t') || cell.starts_with('\r')) return true;
    const auto points = utf8_code_points(cell);
    // Not UTF-8 (a field of a damaged record file, say): what a spreadsheet
    // makes of its bytes is unknown, so it is kept as text.
    if (!points) return true;
    for (const char32_t c : *points) {
        if (is_blank_or_control(c)) continue;
        return c == U'=' || c == U'+' || c == U'-' || c == U'@';
    }
    // An empty cell, or one of blanks and control characters only, is left as it is.
    return false;
}

// The cell as a spreadsheet may take it: an apostrophe in front of one it
// would take for a formula.
std::string defused(std::string_view cell) {
    std::string text;
    if (looks_like_a_formula(cell)) text.push_back('\'');
    text.append(cell);
    return text;
}

std::string csv_field(std::string_view cell) {
    std::string text = defused(cell);
    // A byte search is enough: in UTF-8 no byte of a multi-byte character equals an ASCII one, so
    // Chinese text never causes quoting. Example: a"b becomes "a""b".
    if (text.find_first_of(",;\t\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace

std::string csv_document(const std::vector<std::vector<std::string>>& rows) {
    std::string out = "\xEF\xBB\xBF";
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += ',';
            out += csv_field(row[i]);
        }
        out += "\r\n";
    }
    return out;
}

std::string listing_csv(const WindowOps& window) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> header{reinterpret_cast<const char*>(u8"勾选")};
    for (const FormColumn& column : list_columns())
        header.emplace_back(reinterpret_cast<const char*>(column.title.data()), column.title.size());
    rows.push_back(std::move(header));
    const int count = window.row_count();
    for (int row = 0; row < count; ++row) {
        // Any check state other than 1 is written as 0.
        std::vector<std::string> fields{window.check_state(row) == 1 ? "1" : "0"};
        for (int column = 0; column < kColumnCount; ++column) fields.push_back(gbk_to_utf8(window.cell_text(row, column)));
        rows.push_back(std::move(fields));
    }
    return csv_document(rows);
}

std::string row_text(const WindowOps& window, int row) {
    std::string text;
    for (int column = 0; column < kColumnCount; ++column) {
        if (column > 0) text += '\t';
        std::string cell = gbk_to_utf8(window.cell_text(row, column));
        // Replaced byte for byte before defused, so a cell that began with a tab now begins with a
        // blank and is judged by what follows it.
        for (char& c : cell)
            if (c == '\t' || c == '\r' || c == '\n') c = ' ';
        text += defused(cell);
    }
    return text;
}

}  // namespace trialdesk
