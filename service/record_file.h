#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace trialdesk {

// The platform's place for a program's own data, with TrialDesk's folder
// in it (not made here): on Linux $XDG_DATA_HOME/TrialDesk, else
// ~/.local/share/TrialDesk; on Windows %LOCALAPPDATA%\TrialDesk. Empty when
// the platform names no such place.
std::filesystem::path application_data_folder();

// Appends `line` to `file` (made when missing, its folder too) and has it
// on the disk before returning (fsync on Linux, FlushFileBuffers on
// Windows). A file whose last line was cut off (it does not end in LF)
// first gets `torn_line_end`, which ends that line with a LF, so that the
// cut-off line stays a line of its own and the new one is whole. Nothing
// already in the file is rewritten. Gives the reason of a failure; empty
// when the line is on the disk.
std::string append_line_durably(const std::filesystem::path& file, std::string_view line,
                                std::string_view torn_line_end = "\n");

// What reading a file came to.
enum class FileRead {
    read,        // the whole file is in `bytes`; a missing file reads as empty
    unreadable,  // it exists but cannot be read (or is no regular file)
    too_large,   // it holds more than the bytes allowed: nothing was kept
};

// Reads the whole of `file`, when it holds at most `most` bytes. A file
// larger than that is not read past `most` + 1 bytes, so that no file can
// make the reader wait or grow beyond that.
FileRead read_whole_file(const std::filesystem::path& file, std::uintmax_t most, std::string& bytes);

}  // namespace trialdesk
