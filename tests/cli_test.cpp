// The command line and the file formats: the built program run as a child process on inputs
// that fail before any computation, and the loaders and writers called on a small description
// written for these tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "c/main.hpp"
#include "c/utils.hpp"
#include "tests/support/circuit_run.hpp"
#include "tests/support/cli.hpp"

using namespace support;

namespace {

// Each int is cut to one char, so values from 0 to 255 give that byte. Zero bytes are kept because
// they are appended one at a time; a string built from a plain literal would end at the first
// zero.
std::string bytesOf(std::initializer_list<int> bytes) {
    std::string text;
    for (int byte : bytes) text += static_cast<char>(byte);
    return text;
}

// The default shape of a failure: in.json (or in.bin) holds the input, and out.json (or
// out.bin) holds an earlier run's witness, which must keep its contents.
FailureCase jsonCase(const std::string& name, const std::string& text, int status,
                     const Text& err) {
    return {name,
            {"in.json", "out.json"},
            {{"in.json", text}, {"out.json", kOldWitness}},
            status,
            err,
            exactly("")};
}
FailureCase binCase(const std::string& name, const std::string& bytes, int status,
                    const Text& err) {
    // The names in.bin and out.bin are fixed here, and the expected messages of the callers spell
    // out in.bin, so renaming the file means changing those texts too.
    return {name,
            {"in.bin", "out.bin"},
            {{"in.bin", bytes}, {"out.bin", kOldWitness}},
            status,
            err,
            exactly("")};
}

// The leading space belongs to the tail, so a program name that comes out empty gives two spaces
// after the colon: "Usage: " + "" + " <input...".
const std::string kUsageTail = " <input.<bin|json>> <output.<bin|json>>\n";
// This is the report as the program prints it, with its newline. CliFormatTest.IncompleteInputs
// expects the same text from checkInputsComplete without the newline, so a change of wording has
// to be made in both places.
const std::string kBothMissing =
    "Incomplete input: no value was given for inputs 1, 2 of 2 of the main component "
    "(signals 1, 2); no witness written\n";
// Compared with startsWith only, so the text that follows the colon is left open.
const std::string kInvalidType = "Invalid JSON type: ";
// The fixed front part of the JSON library's syntax error. The position and the context that
// follow differ from case to case and are not compared.
const std::string kParseError = "[json.exception.parse_error.101] ";
// The error comes from asking an iterator for its key when the document is not an object. A null
// or an empty array has nothing to iterate over, so it does not get this far and ends in
// kBothMissing instead.
const std::string kNotObject =
    "[json.exception.invalid_iterator.207] cannot use key() for non-object iterators\n";

// A vector of any size but three, program name included, must end with status 1, the usage line on
// standard output, nothing on standard error and an untouched directory. The sizes tried are 0, 1,
// 2, 4 and 5.
TEST(CliTest, UsageLine) {
    struct Case {
        std::string name;
        std::vector<std::string> argv;  // argument zero included
        std::string shown;              // the program name in the usage line
    };
    // The name shown is what follows the last separator of either kind: "a/b\c" and "a\b/c" both
    // give "c". A path that ends in a separator leaves an empty name, as do an empty argument zero
    // and an empty vector.
    const std::vector<Case> cases = {
        {"no arguments, absolute path", {"/usr/local/bin/witness"}, "witness"},
        {"backslash", {"tools\\witness.exe"}, "witness.exe"},
        {"slash then backslash", {"a/b\\c"}, "c"},
        {"backslash then slash", {"a\\b/c"}, "c"},
        {"plain name", {"witness"}, "witness"},
        {"ends in a slash", {"bin/"}, ""},
        {"empty", {""}, ""},
        {"argument count 0", {}, ""},
        {"one argument", {"witness", "in.json"}, "witness"},
        {"three arguments", {"./witness", "in.json", "out.json", "out.bin"}, "witness"},
        {"four arguments", {"witness", "a", "b", "c", "d"}, "witness"},
    };
    for (const auto& [name, argv, shown] : cases) {
        SCOPED_TRACE(name);
        ScratchDir scratch;
        const fs::path work = scratch.work();
        // in.json is a complete input and out.json holds an earlier witness, so a run that went on
        // in spite of the wrong argument count would have something to read and something to
        // spoil.
        writeFile(work / "in.json", "{\"in\": [1, 2]}");
        writeFile(work / "out.json", kOldWitness);
        // Taken after both files are written and before the run, so the comparison at the end of
        // the loop sees only what the child changed.
        const auto before = snapshot(work);
        const Result result = runProgram(scratch, argv);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "Usage: " + shown + kUsageTail);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(snapshot(work), before);
    }
}

// These cases fix the order of the checks: the ending of the input path, then the reading of the
// input and its completeness, and only then the output path. Two cases name files that do not
// exist and still expect the report on the ending, so that check must come before the file is
// opened.
TEST(CliTest, Endings) {
    const Text badInput = startsWith("Invalid input extension (.bin / .json): ");
    // In the first case the content is a complete input, two records of length 0, so only the
    // upper-case ending can make it fail. The length given to std::string matters: without it the
    // literal would end at its first zero byte and the file would be empty.
    runFailureCases({
        {"upper-case input ending",
         {"in.BIN", "out.bin"},
         {{"in.BIN", std::string("\0\0", 2)}, {"out.bin", kOldWitness}},
         1,
         badInput,
         exactly("")},
        {"text input, missing file", {"in.txt", "out.json"}, {}, 1, badInput, exactly("")},
        {"ending in the middle",
         {"in.json.txt", "out.json"},
         {{"in.json.txt", "{\"in\": [1, 2]}"}, {"out.json", kOldWitness}},
         1,
         badInput,
         exactly("")},
        {"input ending wins over output ending",
         {"in.txt", "out.txt"},
         {},
         1,
         badInput,
         exactly("")},
        // The input is read before the output path is looked at.
        {"input fails before a bad output ending",
         {"in.bin", "out.txt"},
         {{"in.bin", std::string("\0", 1)}},
         1,
         exactly("Binary input file in.bin is too short: it ends before record 2 of 2\n"),
         exactly("")},
        {"incomplete input before a bad output ending",
         {"in.json", "out.txt"},
         {{"in.json", "{}"}},
         1,
         exactly(kBothMissing),
         exactly("")},
        {"path that is only the ending",
         {".bin", "out.json"},
         {{".bin", std::string("\0", 1)}, {"out.json", kOldWitness}},
         1,
         exactly("Binary input file .bin is too short: it ends before record 2 of 2\n"),
         exactly("")},
        {"json path that is only the ending",
         {".json", "out.bin"},
         {{".json", "[]"}},
         1,
         exactly(kBothMissing),
         exactly("")},
    });
}

// A record is a length byte followed by that many value bytes, and two records are due, one for
// each input. Failures of open and mmap come first, then those of the records. A directory is
// refused by open only when write access is asked for, so that case depends on how the loader
// opens its input.
TEST(CliTest, BinaryInputFiles) {
    // The two wordings tell where the file ends. "00" is an empty first record with no length byte
    // after it, so the file ends before record 2. "01 05 02 34" has a whole first record, then a
    // length of 2 with a single byte left, so the report gives both counts.
    std::vector<FailureCase> cases = {
        {"missing file",
         {"in.bin", "out.bin"},
         {{"out.bin", kOldWitness}},
         1,
         exactly("open: No such file or directory\n"),
         exactly("")},
        {"path through a file",
         {"in.bin/x.bin", "out.bin"},
         {{"in.bin", "\x01\x05\x01\x06"}},
         1,
         exactly("open: Not a directory\n"),
         exactly("")},
        {"directory",
         {"dir.bin", "out.bin"},
         {{"dir.bin", "", Made::directory}, {"out.bin", kOldWitness}},
         1,
         exactly("open: Is a directory\n"),
         exactly("")},
        {"fifo",
         {"in.bin", "out.bin"},
         {{"in.bin", "", Made::fifo}},
         1,
         exactly("mmap: No such device\n"),
         exactly("")},
        binCase("empty file", "", 1, exactly("mmap: Invalid argument\n")),
        binCase("00", std::string("\0", 1), 1,
                exactly("Binary input file in.bin is too short: it ends before record 2 of 2\n")),
        binCase("01", "\x01", 1,
                exactly("Binary input file in.bin is too short: record 1 of 2 declares 1 value "
                        "bytes, but only 0 follow\n")),
        binCase("02 07", "\x02\x07", 1,
                exactly("Binary input file in.bin is too short: record 1 of 2 declares 2 value "
                        "bytes, but only 1 follow\n")),
        binCase("01 05 02 34", "\x01\x05\x02\x34", 1,
                exactly("Binary input file in.bin is too short: record 2 of 2 declares 2 value "
                        "bytes, but only 1 follow\n")),
        binCase("ff and 254 bytes", "\xff" + std::string(254, '\x11'), 1,
                exactly("Binary input file in.bin is too short: record 1 of 2 declares 255 value "
                        "bytes, but only 254 follow\n")),
    };
    // Every cut of complete files is short, and never read past its end.
    const std::vector<std::string> complete = {
        std::string("\0\0", 2),
        "\x01\x05\x02\x34\x12",
        std::string("\x03\x05\0\0\0", 5),
        "\xff" + std::string(255, '\xee') + "\x02\x01\x02",
    };
    for (const std::string& bytes : complete) {
        // A cut of 0 is left out because an empty file fails in mmap with another message, and the
        // full size is left out because it is valid. The sizes 2, 5, 5 and 259 give 1 + 4 + 4 +
        // 258 = 267 cases.
        for (size_t cut = 1; cut < bytes.size(); ++cut) {
            // Only the front of the message is compared, since its end depends on the cut. For 01
            // 05 02 34 12, a cut at 2 ends before record 2, while a cut at 4 leaves record 2 one
            // value byte short.
            cases.push_back(binCase(
                "cut at " + std::to_string(cut) + " of " + std::to_string(bytes.size()),
                bytes.substr(0, cut), 1, startsWith("Binary input file in.bin is too short: ")));
        }
    }
    runFailureCases(cases);
}

// Values are refused at three points: a name that is not in the table, a shape that does not fit
// the signal, and an element that is neither a number nor a base-10 string. Shape reports name the
// signal where the walk stood, so a bad in[0] is signal 1 and a bad in[1] is signal 2.
TEST(CliTest, JsonInputValues) {
    const Text invalidType = startsWith(kInvalidType);
    // Most unknown names have their key written out, which pins the hash function itself. The case
    // for `a` computes its key with fnv1a, so it would still pass if that function changed. The
    // two deep cases pass only if the program handles nesting without one call per level.
    std::vector<FailureCase> cases = {
        // in[0] is stored, then the missing in[1] reads as null: nothing is computed.
        jsonCase("one string", "{\"in\": [\"5\"]}", 1, invalidType),
        jsonCase("one number", "{\"in\": [5]}", 1, invalidType),
        jsonCase("empty array", "{\"in\": []}", 1, invalidType),
        jsonCase("null element", "{\"in\": [null, 1]}", 1, invalidType),
        jsonCase("boolean element", "{\"in\": [true, 1]}", 1, invalidType),
        jsonCase("object element", "{\"in\": [{}, \"1\"]}", 1, invalidType),
        jsonCase("out alone, too short", "{\"out\": [\"1\"]}", 1, invalidType),
        jsonCase("escaped name", "{\"\\u0069n\": [\"5\"]}", 1, invalidType),
        // The last of two equal names counts: the first would be a shape mismatch.
        jsonCase("repeated name", "{\"in\": [[1]], \"in\": [\"5\"]}", 1, invalidType),
        // Members go in name order, so `in` fails before `x` is looked up.
        jsonCase("name order", "{\"x\": 1, \"in\": [\"5\"]}", 1, invalidType),
        jsonCase("string", "{\"in\": \"5\"}", 1,
                 exactly("JSON input does not match the shape of signal 1: an array of 2 "
                         "elements is due, not string\n")),
        jsonCase("number", "{\"in\": 5}", 1,
                 exactly("JSON input does not match the shape of signal 1: an array of 2 "
                         "elements is due, not number\n")),
        jsonCase("number beyond 64 bits", "{\"in\": 123456789012345678901234567890}", 1,
                 exactly("JSON input does not match the shape of signal 1: an array of 2 "
                         "elements is due, not number\n")),
        jsonCase("null", "{\"in\": null}", 1,
                 exactly("JSON input does not match the shape of signal 1: an array of 2 "
                         "elements is due, not null\n")),
        jsonCase("object", "{\"in\": {\"0\": 1}}", 1,
                 exactly("JSON input does not match the shape of signal 1: an array of 2 "
                         "elements is due, not object\n")),
        jsonCase("nested first", "{\"in\": [[\"1\"], \"2\"]}", 1,
                 exactly("JSON input does not match the shape of signal 1: a single value is "
                         "due, not an array\n")),
        jsonCase("nested second", "{\"in\": [\"1\", []]}", 1,
                 exactly("JSON input does not match the shape of signal 2: a single value is "
                         "due, not an array\n")),
        jsonCase("deep arrays", "{\"in\":" + deeplyNested("[", "", ']') + "}", 1,
                 exactly("JSON input does not match the shape of signal 1: a single value is "
                         "due, not an array\n")),
        jsonCase("deep objects", "{\"in\": [" + deeplyNested("{\"a\":", "1", '}') + ", 2]}", 1,
                 invalidType),
        jsonCase(
            "name whose key is that of an empty slot", "{\"77kepQFQ8Kl\": [5, 6]}", 1,
            exactly("Error loadin variable: 77kepQFQ8Kl\nhash not found: 0x0000000000000000\n")),
        jsonCase("x", "{\"x\": 1}", 1,
                 exactly("Error loadin variable: x\nhash not found: 0xaf63f54c86021707\n")),
        jsonCase("In", "{\"In\": [1, 2]}", 1,
                 exactly("Error loadin variable: In\nhash not found: 0x09243807b5b91d9e\n")),
        // The tables know the sub-components by keys that are no hash of their names.
        jsonCase("splitters", "{\"splitters\": 1}", 1,
                 exactly("Error loadin variable: splitters\nhash not found: 0xc76f1b1dda0e0daf\n")),
        jsonCase(
            "name before in", "{\"a\": 1, \"in\": [1, 2]}", 1,
            exactly("Error loadin variable: a\nhash not found: " + int_to_hex(fnv1a("a")) + "\n")),
        jsonCase("empty name", "{\"\": 1}", 1,
                 exactly("Error loadin variable: \nhash not found: 0xcbf29ce484222325\n")),
    };
    // Strings that are no base-10 integer, each named in the report.
    const std::vector<std::pair<std::string, std::string>> badStrings = {
        {"\"\"", "\"\""},       {"\"+5\"", "\"+5\""},     {"\"0x10\"", "\"0x10\""},
        {"\"1e3\"", "\"1e3\""}, {"\"12a\"", "\"12a\""},   {"\"-\"", "\"-\""},
        {"\"1.5\"", "\"1.5\""}, {"\"\\u0661\"", "\"١\""}, {"\"1\\u00002\"", "\"1\\u00002\""},
        {"\"--1\"", "\"--1\""},
    };
    for (const auto& [json, shown] : badStrings) {
        cases.push_back(jsonCase(
            "string " + json, "{\"in\": [" + json + ", \"1\"]}", 1,
            exactly("JSON input value for signal 1 is no base-10 integer: " + shown + "\n")));
    }
    runFailureCases(cases);
}

// Three kinds of failure are kept apart: text that does not parse, numbers beyond the range of a
// double, and documents that parse but are no object. A missing file and a directory give no
// characters to the parser, so they are expected to fail like an empty file and not with an error
// from open.
TEST(CliTest, JsonDocuments) {
    // The largest double is about 1.8e308, so 1e400 overflows, and so does an integer of 309
    // nines, which is just below 1e309. The parser refuses such a number while reading, so "1" in
    // front of -1e400 makes no difference.
    runFailureCases({
        jsonCase("unclosed array", "{\"in\": [1, 2}", 1, startsWith(kParseError)),
        jsonCase("cut short", "{\"in\"", 1, startsWith(kParseError)),
        jsonCase("leading zero", "{\"in\": [01, 2]}", 1, startsWith(kParseError)),
        jsonCase("bad literal", "nul", 1, startsWith(kParseError)),
        jsonCase("invalid UTF-8", "{\"in\": [\"\xff\", 1]}", 1, startsWith(kParseError)),
        jsonCase("empty file", "", 1, startsWith(kParseError)),
        jsonCase("white space only", " \n\t ", 1, startsWith(kParseError)),
        {"missing file",
         {"in.json", "out.json"},
         {{"out.json", kOldWitness}},
         1,
         startsWith(kParseError),
         exactly("")},
        {"directory",
         {"dir.json", "out.json"},
         {{"dir.json", "", Made::directory}, {"out.json", kOldWitness}},
         1,
         startsWith(kParseError),
         exactly("")},
        jsonCase("number overflow", "{\"in\": [1e400, 1]}", 1,
                 exactly("[json.exception.out_of_range.406] number overflow parsing '1e400'\n")),
        jsonCase("negative overflow", "{\"in\": [\"1\", -1e400]}", 1,
                 exactly("[json.exception.out_of_range.406] number overflow parsing '-1e400'\n")),
        jsonCase("integer beyond a double", "{\"in\": [" + std::string(309, '9') + ", 1]}", 1,
                 exactly("[json.exception.out_of_range.406] number overflow parsing '" +
                         std::string(309, '9') + "'\n")),
        jsonCase("number", "5", 1, exactly(kNotObject)),
        jsonCase("array", "[1, 2]", 1, exactly(kNotObject)),
        jsonCase("string", "\"in\"", 1, exactly(kNotObject)),
        jsonCase("boolean", "true", 1, exactly(kNotObject)),
    });
}

// A document that stores no input, or not every input, writes no witness.
TEST(CliTest, IncompleteInputs) {
    // The first three documents have no member to walk, so nothing fails before the completeness
    // check. `out` is walked and fits its shape, but its signals are not inputs, so inputs 1 and 2
    // are still reported as missing.
    const Text missing = exactly(kBothMissing);
    runFailureCases({
        jsonCase("null", "null", 1, missing),
        jsonCase("empty object", "{}", 1, missing),
        jsonCase("empty array", "[]", 1, missing),
        jsonCase("out only", "{\"out\": [\"1\", \"2\"]}", 1, missing),
        // The text after the first value is never read.
        jsonCase("trailing text", "{} this is not read", 1, missing),
        {"no earlier output",
         {"in.json", "out.bin"},
         {{"in.json", "{\"out\": [1, 2]}"}},
         1,
         missing,
         exactly("")},
    });
}

// The small description: signal 0; `in` [2] (1-2, the inputs); `out` [2] (3-4); `grid` [2][2]
// (5-8, no inputs); `sub`, a sub-component. Its function sets out = (in[0] + in[1], in[1]).
const int32_t kSizes0[] = {1, 0};
const int32_t kSizes2[] = {2, 1, 0};
// Each number is the count of signals spanned from that dimension on, and a 0 ends the table. For
// `grid` a row spans 2 signals and an element 1, so grid[1][0] is signal 5 + 1 * 2 + 0 = 7. The
// length of a dimension is the quotient of neighbours: 4 / 2 and 2 / 1.
const int32_t kSizes2x2[] = {4, 2, 1, 0};
// The order must match the names listed in the constructor of Toy, because a hash slot refers to
// an entry by its index in this table.
const Tarvex_Entry kToyEntries[] = {
    {1, kSizes2, signalEntry},
    {3, kSizes2, signalEntry},
    {5, kSizes2x2, signalEntry},
    {0, kSizes0, componentEntry},
};
// Indexed by witness position, giving the signal to write there: the constant first, then `out`,
// then `in`. Position 1 is therefore signal 3, the sum.
const int32_t kToyWit2sig[] = {0, 3, 4, 1, 2};
// One bit per signal, counted from the lowest: 0x6 is binary 110, so signals 1 and 2 are marked. A
// single word is enough for the nine signals.
const uint32_t kToyIsInput[] = {0x6u};
// Shared by the whole test program and never reset, so a test has to compare it with a value read
// beforehand.
int toyRuns = 0;

// Runs once both inputs are there, which JsonScalars checks through toyRuns. The sum is not
// reduced by the prime: inputs -5 and 2 give -3, and the writers are tested with exactly that.
// Both inputs are read before the addition because the sum overwrites `a`, while `b` is still
// needed for signal 4.
void toyMain(Tarvex_CalcWit* ctx) {
    ++toyRuns;
    mpz_t a, b;
    mpz_init(a);
    mpz_init(b);
    ctx->getSignal(0, 1, &a);
    ctx->getSignal(0, 2, &b);
    mpz_add(a, a, b);
    ctx->setSignal(0, 3, &a);
    ctx->setSignal(0, 4, &b);
    mpz_clear(a);
    mpz_clear(b);
}

// The component points into this object's own slots and the circuit points to this object's
// component. A copy would still point into the original, so use it in place, by reference, through
// toy().
struct Toy {
    // The zero initialisation is needed by the constructor, which takes a nameKey of 0 as the mark
    // of a free slot.
    Tarvex_HashSlot slots[kHashSlots] = {};
    Tarvex_Component component;
    Tarvex_Circuit circuit;

    Toy() {
        const char* names[] = {"in", "out", "grid", "sub"};
        for (int32_t entry = 0; entry < 4; ++entry) {
            const uint64_t key = fnv1a(names[entry]);
            // The low eight bits of the key choose the first slot to try: a key ending in 07
            // starts at slot 7. If it is taken, the search moves on one slot at a time and wraps
            // at the end. The loader must search in the same way or it would miss a name that was
            // moved on.
            unsigned slot = key & 0xff;
            while (slots[slot].nameKey != 0) slot = (slot + 1) % kHashSlots;
            slots[slot] = {key, entry};
        }
        component = {slots, kToyEntries, toyMain, 2};
        // The 9 agrees with signals 0 to 8 and the 5 with the length of kToyWit2sig, so a new
        // signal or witness position changes these numbers too. The prime is held as a bare
        // pointer into kPrime, which must stay unchanged for as long as the circuit is used.
        circuit = {9, 1, 2, 2, 5, kToyWit2sig, &component, kToyIsInput, kPrime.c_str()};
    }
};

const Toy& toy() {
    // Built at the first call, which comes from a running test, so kPrime is already initialised
    // by then. The object lives to the end of the program, and contexts may keep pointers to its
    // circuit.
    static const Toy instance;
    return instance;
}

// The message of the InputError that `load` throws, or "" if it throws none.
template <class Load>
std::string inputErrorOf(Load load) {
    // Only InputError is turned into text. Any other exception leaves the function and fails the
    // test, so it cannot be mistaken for a success.
    try {
        load();
    } catch (const InputError& e) {
        return e.what();
    }
    return "";
}

// The comparison is exact: case counts and a trailing space is not trimmed. A path shorter than
// the ending, such as "bin" against ".bin", must give false without reading before its start, and
// an empty ending fits every path.
TEST(CliFormatTest, Endings) {
    struct Case {
        std::string path;
        std::string ending;
        bool ends;
    };
    const std::vector<Case> cases = {
        {"in.bin", ".bin", true},      {".bin", ".bin", true},
        {"bin", ".bin", false},        {"", ".bin", false},
        {"in.BIN", ".bin", false},     {"in.bin ", ".bin", false},
        {"a.json", ".json", true},     {"a.json", ".bin", false},
        {"x.bin.json", ".json", true}, {"x.json.bin", ".json", false},
        {"anything", "", true},
    };
    for (const auto& [path, ending, ends] : cases) {
        SCOPED_TRACE(path + " / " + ending);
        EXPECT_EQ(hasEnding(path, ending), ends);
    }
}

TEST(CliFormatTest, JsonScalars) {
    struct Case {
        std::string document;
        std::string in0;
        std::string in1;
    };
    // Fractions are rounded to the nearest integer: 1.4 gives 1, 2.6 gives 3 and -0.4 gives 0.
    // 2^53 + 1 has no double of its own, so 9007199254740993.0 becomes 9007199254740992, while the
    // same digits without a fraction are kept. Negative values stay negative, and a third element
    // is ignored.
    const std::vector<Case> cases = {
        {"{\"in\": [\"1\", \"2\"]}", "1", "2"},
        {"{\"in\": [1, 2]}", "1", "2"},
        {"{\"in\": [1.4, 2.6]}", "1", "3"},
        {"{\"in\": [-0.4, 1e21]}", "0", "1000000000000000000000"},
        {"{\"in\": [\"-12\", \"007\"]}", "-12", "7"},
        // Integers are taken exactly, past 2^53 too; a fraction or an exponent goes through a
        // double.
        {"{\"in\": [9007199254740993, 18446744073709551615]}", "9007199254740993",
         "18446744073709551615"},
        {"{\"in\": [-9223372036854775808, 9007199254740993.0]}", "-9223372036854775808",
         "9007199254740992"},
        {"{\"in\": [18446744073709551617, 9.007199254740993e15]}", "18446744073709551617",
         "9007199254740992"},
        {"{\"in\": [-9223372036854775809, 18446744073709551617E0]}", "-9223372036854775809",
         "18446744073709551616"},
        {"{\"in\": [\"123456789012345678901234567890\", \"-0\"]}", "123456789012345678901234567890",
         "0"},
        {"{\"in\": [\"1\", \"2\", \"3\"]}", "1", "2"},
        {"{\"\\u0069n\": [4, 5]}", "4", "5"},
        {"{\"in\": [1, 2], \"in\": [3, 4]}", "3", "4"},
        {"{\"in\": [1, 2]} trailing text, not read", "1", "2"},
    };
    for (const auto& [document, in0, in1] : cases) {
        SCOPED_TRACE(document);
        ScratchDir scratch;
        const fs::path path = scratch.path() / "in.json";
        writeFile(path, document);
        Tarvex_CalcWit ctx(&toy().circuit);
        // Read just before the load, since earlier cases and tests have already raised the
        // counter.
        const int runsBefore = toyRuns;
        loadJson(&ctx, path.string());
        EXPECT_EQ(decimal(ctx.signalStore[1]), in0);
        EXPECT_EQ(decimal(ctx.signalStore[2]), in1);
        // Loading the second input must start the circuit function, and a surplus element or a
        // repeated name must not start it again.
        EXPECT_EQ(toyRuns, runsBefore + 1);
        EXPECT_NO_THROW(checkInputsComplete(&ctx));
    }
}

TEST(CliFormatTest, JsonWalk) {
    struct Case {
        std::string document;
        Text error;                       // the InputError's message, or "" for none
        std::vector<std::string> stored;  // the values of signals 1 to 8, "-" for unassigned
    };
    const std::vector<std::string> none(8, "-");
    // Elements are stored as the walk meets them, row by row, so a failure keeps what came before
    // it. With one row given, signals 5 and 6 are stored and the missing second row is reported at
    // signal 7. In the case with a third column the 9 is skipped, and 3 still lands in signal 7.
    const std::vector<Case> cases = {
        {"{\"grid\": [[\"1\", \"2\"], [\"3\", \"4\"]]}",
         exactly(""),
         {"-", "-", "-", "-", "1", "2", "3", "4"}},
        {"{\"grid\": [[1, 2, 9], [3, 4], [5, 6]]}",
         exactly(""),
         {"-", "-", "-", "-", "1", "2", "3", "4"}},
        {"{\"grid\": [[\"1\", \"2\"]]}",
         exactly(
             "JSON input does not match the shape of signal 7: an array of 2 elements is due, not "
             "null"),
         {"-", "-", "-", "-", "1", "2", "-", "-"}},
        {"{\"grid\": [\"1\", \"2\"]}",
         exactly(
             "JSON input does not match the shape of signal 5: an array of 2 elements is due, not "
             "string"),
         none},
        {"{\"grid\": [[[1], 2], [3, 4]]}",
         exactly("JSON input does not match the shape of signal 5: a single value is due, not an "
                 "array"),
         none},
        {"{\"grid\": 7}",
         exactly(
             "JSON input does not match the shape of signal 5: an array of 2 elements is due, not "
             "number"),
         none},
        {"{\"sub\": 1}", exactly("Error loadin variable: sub\ninvalid type"), none},
        {"{\"in\": [\"3\"]}", startsWith(kInvalidType), {"3", "-", "-", "-", "-", "-", "-", "-"}},
    };
    for (const auto& [document, error, stored] : cases) {
        SCOPED_TRACE(document);
        ScratchDir scratch;
        const fs::path path = scratch.path() / "in.json";
        writeFile(path, document);
        Tarvex_CalcWit ctx(&toy().circuit);
        const std::string message = inputErrorOf([&] { loadJson(&ctx, path.string()); });
        // comparedPart reduces the message to what this kind of Text looks at, so exact texts and
        // mere beginnings go through one check. The full message is printed on a mismatch.
        EXPECT_EQ(error.comparedPart(message), error.text) << message;
        for (int32_t s = 1; s <= 8; ++s) {
            SCOPED_TRACE(s);
            // The flag is asked first, because the store alone cannot tell an unassigned signal
            // from one that was given a value. Signal s is at stored[s - 1], as the list leaves
            // out signal 0.
            EXPECT_EQ(ctx.assignedFlags[s] ? decimal(ctx.signalStore[s]) : "-", stored[s - 1]);
        }
    }
}

TEST(CliFormatTest, BinaryRecords) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string in0;
        std::string in1;
    };
    // The lowest byte comes first: 34 12 is 0x1234 = 4660. Twenty ff bytes are 2^160 - 1. In the
    // last case 254 zero bytes come before the 01, which makes 2^(8 * 254) = 2^2032, and the final
    // zero byte is the length of an empty second record.
    const std::vector<Case> cases = {
        {"01 05 02 34 12", "\x01\x05\x02\x34\x12", "5", "4660"},
        {"high zero bytes, empty record", std::string("\x03\x05\0\0\0", 5), "5", "0"},
        {"bytes after the records", std::string("\0\0\xff\xff", 4), "0", "0"},
        {"20 bytes", "\x14" + std::string(20, '\xff') + "\x01\x80",
         "1461501637330902918203684832716283019655932542975", "128"},
        {"255 bytes", "\xff" + std::string(254, '\0') + "\x01" + std::string(1, '\0'),
         power(2, 2032).get_str(), "0"},
    };
    for (const auto& [name, bytes, in0, in1] : cases) {
        SCOPED_TRACE(name);
        ScratchDir scratch;
        const fs::path path = scratch.path() / "in.bin";
        writeFile(path, bytes);
        Tarvex_CalcWit ctx(&toy().circuit);
        loadBin(&ctx, path.string());
        EXPECT_EQ(decimal(ctx.signalStore[1]), in0);
        EXPECT_EQ(decimal(ctx.signalStore[2]), in1);
        // Component 0 waits for no further input, so an empty record counts as a given value of 0.
        EXPECT_EQ(ctx.pendingInputs[0], 0);
    }
}

// Both writers get the same witness. In binary, 255 + 256 = 511 = 0x01ff becomes 02 ff 01, a
// length and then the low byte first, and a zero is a length of 0 with no bytes after it. The JSON
// text keeps the sign that the binary record drops.
TEST(CliFormatTest, Writers) {
    struct Case {
        mpz_class in0;
        mpz_class in1;
        std::string bin;
        std::string json;
    };
    // The witness is 1, in[0] + in[1], in[1], in[0], in[1].
    const std::vector<Case> cases = {
        {255, 256, bytesOf({1, 1, 2, 0xff, 1, 2, 0, 1, 1, 0xff, 2, 0, 1}),
         "[\n \"1\"\n,\"511\"\n,\"256\"\n,\"255\"\n,\"256\"\n]\n"},
        {0, 0, std::string("\x01\x01\0\0\0\0", 6),
         "[\n \"1\"\n,\"0\"\n,\"0\"\n,\"0\"\n,\"0\"\n]\n"},
        // The binary record holds the magnitude alone.
        {-5, 2, "\x01\x01\x01\x03\x01\x02\x01\x05\x01\x02",
         "[\n \"1\"\n,\"-3\"\n,\"2\"\n,\"-5\"\n,\"2\"\n]\n"},
    };
    for (const auto& [in0, in1, bin, json] : cases) {
        SCOPED_TRACE(in0.get_str() + ", " + in1.get_str());
        ScratchDir scratch;
        CircuitRun run(&toy().circuit);
        run.store(0, 1, in0);
        // Both inputs have to be stored before writing, since signals 3 and 4 get their values
        // from toyMain, which needs the two of them.
        run.store(0, 2, in1);
        writeOutBin(&run.ctx, (scratch.path() / "w.bin").string());
        writeOutJson(&run.ctx, (scratch.path() / "w.json").string());
        EXPECT_EQ(readFile(scratch.path() / "w.bin"), bin);
        EXPECT_EQ(readFile(scratch.path() / "w.json"), json);
    }
}

TEST(CliFormatTest, WriterBounds) {
    struct Case {
        std::string name;
        mpz_class in0;  // in[1] is 0, so positions 1 and 3 hold in[0]
        std::string binError;
        std::string jsonError;
    };
    const std::string tooLong =
        "Witness position 1 holds a value whose decimal text is longer "
        "than 255 characters";
    // The two formats have separate limits. 2^2040 - 1 fills exactly 255 bytes but has far more
    // than 255 digits, so only the JSON writer refuses it. The minus sign counts as a character: 1
    // - 10^254 is a sign and 254 nines, 255 in all, and fits, while -10^254 has one digit more and
    // does not.
    const std::vector<Case> cases = {
        {"255 bytes", power(2, 2040) - 1, "", tooLong},
        {"256 bytes", power(2, 2040),
         "Witness position 1 holds a value of 256 bytes; a binary witness record holds at most 255",
         tooLong},
        {"255 digits", power(10, 255) - 1, "", ""},
        {"256 digits", power(10, 255), "", tooLong},
        {"minus and 255 nines, which GMP counts as 256", 1 - power(10, 255), "", tooLong},
        {"minus and 254 digits", 1 - power(10, 254), "", ""},
        {"minus and 255 digits", -power(10, 254), "", tooLong},
    };
    for (const auto& [name, in0, binError, jsonError] : cases) {
        SCOPED_TRACE(name);
        ScratchDir scratch;
        CircuitRun run(&toy().circuit);
        run.store(0, 1, in0);
        run.store(0, 2, 0);
        const fs::path bin = scratch.path() / "w.bin";
        const fs::path json = scratch.path() / "w.json";
        EXPECT_EQ(inputErrorOf([&] { writeOutBin(&run.ctx, bin.string()); }), binError);
        EXPECT_EQ(inputErrorOf([&] { writeOutJson(&run.ctx, json.string()); }), jsonError);
        // What was written before a value that is too long stays in the file.
        const std::string first = "[\n \"1\"\n";
        // With in[1] = 0 the sum equals in[0], so positions 1 and 2 read the same as positions 3
        // and 4, and a complete file holds this pair twice.
        const std::string twoLines = ",\"" + in0.get_str() + "\"\n,\"0\"\n";
        EXPECT_EQ(readFile(json), jsonError.empty() ? first + twoLines + twoLines + "]\n" : first);
        if (binError.empty()) {
            // Positions 0, 2 and 4 take 2 + 1 + 1 bytes, positions 1 and 3 a length byte each.
            const size_t bytes = (mpz_sizeinbase(in0.get_mpz_t(), 2) + 7) / 8;
            // The bit count rounded up to whole bytes ignores the sign, as the record does. For
            // 2^2040 - 1 it is 255, so the file has 4 + 2 * 256 = 516 bytes.
            EXPECT_EQ(fs::file_size(bin), 4 + 2 * (1 + bytes));
        } else {
            // Only the record of position 0 is there, length 1 and value 1. The length is checked
            // before anything of the refused record is written.
            EXPECT_EQ(readFile(bin), "\x01\x01");
        }
    }
}

TEST(CliFormatTest, WriterFailures) {
    ScratchDir scratch;
    CircuitRun run(&toy().circuit);
    run.store(0, 1, 1);
    run.store(0, 2, 2);
    const std::string missing = (scratch.path() / "missing" / "w.bin").string();
    // An ASSERT, because without the device the two cases that write to this path would test
    // something else, and fopen might even create an ordinary file there.
    ASSERT_TRUE(fs::is_character_file("/dev/full"));
    struct Case {
        std::string name;
        void (*writer)(Tarvex_CalcWit*, std::string);
        std::string path;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"binary, missing folder", writeOutBin, missing,
         "fopen " + missing + ": No such file or directory"},
        {"json, missing folder", writeOutJson, missing,
         "fopen " + missing + ": No such file or directory"},
        {"binary, folder", writeOutBin, scratch.path().string(),
         "fopen " + scratch.path().string() + ": Is a directory"},
        // A small witness stays in the buffer, so the full device refuses it at the close.
        {"binary, full device", writeOutBin, "/dev/full",
         "fclose /dev/full: No space left on device"},
        {"json, full device", writeOutJson, "/dev/full",
         "fclose /dev/full: No space left on device"},
    };
    for (const auto& [name, writer, path, error] : cases) {
        SCOPED_TRACE(name);
        // The writer and the path are copied into captures of their own, because C++17 does not
        // let a lambda capture structured bindings directly.
        EXPECT_EQ(inputErrorOf([&, w = writer, p = path] { w(&run.ctx, p); }), error);
    }
    // A failed fopen must not leave the folder behind, so the writers do not create parent
    // directories.
    EXPECT_FALSE(fs::exists(scratch.path() / "missing"));
}

// The same context is checked three times as it fills up. The second input is stored first, so the
// middle report must name input 1 in the singular, which a plain count of stored values could not
// tell.
TEST(CliFormatTest, IncompleteInputs) {
    CircuitRun run(&toy().circuit);
    EXPECT_EQ(inputErrorOf([&] { checkInputsComplete(&run.ctx); }),
              "Incomplete input: no value was given for inputs 1, 2 of 2 of the main component "
              "(signals 1, 2); no witness written");
    run.store(0, 2, 7);
    EXPECT_EQ(inputErrorOf([&] { checkInputsComplete(&run.ctx); }),
              "Incomplete input: no value was given for input 1 of 2 of the main component "
              "(signal 1); no witness written");
    run.store(0, 1, 8);
    EXPECT_EQ(inputErrorOf([&] { checkInputsComplete(&run.ctx); }), "");
}

}  // namespace
