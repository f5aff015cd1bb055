#include "app/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace app {

DataLock::~DataLock() { release(); }

DataLock::DataLock(DataLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataLock& DataLock::operator=(DataLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DataLock::Outcome DataLock::take(const std::filesystem::path& dir, std::string& error) {
    release();
    const std::string path = (dir / kFileName).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot make the lock file " + path + ": " + std::strerror(errno);
        return Outcome::Unavailable;
    }
    // flock, not fcntl locks: it belongs to this open file, so nothing else this process opens
    // or closes in the folder lets it go.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) return Outcome::Busy;
        error = "cannot lock " + path + ": " + std::strerror(e);
        return Outcome::Unavailable;
    }
    fd_ = fd;
    return Outcome::Held;
}

void DataLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the only descriptor of the open file lets the lock go
    fd_ = -1;
}

std::string folderBusyLine(const std::filesystem::path& dir) {
    return "canglan: the game is already running on " + dir.string() +
           " (one game per data folder): close it first, or use --data-dir for another folder";
}

}  // namespace app
