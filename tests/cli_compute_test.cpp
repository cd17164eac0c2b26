// The built program run as a child process on inputs that reach the
// computation: witness files of both formats, inputs that give the same
// witness, and the failures found during or after the computation.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/cli.hpp"
#include "tests/support/curve.hpp"

using namespace support;

namespace {

// Both witness parsers expect exactly this many values, whatever the input was.
constexpr size_t kWitnessCount = 5541;
// Standard output of a run whose computation came to its end. Failures found after that point
// still expect these lines, while a failed bit sum check expects no output at all.
const std::string kLogs = "Log: 3\nLog: 3\n";

// Num2Bits splits off bits 0 to 249, so 2^250 is the smallest input that fails its sum check and
// 2^250 - 1 the largest that passes.
const std::string kTwoTo250 = power(2, 250).get_str();
const std::string kTwoTo250Less1 = mpz_class(power(2, 250) - 1).get_str();
// 2^248 sets bit 248 alone and 3·2^248 sets bits 248 and 249, the top two of the 250, so these
// inputs reach the far end of the bit range.
const std::string kTwoTo248 = power(2, 248).get_str();
const std::string kThreeTimesTwoTo248 = mpz_class(3 * power(2, 248)).get_str();
// What remains of the prime when bits 250 and up are dropped: the prime minus 12·2^250.
const std::string kPrimeLow250 =
    "177226139842488580326846056128292366060242275608428586299907185092096688129";

// Known multiples of the base points: the hash of (k, 0) is k·B1 and of (0, k) is k·B2.
struct KnownPoint {
    // Names the case in the trace of a failed check.
    const char* what;
    std::string in0;
    std::string in1;
    std::string x;
    std::string y;
};
// Apart from B2 itself, the expected points are written out rather than computed, so they also
// catch a mistake that the program and the curve helper behind WitnessValues might share.
const std::vector<KnownPoint> kKnownPoints = {
    {"2·B1", "2", "0",
     "15150626452948049369558454258951944998473656205066551147085410927099501966490",
     "21657770039429068954764921491703322863664647353875839647666513628925174100369"},
    {"5·B1", "5", "0",
     "8551445319073033375759400485987251808645632829495239854551666892161995946634",
     "13715625823309341099903685995231383734500240362885643328284543897544381196961"},
    {"16·B1", "16", "0",
     "12450335349329341951046673370985198995222494147242666947722075876342898395656",
     "9951734758650769346072820441375790271574478261506572354164134999444817046690"},
    {"2^248·B1", kTwoTo248, "0",
     "2401533621621056639229827562937649963990842351400311499822063218569939743237",
     "4854496669479974955369764197611004447018055605684746490663358322047649631427"},
    {"B2", "0", "1", kB2.x.get_str(), kB2.y.get_str()},
    {"16·B2", "0", "16",
     "19455639892203982161904065887827858143789210199458192045947095791879563002868",
     "5728209579115735160253096048399417829610899048655747609318106071850801912321"},
    {"2^248·B2", "0", kTwoTo248,
     "6600834736095245391512368390411939590435383499809669289380392845967064057444",
     "1633434512792176902074648870945712028805008561742690591809872912129322248868"},
    {"3·2^248·B2", "0", kThreeTimesTwoTo248,
     "19586249309441326420684158143227957922016964341400617150716942139045539181111",
     "1208971139685368024795229629123810712875363508652069176395900886322510155758"},
};

// The values of a binary witness file; fails the test on a file that is not
// exactly kWitnessCount records.
std::vector<std::string> parseBinaryWitness(const std::string& file) {
    // A record is one length byte followed by that many value bytes, least significant first. Zero
    // has length 0 and so takes a single byte.
    std::vector<std::string> values;
    size_t at = 0;
    while (at < file.size()) {
        // Without the cast a length byte of 128 or more could be negative as a char and turn into
        // a huge size_t.
        const size_t length = static_cast<unsigned char>(file[at]);
        // The subtraction cannot wrap, since at is below the file size here. Checking before the
        // import keeps it from reading past the end of the file.
        if (file.size() - at - 1 < length) {
            ADD_FAILURE() << "record " << values.size() << " is cut short";
            break;
        }
        mpz_class value;
        // The first -1 puts the least significant byte first: the bytes 34 12 give 0x1234, which
        // is 4660. A length of 0 imports nothing and leaves 0.
        mpz_import(value.get_mpz_t(), length, -1, 1, 0, 0, file.data() + at + 1);
        values.push_back(value.get_str());
        at += 1 + length;
    }
    EXPECT_EQ(values.size(), kWitnessCount);
    return values;
}

// The values of a JSON witness file, checking its layout line by line.
std::vector<std::string> parseJsonWitness(const std::string& file) {
    std::vector<std::string> values;
    std::istringstream lines(file);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "[");
    // The loop also ends when the file runs out. The line is then something other than the closing
    // bracket, and the check after the loop reports it.
    while (std::getline(lines, line) && line != "]") {
        // The comma stands at the start of a line, not at its end, so only the first value has a
        // space in its place.
        const char lead = values.empty() ? ' ' : ',';
        // The size is tested first so that the indexing stays in range. The search starts after
        // the opening quote, and the first character that is neither a digit nor a minus must be
        // the closing quote at the very end.
        const bool wellFormed = line.size() >= 3 && line[0] == lead && line[1] == '"' &&
                                line.back() == '"' &&
                                line.find_first_not_of("-0123456789", 2) == line.size() - 1;
        EXPECT_TRUE(wellFormed) << "line " << values.size() + 1 << ": " << line;
        // Drops the lead, the opening quote and the closing quote: from ,"12" with its five
        // characters, two are kept from position 2.
        values.push_back(line.substr(2, line.size() - 3));
    }
    EXPECT_EQ(line, "]");
    EXPECT_FALSE(std::getline(lines, line));
    // getline reads a last line the same way with or without its newline, so the newline needs a
    // check of its own.
    EXPECT_EQ(file.back(), '\n');
    EXPECT_EQ(values.size(), kWitnessCount);
    return values;
}

// The size test comes first because size() - 4 would wrap around for a shorter path.
bool isBinary(const std::string& path) {
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".bin") == 0;
}

// Runs a complete input in a fresh directory whose output file holds an earlier
// witness, checks what a successful run prints and that the output is the only
// file it changed, and returns the output's witness values.
std::vector<std::string> witnessOf(const std::string& input, const std::string& contents,
                                   const std::string& output) {
    ScratchDir scratch;
    writeFile(scratch.work() / input, contents);
    writeFile(scratch.work() / output, kOldWitness);
    // Taken before the run. Only the output's entry is replaced afterwards, so a changed input or
    // a stray file left behind makes the comparison below fail.
    auto expected = snapshot(scratch.work());
    const Result result = runProgram(scratch, {"witness", input, output});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kLogs);
    EXPECT_EQ(result.err, "");
    const std::string file = readFile(scratch.work() / output);
    expected[output] = "file:" + file;
    EXPECT_EQ(snapshot(scratch.work()), expected);
    // Both parsers return decimal strings, so witnesses read from the two formats can be compared
    // directly.
    return isBinary(output) ? parseBinaryWitness(file) : parseJsonWitness(file);
}

TEST(CliComputeTest, WitnessValues) {
    struct Case {
        std::string name;
        std::string input;
        std::string contents;
        std::string in0;
        std::string in1;
    };
    // Binary inputs that contain zero bytes are built with an explicit length, because a plain
    // literal would end at the first one. In "zero and one" the byte 00 is the value 0 and 01 01
    // is the value 1. The first large integer is 2^53 + 1, which a double cannot hold, and the
    // second is 2^64 - 1.
    const std::vector<Case> cases = {
        {"zeros, binary", "in.bin", std::string("\0\0", 2), "0", "0"},
        {"zeros, json", "in.json", "{\"in\": [0, 0]}", "0", "0"},
        {"one and zero", "in.json", "{\"in\": [\"1\", \"0\"]}", "1", "0"},
        {"zero and one", "in.bin", std::string("\0\x01\x01", 3), "0", "1"},
        // JSON integers are taken exactly, past 2^53 too.
        {"large integers", "in.json", "{\"in\": [9007199254740993, 18446744073709551615]}",
         "9007199254740993", "18446744073709551615"},
        {"largest inputs", "in.json",
         "{\"in\": [\"" + kTwoTo250Less1 + "\", \"" + kTwoTo250Less1 + "\"]}", kTwoTo250Less1,
         kTwoTo250Less1},
        {"bundled example", "input.json", readFile(fs::path(SOURCE_DIR) / "examples/input.json"),
         "1234", "5678"},
    };
    for (const auto& [name, input, contents, in0, in1] : cases) {
        SCOPED_TRACE(name);
        // The expected hash is in0·B1 + in1·B2, worked out by the test's own curve arithmetic.
        const Point hash = multiple(mpz_class(in0), kB1) + multiple(mpz_class(in1), kB2);
        // A witness opens with the constant 1, then the two coordinates of the hash, then the two
        // inputs.
        const std::vector<std::string> first = {"1", hash.x.get_str(), hash.y.get_str(), in0, in1};
        for (const std::string output : {"out.bin", "out.json"}) {
            SCOPED_TRACE(output);
            std::vector<std::string> values = witnessOf(input, contents, output);
            // Only the leading values are compared here; witnessOf has already checked the full
            // count, which resize would hide.
            values.resize(first.size());
            EXPECT_EQ(values, first);
        }
    }
}

TEST(CliComputeTest, HashOfKnownMultiples) {
    for (const auto& [what, in0, in1, x, y] : kKnownPoints) {
        SCOPED_TRACE(what);
        const std::string input = "{\"in\": [\"" + in0 + "\", \"" + in1 + "\"]}";
        const std::vector<std::string> values = witnessOf("in.json", input, "out.json");
        // Must be an ASSERT: with a shorter vector the indexing below would read past its end.
        ASSERT_EQ(values.size(), kWitnessCount);
        EXPECT_EQ(values[1], x);
        EXPECT_EQ(values[2], y);
    }
}

TEST(CliComputeTest, WitnessFiles) {
    ScratchDir scratch;
    writeFile(scratch.work() / "in.bin", std::string("\0\0", 2));
    ASSERT_EQ(runProgram(scratch, {"witness", "in.bin", "out.bin"}).status, 0);
    ASSERT_EQ(runProgram(scratch, {"witness", "in.bin", "out.json"}).status, 0);
    // For inputs 0 and 0 the hash is the neutral point (0, 1), so the witness begins 1, 0, 1, 0,
    // 0. In records that is 01 01, 00, 01 01, 00, 00, which makes seven bytes.
    const std::string bin = std::string("\x01\x01\x00\x01\x01\x00\x00", 7);
    const std::string json = "[\n \"1\"\n,\"0\"\n,\"1\"\n,\"0\"\n,\"0\"\n,";
    EXPECT_EQ(readFile(scratch.work() / "out.bin").substr(0, bin.size()), bin);
    EXPECT_EQ(readFile(scratch.work() / "out.json").substr(0, json.size()), json);
}

// Inputs written differently that must give the same witness.
TEST(CliComputeTest, SameWitness) {
    struct Input {
        std::string name;
        std::string contents;
    };
    struct Case {
        Input one;
        Input other;
    };
    // The pairs fix how lenient the readers are. In JSON, spaces inside a number text are skipped,
    // fractions go to the nearest integer (1.4 to 1, 2.6 to 3), elements after the second are
    // ignored, the last of two equal keys counts, and text after the object is not read. In
    // binary, high zero bytes change nothing (03 05 00 00 is 5) and bytes after the second record
    // are ignored.
    const std::vector<Case> cases = {
        {{"in.json", "{\"in\": [\"1\", \"2\"]}"}, {"in.json", "{\"in\": [1, 2]}"}},
        {{"in.json", "{\"in\": [1, 2]}"}, {"in.bin", "\x01\x01\x01\x02"}},
        {{"in.json", "{\"in\": [123456789012345678901234567890, " + kTwoTo250Less1 + "]}"},
         {"in.json", "{\"in\": [\"123456789012345678901234567890\", \"" + kTwoTo250Less1 + "\"]}"}},
        {{"in.json", "{\"in\": [1, 2, " + deeplyNested("[", "", ']') + "]}"},
         {"in.json", "{\"in\": [1, 2]}"}},
        {{"in.json", "{\"in\": [\"1 2\", 3]}"}, {"in.json", "{\"in\": [12, 3]}"}},
        {{"in.json", "{\"in\": [1.4, 2.6]}"}, {"in.json", "{\"in\": [\"1\", \"3\"]}"}},
        {{"in.json", "{\"in\": [\"1\", \"2\", \"3\"]}"}, {"in.json", "{\"in\": [1, 2]}"}},
        {{"in.json", "{\"in\": [1, 2], \"in\": [3, 4]}"}, {"in.json", "{\"in\": [3, 4]}"}},
        {{"in.json", "{\"\\u0069n\": [1, 2]}"}, {"in.json", "{\"in\": [1, 2]}"}},
        {{"in.json", "{\"in\": [1, 2]} not read {"}, {"in.json", "{\"in\": [1, 2]}"}},
        {{"in.bin", std::string("\x03\x05\0\0\0", 5)}, {"in.json", "{\"in\": [5, 0]}"}},
        {{"in.bin", "\x01\x05\x02\x34\x12"}, {"in.json", "{\"in\": [5, 4660]}"}},
        {{"in.bin", std::string("\0\0\xff\xff", 4)}, {"in.bin", std::string("\0\0", 2)}},
        {{"input.bin", readFile(fs::path(SOURCE_DIR) / "examples/input.bin")},
         {"input.json", readFile(fs::path(SOURCE_DIR) / "examples/input.json")}},
    };
    for (const auto& [one, other] : cases) {
        // The text is cut at 200 characters because the deeply nested input would flood the
        // message.
        SCOPED_TRACE(one.name + ": " + one.contents.substr(0, 200) + " / " + other.name + ": " +
                     other.contents);
        // One side is written as JSON and the other as binary, so each pair also compares the two
        // output formats over the whole witness.
        EXPECT_EQ(witnessOf(one.name, one.contents, "out.json"),
                  witnessOf(other.name, other.contents, "out.bin"));
    }
}

// A run on one input file; an earlier witness stands at the output path, if its folder exists.
FailureCase failure(const std::string& name, const std::string& input, const std::string& contents,
                    const std::string& output, int status, const Text& err,
                    const std::string& out) {
    std::vector<Made> files = {{input, contents}};
    // A path with a slash points into a folder that is deliberately not created, so no earlier
    // witness can be put there.
    if (output.find('/') == std::string::npos) files.push_back({output, kOldWitness});
    return {name, {input, output}, files, status, err, exactly(out)};
}

TEST(CliComputeTest, Failures) {
    // The message shows the sum rebuilt from the 250 bits on the left and the input itself on the
    // right. For 2^250 all of those bits are 0, hence 0 on the left.
    const std::string bitSum = "Constraint doesn't match, circuits/bitify:35:4. ";
    // Least significant byte first, the 4 in byte 31 stands for 4·256^31 = 2^(2 + 248). With its
    // 32 bytes the record needs the length byte 0x20 in front.
    const std::string tooBig = std::string(31, '\0') + "\x04";  // 2^250
    // The exit status tells the kinds of failure apart: 3 for a signal assigned twice, 2 for a
    // constraint that does not hold, 1 for an output that cannot be written.
    runFailureCases({
        failure("out after in", "in.json", "{\"in\": [1, 2], \"out\": [3, 4]}", "out.json", 3,
                exactly("Signal assigned twice: 3\n"), kLogs),
        failure("out before in in the file", "in.json", "{\"out\": [3, 4], \"in\": [1, 2]}",
                "out.bin", 3, exactly("Signal assigned twice: 3\n"), kLogs),
        failure("2^250 in binary", "in.bin", "\x20" + tooBig + std::string("\0", 1), "out.bin", 2,
                exactly(bitSum + "0 != " + kTwoTo250 + "\n"), ""),
        failure("2^250 second", "in.json", "{\"in\": [0, \"" + kTwoTo250 + "\"]}", "out.json", 2,
                exactly(bitSum + "0 != " + kTwoTo250 + "\n"), ""),
        // A negative input shows its magnitude on the left.
        failure("negative", "in.json", "{\"in\": [-5, 0]}", "out.json", 2,
                exactly(bitSum + "5 != -5\n"), ""),
        failure("minus one first", "in.json", "{\"in\": [-1, 7]}", "out.bin", 2,
                exactly(bitSum + "1 != -1\n"), ""),
        failure("minus one second", "in.json", "{\"in\": [7, \"-1\"]}", "out.json", 2,
                exactly(bitSum + "1 != -1\n"), ""),
        failure("2^250 first", "in.json", "{\"in\": [\"" + kTwoTo250 + "\", 0]}", "out.json", 2,
                exactly(bitSum + "0 != " + kTwoTo250 + "\n"), ""),
        // The prime is not reduced to 0: its low 250 bits stand on the left.
        failure("the prime first", "in.json", "{\"in\": [\"" + kPrime + "\", 0]}", "out.json", 2,
                exactly(bitSum + kPrimeLow250 + " != " + kPrime + "\n"), ""),
        failure("the prime second", "in.json", "{\"in\": [0, \"" + kPrime + "\"]}", "out.bin", 2,
                exactly(bitSum + kPrimeLow250 + " != " + kPrime + "\n"), ""),
        failure("bad output ending", "in.json", "{\"in\": [1, 2]}", "out.txt", 1,
                startsWith("Invalid output extension (.bin / .json): "), kLogs),
        failure("output in a missing folder", "in.bin", std::string("\0\0", 2), "missing/out.bin",
                1, exactly("fopen missing/out.bin: No such file or directory\n"), kLogs),
        failure("output in a missing folder, json", "in.json", "{\"in\": [1, 2]}",
                "missing/out.json", 1,
                exactly("fopen missing/out.json: No such file or directory\n"), kLogs),
    });
}

// An output file that refuses the witness: the failed step is reported, after
// the computation.
TEST(CliComputeTest, OutputFailures) {
    // On Linux every write to /dev/full fails with "No space left on device". Without the device
    // the symlink cases below would test something else, so the test stops here.
    ASSERT_TRUE(fs::is_character_file("/dev/full"));
    // The expected message doubles as the name of the case. The logs are still expected, because
    // the output is opened only after the computation.
    auto refused = [](const Made& output, const std::string& err) {
        return FailureCase{err,
                           {"in.json", output.path},
                           {{"in.json", "{\"in\": [1, 2]}"}, output},
                           1,
                           exactly(err),
                           exactly(kLogs)};
    };
    runFailureCases({
        refused({"out.bin", "", Made::directory}, "fopen out.bin: Is a directory\n"),
        refused({"out.json", "", Made::directory}, "fopen out.json: Is a directory\n"),
        // The witness is far larger than the stream's buffer, so a write fails before the close.
        refused({"out.bin", "/dev/full", Made::symlink},
                "fwrite out.bin: No space left on device\n"),
        refused({"out.json", "/dev/full", Made::symlink},
                "fwrite out.json: No space left on device\n"),
    });
}

}  // namespace
