#pragma once
// One game per save: a process that writes a save first holds its lock file. The lock is an
// advisory lock the kernel drops when the holder's process ends in any way (a crash, SIGKILL), so a
// stale lock never keeps a player out. On a platform without file locks (the browser, where one tab
// is kept to one save by other means), `TakeSaveLock` is the place to make succeed or replace.
#include <memory>
#include <string>

namespace engine {

class SaveLock {
public:
    enum class Result {
        Held,        // this process holds it until the SaveLock is destroyed or the process ends
        Busy,        // another process holds it: that one writes the save
        Unavailable  // the lock file cannot be made (a read-only folder, a full disk): `error` says why
    };
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Tries to take the lock at `lockPath` without waiting. `lock` is set only when Held.
    static Result Take(const std::string& lockPath, std::unique_ptr<SaveLock>& lock, std::string& error);

private:
    explicit SaveLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
