#include <fstream>
#include <system_error>

#include "service/record_file.h"

namespace trialdesk {

bool read_whole_file(const std::filesystem::path& file, std::string& bytes) {
    bytes.clear();
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) return true;
    if (error || status.type() != std::filesystem::file_type::regular) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    // In blocks, not a character at a time: the size may change meanwhile.
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<std::size_t>(in.gcount()));
    return !in.bad();
}

}  // namespace trialdesk
