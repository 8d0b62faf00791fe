// The record of applications as it is read back at start-up, from whatever
// bytes the file holds (a damaged disk, another file saved in its place):
// every entry read is one a line of the format can hold, writing it again
// and reading that gives the same entry, and no entry comes from a line
// that lacks its LF.
#include <algorithm>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "gbk_reference.h"
#include "service/apply_record.h"

using namespace trialdesk;
using fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzInput input(data, size);
    const std::string bytes(input.rest());
    const auto entries = parse_record(bytes);
    check(entries.size() <= static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
    for (const ApplyRecordEntry& entry : entries) {
        check(!std::string_view(entry.time).empty());
        const std::string line = record_line(entry);
        check(line.ends_with('\n'));
        check(std::count(line.begin(), line.end(), '\n') == 1);
        const auto again = parse_record_line(std::string_view(line).substr(0, line.size() - 1));
        check(again.has_value() && *again == entry);
    }
    // A whole file of those lines reads as the same entries; the same bytes
    // given over, as the program gives them, read alike.
    std::string rewritten;
    for (const ApplyRecordEntry& entry : entries) rewritten += record_line(entry);
    check(parse_record(rewritten) == entries);
    check(parse_record(std::string(bytes)) == entries);
    return 0;
}
