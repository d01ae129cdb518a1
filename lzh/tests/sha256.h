#pragma once
// SHA-256 of test outputs, to compare with the expected hashes of the fixtures.
#include <string>

namespace lzh_testing {

std::string Sha256Hex(const std::string& data);

}  // namespace lzh_testing
