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

namespace cli_harness {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

// A fresh directory, removed with everything in it; the prefix tells whose a leftover one is.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix = "tarvex_cli") {
        std::string pattern = (fs::temp_directory_path() / (prefix + "_XXXXXX")).string();
        if (mkdtemp(&pattern[0]) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        fs::create_directory(work());
    }
    ~ScratchDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    // The run's working directory; the captured output lies beside it, out of its snapshots.
    fs::path work() const { return path_ / "work"; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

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

// Every entry under `root` with its kind and, for a file, its contents: two equal snapshots
// mean that nothing was created, removed or changed.
inline std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        const fs::file_status status = fs::symlink_status(entry.path());
        if (fs::is_regular_file(status)) {
            entries[name] = "file:" + readFile(entry.path());
        } else if (fs::is_directory(status)) {
            entries[name] = "directory";
        } else {
            entries[name] = "other";
        }
    }
    return entries;
}

}  // namespace cli_harness
