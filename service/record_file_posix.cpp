#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "service/record_file.h"

namespace trialdesk {

namespace {

// One owner for a file descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string reason(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A file made just now is only as lasting as its folder's entry for it.
void sync_folder(const std::filesystem::path& folder) {
    const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

// Makes `folder` and every missing folder above it. Each one made is only
// as lasting as the entry for it in the folder that holds it: that one is
// synced too, from the top down.
std::string make_folders_durably(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path at = folder; !at.empty() && !std::filesystem::exists(at, error);
         at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    std::filesystem::create_directories(folder, error);
    if (error) return reason("mkdir", error.value());
    for (auto made = missing.rbegin(); made != missing.rend(); ++made) sync_folder(made->parent_path());
    return {};
}

}  // namespace

std::filesystem::path application_data_folder() {
    // The XDG Base Directory Specification: a relative $XDG_DATA_HOME is invalid and ignored.
    if (const char* data_home = std::getenv("XDG_DATA_HOME"); data_home && data_home[0] == '/')
        return std::filesystem::path(data_home) / "TrialDesk";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::filesystem::path(home) / ".local" / "share" / "TrialDesk";
    return {};
}

std::string append_line_durably(const std::filesystem::path& file, std::string_view line,
                                std::string_view torn_line_end) {
    if (std::string problem = make_folders_durably(file.parent_path()); !problem.empty()) return problem;
    const Descriptor fd(::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (fd.get() < 0) return reason("open", errno);
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) return reason("fstat", errno);
    if (!S_ISREG(status.st_mode)) return reason("open", EISDIR);
    std::string bytes;
    if (status.st_size > 0) {
        char last = '\n';
        if (::pread(fd.get(), &last, 1, status.st_size - 1) != 1) return reason("read", errno);
        if (last != '\n') bytes += torn_line_end;
    }
    bytes += line;
    if (bytes.empty()) return {};  // nothing written: nothing to flush
    if (!write_all(fd.get(), bytes)) return reason("write", errno ? errno : ENOSPC);
    if (::fsync(fd.get()) != 0) return reason("fsync", errno);
    if (status.st_size == 0) sync_folder(file.parent_path());
    return {};
}

}  // namespace trialdesk
