#pragma once
// Other LZH tools that extract our archives in the round-trip tests: bsdtar (libarchive),
// lhasa and jlha, run natively when installed. The Windows build has none.
#include <map>
#include <string>
#include <vector>

namespace lzh_testing {

struct PeerTool {
    std::string name;
    bool installed;
};
std::vector<PeerTool> PeerTools();

// Extracts the archive into a fresh folder with the tool and returns every file under it by
// its path ('/' separated); false when the tool failed.
bool ExtractWithPeer(const std::string& tool, const std::string& archiveBytes,
                     std::map<std::string, std::string>& files, std::string& log);

}  // namespace lzh_testing
