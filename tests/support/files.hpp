// Scratch directories and their contents, for the tests and the benchmarks.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace support {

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

}  // namespace support
