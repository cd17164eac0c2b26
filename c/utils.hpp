// Name keys and their text form.
#pragma once

#include <cstdint>
#include <string>

// 64-bit FNV-1a of a name, each byte sign-extended before it is mixed in.
uint64_t fnv1a(std::string name);

// "0x" and exactly 16 lowercase hexadecimal digits.
std::string int_to_hex(uint64_t value);
