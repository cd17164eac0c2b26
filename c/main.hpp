// The program's outside: the command line, the binary and JSON input loaders and the two witness
// writers.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "c/calcwit.hpp"

// A bad command line, input file, input value or output file. Its message is the exact text to
// print on standard error; the run ends with status 1.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Byte-for-byte, case-sensitive; a string equal to the ending counts.
bool hasEnding(const std::string& fullString, const std::string& ending);

// The program name of the usage line: argument zero after its last slash or backslash.
std::string invocationName(const char* argv0);

// Records of a length byte and that many value bytes, least significant first.
void loadBin(Tarvex_CalcWit* ctx, std::string filename);
void writeOutBin(Tarvex_CalcWit* ctx, std::string filename);

// The element operation of iterateArr: stores one scalar at a signal index.
typedef void (*Tarvex_ElementFunc)(Tarvex_CalcWit* ctx, int32_t signal,
                                   const nlohmann::json& value);

void loadJson(Tarvex_CalcWit* ctx, std::string filename);
// Values go by reference: a copy recurses as deep as the value is nested.
void iterateArr(Tarvex_CalcWit* ctx, int32_t signal, const int32_t* sizes,
                const nlohmann::json& value, Tarvex_ElementFunc f);
void itFunc(Tarvex_CalcWit* ctx, int32_t signal, const nlohmann::json& value);
void writeOutJson(Tarvex_CalcWit* ctx, std::string filename);

// Throws InputError naming the main component's input signals that no loader stored.
void checkInputsComplete(Tarvex_CalcWit* ctx);

// One run on the built-in circuit: returns the exit status, or throws (see c/witness.cpp).
int witnessMain(int argc, char* argv[]);
