#pragma once
// Runs a shell command (the game binary in scenario tests) and gathers its standard output and
// exit code; -1 when it could not be started or did not exit normally.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_common {

struct CommandOutput {
    int code = -1;
    std::string out;
};

inline CommandOutput RunCommand(const std::string& cmd) {
    CommandOutput r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

#ifdef LONGSHOT_EXE
// The game binary with `args`, its standard error folded into the output.
inline CommandOutput RunGame(const std::string& args) {
    return RunCommand(std::string(LONGSHOT_EXE) + " " + args + " 2>&1");
}
#endif

}  // namespace testing_common
