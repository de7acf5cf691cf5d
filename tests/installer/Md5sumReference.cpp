#include "tests/installer/Md5sumReference.h"

#include <cstdio>
#include <random>

namespace testsupport {

std::string Md5sumOf(const std::string& hostPath)
{
    // The path goes to the shell quoted; test folders hold no single quotes.
    const std::string command = "md5sum -b '" + hostPath + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return std::string();
    char line[64] = {};
    const size_t got = std::fread(line, 1, 32, pipe);
    pclose(pipe);
    return got == 32 ? std::string(line, 32) : std::string();
}

std::string PseudoRandomBytes(size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

}  // namespace testsupport
