#pragma once
// Helpers for the decoder tests: whole files as bytes, and every member of an archive decoded.
#include <string>
#include <vector>

#include "lzh/core/member_header.h"
#include "lzh/core/status.h"

namespace lzh_testing {

std::string ReadAll(const std::string& path, bool* ok);

struct DecodedMember {
    lzh::MemberHeader header;
    std::string data;
};
// End when every member decoded and checked, otherwise the first failure; members holds those
// decoded before it.
lzh::Status DecodeAll(const std::string& archive, std::vector<DecodedMember>& members);

}  // namespace lzh_testing
