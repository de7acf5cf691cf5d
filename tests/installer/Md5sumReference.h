// The digest of a file as coreutils' md5sum reports it: the reference the file check's digests
// are held against.
#pragma once

#include <string>

namespace testsupport {

// 32 lower-case hexadecimal characters; empty when md5sum could not be run.
std::string Md5sumOf(const std::string& hostPath);

// Bytes that look random and are the same in every run (a fixed-seed generator).
std::string PseudoRandomBytes(size_t count, unsigned seed);

}  // namespace testsupport
