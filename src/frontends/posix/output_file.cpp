// The file is first written in full under a temporary name in the same
// folder, so that the rename that puts it in place is atomic: a reader, or a
// failure half-way (a full disk, a file size limit), never sees half of it.
#include "frontends/posix/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace cascadix {
namespace {

std::string reasonOf(int error) {
    return std::strerror(error);
}

// The folder a path is in, as a path to open.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The permissions of a new file: 0666 less the umask, which can only be
// read by setting it.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::optional<std::string> replaceFile(const std::string& path, std::string_view contents) {
    // Over a file size limit a write fails with EFBIG rather than ending the
    // process, so that the temporary file is removed.
    std::signal(SIGXFSZ, SIG_IGN);
    mode_t mode = newFileMode();
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            return "not a regular file";
        }
        mode = existing.st_mode & 0777;
    } else if (errno != ENOENT) {
        return reasonOf(errno);
    }
    std::string temporary = folderOf(path) + "/.cascadix-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return reasonOf(errno);
    }
    const bool written = writeAll(fd, contents) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.c_str());
        return reasonOf(error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return reasonOf(error);
    }
    // The rename itself reaches the disk with the folder's entry.
    if (const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY); folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return std::nullopt;
}

}  // namespace cascadix
