#include "SaveLock.h"

#include <cerrno>
#include <cstring>

#if defined(__EMSCRIPTEN__) || defined(_WIN32)
#define LONGSHOT_NO_FILE_LOCKS 1
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace engine {

SaveLock::~SaveLock() {
#ifndef LONGSHOT_NO_FILE_LOCKS
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
#endif
}

SaveLock::Result SaveLock::Take(const std::string& lockPath, std::unique_ptr<SaveLock>& lock, std::string& error) {
    lock.reset();
#ifdef LONGSHOT_NO_FILE_LOCKS
    (void)lockPath;
    (void)error;
    lock.reset(new SaveLock(-1));
    return Result::Held;
#else
    // flock, not a pid file: the lock belongs to the open file, so it ends with the process, and two
    // opens in one process exclude each other too (tests run two "games" in one process).
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) return Result::Busy;
        error = std::strerror(e);
        return Result::Unavailable;
    }
    lock.reset(new SaveLock(fd));
    return Result::Held;
#endif
}

}  // namespace engine
