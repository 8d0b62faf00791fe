#pragma once

#include <string>
#include <vector>

#include "service/window_ops.h"

namespace trialdesk {

// A CSV file that spreadsheet programs open with the Chinese intact, from
// rows of UTF-8 cells: UTF-8 behind a byte-order mark; a field holding a
// comma, a semicolon, a tab, a double quote or a line break is put in double
// quotes, a quote inside doubled; lines end in CR LF (RFC 4180). LibreOffice
// splits on semicolons and tabs as well as commas unless told otherwise.
// Cells come from the trial service's pages, and a cell that a spreadsheet
// would take for a formula can fetch addresses or run commands there: one
// whose first character, after anything a spreadsheet may trim (blanks of
// every width, line breaks, control characters), is "=", "+", "-" or "@",
// and any cell that starts with a tab or a CR or is not UTF-8, gets an
// apostrophe in front, which spreadsheets show as plain text.
std::string csv_document(const std::vector<std::vector<std::string>>& rows);

// The list as such a file: a header row of "勾选" (the check box, "1" or
// "0") and the eight column titles, then every row.
std::string listing_csv(const WindowOps& window);

// A row's eight cells joined by tabs, as spreadsheets take a pasted row; a
// tab or a line break inside a cell becomes a blank, and a cell that a
// spreadsheet would take for a formula gets an apostrophe in front, as in
// csv_document. UTF-8.
std::string row_text(const WindowOps& window, int row);

}  // namespace trialdesk
