#include <fstream>
#include <system_error>

#include "service/record_file.h"

namespace trialdesk {

FileRead read_whole_file(const std::filesystem::path& file, std::uintmax_t most, std::string& bytes) {
    bytes.clear();
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) return FileRead::read;
    if (error || status.type() != std::filesystem::file_type::regular) return FileRead::unreadable;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return FileRead::unreadable;
    if (size > most) return FileRead::too_large;
    std::ifstream in(file, std::ios::binary);
    if (!in) return FileRead::unreadable;
    // In blocks, not a character at a time; the size may change meanwhile,
    // so the bound holds for what is read, not only for what was stated.
    bytes.reserve(static_cast<std::size_t>(size));
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > most) {
            bytes.clear();
            bytes.shrink_to_fit();
            return FileRead::too_large;
        }
    }
    return in.bad() ? FileRead::unreadable : FileRead::read;
}

}  // namespace trialdesk
