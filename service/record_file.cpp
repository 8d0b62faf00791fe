#include <fstream>
#include <iterator>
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
    const auto size = std::filesystem::file_size(file, error);
    if (!error) bytes.reserve(size);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace trialdesk
