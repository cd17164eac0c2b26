// The built program run as a child process, and the table of runs that must fail.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/files.hpp"

namespace support {

// A run that takes longer than this is a hang: the child is killed and the case fails.
constexpr unsigned kRunTimeLimitSeconds = 60;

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

// Runs the program in the scratch directory's working directory with exactly this argument vector,
// argument zero included (an empty vector gives an argument count of 0).
inline Result runProgram(const ScratchDir& scratch, const std::vector<std::string>& argv) {
    const fs::path dir = scratch.work();
    const std::string outPath = (scratch.path() / "stdout").string();
    const std::string errPath = (scratch.path() / "stderr").string();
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
        alarm(kRunTimeLimitSeconds);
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

enum class Match { exact, prefix };
struct Text {
    Match match;
    std::string text;
    std::string comparedPart(const std::string& actual) const {
        return match == Match::exact ? actual : actual.substr(0, text.size());
    }
};
inline Text exactly(const std::string& text) {
    return {Match::exact, text};
}
inline Text startsWith(const std::string& text) {
    return {Match::prefix, text};
}

inline void expectText(const char* channel, const std::string& actual, const Text& expected) {
    EXPECT_EQ(expected.comparedPart(actual), expected.text) << channel << ": " << actual;
    if (expected.match == Match::prefix) {
        // A report ends with its newline.
        EXPECT_FALSE(actual.empty() || actual.back() != '\n') << channel << ": " << actual;
    }
}

// Something the working directory holds before the run.
struct Made {
    enum Kind { file, directory, fifo, symlink };
    std::string path;
    std::string contents;  // of a symlink: its target
    Kind kind = file;
};

inline void make(const fs::path& dir, const Made& made) {
    const fs::path path = dir / made.path;
    switch (made.kind) {
        case Made::file:
            writeFile(path, made.contents);
            break;
        case Made::directory:
            fs::create_directory(path);
            break;
        case Made::fifo:
            if (mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
            break;
        case Made::symlink:
            fs::create_symlink(made.contents, path);
            break;
    }
}

// A run that fails, with what it must print; the working directory must come out unchanged.
struct FailureCase {
    std::string name;
    std::vector<std::string> args;  // the arguments after argument zero
    std::vector<Made> files;
    int status;
    Text err;
    Text out;
};

inline const std::string kOldWitness = "the witness of an earlier run\n";

inline void runFailureCases(const std::vector<FailureCase>& cases) {
    for (const auto& [name, args, files, status, err, out] : cases) {
        SCOPED_TRACE(name);
        ScratchDir scratch;
        const fs::path work = scratch.work();
        for (const Made& made : files) make(work, made);
        const auto before = snapshot(work);
        std::vector<std::string> argv = {"witness"};
        argv.insert(argv.end(), args.begin(), args.end());
        const Result result = runProgram(scratch, argv);
        EXPECT_EQ(result.status, status);
        expectText("stderr", result.err, err);
        expectText("stdout", result.out, out);
        EXPECT_EQ(snapshot(work), before);
    }
}

}  // namespace support
