#include "c/main.hpp"

#include <fcntl.h>
#include <gmp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "c/circuit.hpp"
#include "c/utils.hpp"

namespace {

// What perror(text) would print for this error number, without the newline.
std::string systemReport(const std::string& text, int error) {
    return text + ": " + std::strerror(error);
}

// The system error report of a fixed text, with the error number as it stands now.
[[noreturn]] void failWithErrno(const char* text) {
    const int error = errno;
    throw InputError(systemReport(text, error));
}

// A temporary with room for 256 bits that is released on every path out, failures included.
struct BigInt {
    mpz_t value;
    BigInt() { mpz_init2(value, 256); }
    ~BigInt() { mpz_clear(value); }
    BigInt(const BigInt&) = delete;
    BigInt& operator=(const BigInt&) = delete;
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// Unmapped when loading ends, so that a process loading many files keeps no stale mappings.
class Mapping {
public:
    Mapping(void* data, size_t size) : data_(data), size_(size) {}
    ~Mapping() { munmap(data_, size_); }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    const unsigned char* bytes() const { return static_cast<const unsigned char*>(data_); }

private:
    void* data_;
    size_t size_;
};

// A witness file: every write and the close are checked, and the failed step is reported with
// the path. A file left open by a failure is closed without a report, since one is on its way.
class OutputFile {
public:
    OutputFile(std::string path, const char* mode) : path_(std::move(path)) {
        file_ = std::fopen(path_.c_str(), mode);
        if (file_ == nullptr) fail("fopen", errno);
    }
    ~OutputFile() {
        if (file_ != nullptr) std::fclose(file_);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const void* data, size_t size) {
        if (std::fwrite(data, 1, size, file_) != size) fail("fwrite", errno);
    }
    void write(std::string_view text) { write(text.data(), text.size()); }

    void close() {
        const bool failedBefore = std::ferror(file_) != 0;
        const int status = std::fclose(file_);
        const int error = errno;
        file_ = nullptr;
        if (status != 0 || failedBefore) fail("fclose", error);
    }

private:
    // The error number is taken before the message is built, which may allocate.
    [[noreturn]] void fail(const char* step, int error) const {
        throw InputError(systemReport(step + (" " + path_), error));
    }

    std::string path_;
    FILE* file_;
};

// Builds the document as the library's own reader does, but keeps the digits of an integer literal
// beyond 64 bits, which the library would round to a double. They are held as a binary value: no
// JSON text gives one, so it is never mistaken for a string.
class DocumentBuilder {
public:
    using json = nlohmann::json;

    explicit DocumentBuilder(json& document) : document_(document) {}

    bool null() { return add(nullptr); }
    bool boolean(bool value) { return add(value); }
    bool number_integer(json::number_integer_t value) { return add(value); }
    bool number_unsigned(json::number_unsigned_t value) { return add(value); }
    bool number_float(json::number_float_t value, const std::string& text) {
        if (text.find_first_not_of("-0123456789") != std::string::npos) return add(value);
        return add(json::binary(std::vector<uint8_t>(text.begin(), text.end())));
    }
    bool string(std::string& value) { return add(value); }
    bool binary(json::binary_t& value) { return add(value); }

    bool start_object(size_t) { return enter(json::object()); }
    bool key(std::string& name) {
        name_ = name;
        return true;
    }
    bool end_object() { return leave(); }
    bool start_array(size_t) { return enter(json::array()); }
    bool end_array() { return leave(); }

    template <class Error>
    bool parse_error(size_t, const std::string&, const Error& error) {
        throw error;
    }

private:
    // Where the next value goes; a repeated name gives the place of its earlier value.
    json& nextPlace() {
        if (unfinished_.empty()) return document_;
        json& parent = *unfinished_.back();
        return parent.is_array() ? parent.emplace_back() : parent[name_];
    }
    bool add(json value) {
        nextPlace() = std::move(value);
        return true;
    }
    bool enter(json container) {
        unfinished_.push_back(&(nextPlace() = std::move(container)));
        return true;
    }
    bool leave() {
        unfinished_.pop_back();
        return true;
    }

    json& document_;
    std::vector<json*> unfinished_;  // the open arrays and objects, outermost first
    std::string name_;
};

// The first JSON value of the stream; what follows it is not read.
nlohmann::json readDocument(std::istream&& stream) {
    nlohmann::json document;
    DocumentBuilder builder(document);
    nlohmann::json::sax_parse(stream, &builder, nlohmann::json::input_format_t::json,
                              /*strict=*/false);
    return document;
}

// How DocumentBuilder holds an integer literal beyond 64 bits.
bool isLongInteger(const nlohmann::json& value) {
    return value.is_binary();
}

bool isInputSignal(const Tarvex_Circuit* circuit, int32_t signal) {
    return ((circuit->mapIsInput[signal / 32] >> (signal % 32)) & 1u) != 0;
}

std::string joined(const std::vector<int32_t>& numbers) {
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

}  // namespace

bool hasEnding(const std::string& fullString, const std::string& ending) {
    return fullString.size() >= ending.size() &&
           fullString.compare(fullString.size() - ending.size(), ending.size(), ending) == 0;
}

std::string invocationName(const char* argv0) {
    if (argv0 == nullptr) return "";
    const std::string name = argv0;
    const size_t separator = name.find_last_of("/\\");
    return separator == std::string::npos ? name : name.substr(separator + 1);
}

void loadBin(Tarvex_CalcWit* ctx, std::string filename) {
    // Non-blocking, so that a FIFO given as input is refused below instead of hanging here.
    FileDescriptor fd(open(filename.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) failWithErrno("open");
    struct stat status;
    if (fstat(fd.get(), &status) != 0) failWithErrno("fstat");
    // Only a regular file has a size to map; a directory is refused as reading one would be.
    if (S_ISDIR(status.st_mode)) throw InputError(systemReport("open", EISDIR));
    if (!S_ISREG(status.st_mode)) throw InputError(systemReport("mmap", ENODEV));
    const size_t size = static_cast<size_t>(status.st_size);
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (data == MAP_FAILED) failWithErrno("mmap");
    fd.close();
    Mapping mapping(data, size);
    const unsigned char* bytes = mapping.bytes();

    const Tarvex_Circuit* circuit = ctx->circuitDesc;
    BigInt value;
    size_t position = 0;
    for (int32_t i = 0; i < circuit->inputCount; ++i) {
        const std::string record =
            "record " + std::to_string(i + 1) + " of " + std::to_string(circuit->inputCount);
        if (position >= size) {
            throw InputError("Binary input file " + filename + " is too short: it ends before " +
                             record);
        }
        const size_t length = bytes[position];
        if (size - position - 1 < length) {
            throw InputError("Binary input file " + filename + " is too short: " + record +
                             " declares " + std::to_string(length) + " value bytes, but only " +
                             std::to_string(size - position - 1) + " follow");
        }
        mpz_import(value.value, length, -1, 1, 0, 0, bytes + position + 1);
        position += 1 + length;
        ctx->setSignal(0, circuit->wit2sig[1 + circuit->outputCount + i], &value.value);
    }
}

void writeOutBin(Tarvex_CalcWit* ctx, std::string filename) {
    OutputFile out(filename, "wb");
    BigInt value;
    unsigned char record[256];
    for (int32_t w = 0; w < ctx->circuitDesc->witnessCount; ++w) {
        ctx->getWitness(w, &value.value);
        const size_t needed =
            mpz_sgn(value.value) == 0 ? 0 : (mpz_sizeinbase(value.value, 2) + 7) / 8;
        if (needed > 255) {
            throw InputError("Witness position " + std::to_string(w) + " holds a value of " +
                             std::to_string(needed) +
                             " bytes; a binary witness record holds at most 255");
        }
        size_t count = 0;
        mpz_export(record + 1, &count, -1, 1, 0, 0, value.value);
        record[0] = static_cast<unsigned char>(count);
        out.write(record, count + 1);
    }
    out.close();
}

void loadJson(Tarvex_CalcWit* ctx, std::string filename) {
    nlohmann::json document;
    try {
        // A file that cannot be opened reads as empty input, which the parser rejects.
        document = readDocument(std::ifstream(filename));
    } catch (const std::ios_base::failure&) {
        // A file that cannot be read (a directory, a failing device) is taken as unopenable.
        document = readDocument(std::istringstream());
    }
    for (auto it = document.begin(); it != document.end(); ++it) {
        const std::string name = it.key();
        const uint64_t key = fnv1a(name);
        int32_t offset = 0;
        try {
            offset = ctx->getSignalOffset(0, key);
        } catch (const std::runtime_error& e) {
            throw InputError("Error loadin variable: " + name + "\n" + e.what());
        }
        const int32_t* sizes = ctx->getSignalSizes(0, key);
        iterateArr(ctx, offset, sizes, it.value(), itFunc);
    }
}

void iterateArr(Tarvex_CalcWit* ctx, int32_t signal, const int32_t* sizes,
                const nlohmann::json& value, Tarvex_ElementFunc f) {
    if (!value.is_array()) {
        if (sizes[0] != 1 || sizes[1] != 0) {
            throw InputError(
                "JSON input does not match the shape of signal " + std::to_string(signal) +
                ": an array of " + std::to_string(sizes[1] != 0 ? sizes[0] / sizes[1] : sizes[0]) +
                " elements is due, not " + (isLongInteger(value) ? "number" : value.type_name()));
        }
        f(ctx, signal, value);
        return;
    }
    if (sizes[1] == 0) {
        throw InputError("JSON input does not match the shape of signal " + std::to_string(signal) +
                         ": a single value is due, not an array");
    }
    const int32_t n = sizes[0] / sizes[1];
    // A short array's missing elements read as null, which the next level rejects.
    const nlohmann::json missing;
    for (int32_t i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>(i);
        iterateArr(ctx, signal + sizes[1] * i, sizes + 1, at < value.size() ? value[at] : missing,
                   f);
    }
}

void itFunc(Tarvex_CalcWit* ctx, int32_t signal, const nlohmann::json& value) {
    std::string text;
    if (value.is_string()) {
        text = value.get<std::string>();
    } else if (isLongInteger(value)) {
        text.assign(value.get_binary().begin(), value.get_binary().end());
    } else if (value.is_number_unsigned()) {
        // Integers go straight to text: a double would round those above 2^53.
        text = std::to_string(value.get<uint64_t>());
    } else if (value.is_number_integer()) {
        text = std::to_string(value.get<int64_t>());
    } else if (value.is_number()) {
        std::ostringstream rounded;
        rounded.exceptions(std::ios::badbit);  // or a failed allocation would cut the digits short
        rounded << std::fixed << std::setprecision(0) << value.get<double>();
        text = rounded.str();
    } else {
        failWithErrno("Invalid JSON type");
    }
    BigInt number;
    // An embedded zero byte would end the text early and pass a prefix of it as the number.
    if (text.find('\0') != std::string::npos || mpz_set_str(number.value, text.c_str(), 10) != 0) {
        throw InputError("JSON input value for signal " + std::to_string(signal) +
                         " is no base-10 integer: " +
                         value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    ctx->setSignal(0, signal, &number.value);
}

void writeOutJson(Tarvex_CalcWit* ctx, std::string filename) {
    OutputFile out(filename, "w");
    out.write("[\n");
    BigInt value;
    constexpr size_t kLongestText = 255;
    char line[kLongestText + 8] = " \"";  // also room for a sign and one digit too many
    char* const text = line + 2;
    for (int32_t w = 0; w < ctx->circuitDesc->witnessCount; ++w) {
        ctx->getWitness(w, &value.value);
        // GMP's digit count may be one too many, so only the text itself tells its length.
        size_t length = mpz_sizeinbase(value.value, 10);
        if (length <= kLongestText + 1) length = std::strlen(mpz_get_str(text, 10, value.value));
        if (length > kLongestText) {
            throw InputError("Witness position " + std::to_string(w) +
                             " holds a value whose decimal text is longer than 255 characters");
        }
        line[0] = w == 0 ? ' ' : ',';
        text[length] = '"';
        text[length + 1] = '\n';
        out.write(line, length + 4);
    }
    out.write("]\n");
    out.close();
}

void checkInputsComplete(Tarvex_CalcWit* ctx) {
    if (ctx->pendingInputs[0] == 0) return;
    // No names are stored, so the main component's inputs are found through its entries.
    const Tarvex_Circuit* circuit = ctx->circuitDesc;
    const Tarvex_Component& main = circuit->components[0];
    std::vector<int32_t> inputs;
    for (int slot = 0; slot < kHashSlots; ++slot) {
        if (main.hashTable[slot].nameKey == 0) continue;
        const Tarvex_Entry& entry = main.entryTable[main.hashTable[slot].entryIndex];
        if (entry.type != signalEntry) continue;
        for (int32_t k = 0; k < entry.sizes[0]; ++k) {
            if (isInputSignal(circuit, entry.offset + k)) inputs.push_back(entry.offset + k);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
    std::vector<int32_t> numbers;
    std::vector<int32_t> signals;
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (ctx->assignedFlags[inputs[i]] != 0) continue;
        numbers.push_back(static_cast<int32_t>(i + 1));
        signals.push_back(inputs[i]);
    }
    const std::string total = std::to_string(inputs.size());
    if (numbers.empty()) {
        throw InputError("Incomplete input: the main component has not run; no witness written");
    }
    if (numbers.size() == 1) {
        throw InputError("Incomplete input: no value was given for input " + joined(numbers) +
                         " of " + total + " of the main component (signal " + joined(signals) +
                         "); no witness written");
    }
    throw InputError("Incomplete input: no value was given for inputs " + joined(numbers) + " of " +
                     total + " of the main component (signals " + joined(signals) +
                     "); no witness written");
}

int witnessMain(int argc, char* argv[]) {
    if (argc != 3) {
        std::cout << "Usage: " << invocationName(argc > 0 ? argv[0] : nullptr)
                  << " <input.<bin|json>> <output.<bin|json>>\n";
        return 1;
    }
    // Built before either path is looked at; a failure on the way releases it while unwinding.
    auto ctx = std::make_unique<Tarvex_CalcWit>(&_circuit);
    const std::string input = argv[1];
    const std::string output = argv[2];

    if (hasEnding(input, ".bin")) {
        loadBin(ctx.get(), input);
    } else if (hasEnding(input, ".json")) {
        loadJson(ctx.get(), input);
    } else {
        failWithErrno("Invalid input extension (.bin / .json)");
    }
    checkInputsComplete(ctx.get());

    if (hasEnding(output, ".bin")) {
        writeOutBin(ctx.get(), output);
    } else if (hasEnding(output, ".json")) {
        writeOutJson(ctx.get(), output);
    } else {
        failWithErrno("Invalid output extension (.bin / .json)");
    }
    ctx.reset();
    return 0;
}
