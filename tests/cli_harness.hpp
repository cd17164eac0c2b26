// The built program run as a child process, for the command-line tests: scratch directories,
// file contents, a run with its output captured, and a snapshot of a directory tree.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/files.hpp"

namespace cli_harness {

using namespace support;

// `innermost` inside far more levels of JSON than a recursion over them has stack for.
inline std::string deeplyNested(const std::string& open, const std::string& innermost, char close) {
    constexpr size_t kDepth = 200000;
    std::string text;
    for (size_t level = 0; level < kDepth; ++level) text += open;
    return text + innermost + std::string(kDepth, close);
}

struct Result {
    int status;  // the exit status, or 128 + the signal that ended the child
    std::string out;
    std::string err;
};

// Runs the program in `dir` with exactly this argument vector, argument zero included (an empty
// vector gives an argument count of 0); standard output and error go to files in `captures`.
// A run that takes longer than `timeLimitSeconds` is a hang, and the alarm kills the child.
inline Result runProgram(const fs::path& dir, const fs::path& captures,
                         const std::vector<std::string>& argv, unsigned timeLimitSeconds) {
    const std::string outPath = (captures / "stdout").string();
    const std::string errPath = (captures / "stderr").string();
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        alarm(timeLimitSeconds);
        execv(WITNESS_PROGRAM, args.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) throw std::runtime_error("waitpid failed");
    Result result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

}  // namespace cli_harness
