// The binary-tree match finder against a search of every earlier position: every match it
// reports is real and within the dictionary, lengths grow, and the longest is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lzh/core/byte_source.h"
#include "lzh/encoder/tree_match_finder.h"

namespace {

std::string Random(size_t size, unsigned alphabet, uint32_t seed) {
    std::string s(size, '\0');
    for (char& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>('a' + ((seed >> 16) & 0x7FFF) % alphabet);
    }
    return s;
}

std::string Periodic(const std::string& period, size_t size) {
    std::string s;
    while (s.size() < size) s += period;
    return s.substr(0, size);
}

// The longest match at pos within the dictionary, by trying every earlier position.
int LongestByBruteForce(const std::string& s, size_t pos, size_t dictionary) {
    const size_t limit = std::min<size_t>(lzh::TreeMatchFinder::kMaxMatch, s.size() - pos);
    size_t best = 0;
    for (size_t d = 1; d <= dictionary && d <= pos; ++d) {
        size_t len = 0;
        while (len < limit && s[pos - d + len] == s[pos + len]) ++len;
        best = std::max(best, len);
    }
    return best >= lzh::TreeMatchFinder::kMinMatch ? static_cast<int>(best) : 0;
}

TEST(TreeMatchFinder, ReportsRealMatchesAndTheLongestOne) {
    const int kBits = 10;  // a small dictionary keeps the brute force quick
    const size_t kDictionary = size_t{1} << kBits;
    const struct {
        const char* name;
        std::string data;
    } cases[] = {
        {"two letters", Random(6000, 2, 1)},
        {"four letters", Random(6000, 4, 2)},
        {"run", std::string(3000, 'z') + Random(50, 3, 3) + std::string(700, 'z')},
        {"period 3", Periodic("abc", 4000)},
        {"copy at the dictionary's size",
         [&] {
             std::string r = Random(kDictionary, 26, 4);
             return r + r + r.substr(0, 100);
         }()},
        // Past the first refill of the window (dictionary + 128 KiB ahead).
        {"long, the window slides", Random(140000, 3, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lzh::MemorySource source(c.data.data(), c.data.size());
        lzh::TreeMatchFinder finder(source, kBits, 1 << 20);
        std::vector<lzh::FoundMatch> found(lzh::TreeMatchFinder::kMaxMatch);
        size_t pos = 0;
        int wrong = 0;
        for (;; ++pos) {
            ASSERT_TRUE(finder.Fill());
            if (finder.AtEnd()) break;
            ASSERT_EQ(finder.Current(), static_cast<uint8_t>(c.data[pos]));
            int count = finder.FindAndAdvance(found.data());
            int previous = lzh::TreeMatchFinder::kMinMatch - 1;
            for (int k = 0; k < count; ++k) {
                const size_t distance = size_t{found[k].distanceMinus1} + 1;
                const size_t length = found[k].length;
                bool real = length > static_cast<size_t>(previous) && distance <= kDictionary &&
                            distance <= pos && pos + length <= c.data.size() &&
                            c.data.compare(pos - distance, length, c.data, pos, length) == 0;
                if (!real && ++wrong < 5) ADD_FAILURE() << "at " << pos << " match " << k;
                previous = static_cast<int>(length);
            }
            int longest = count ? found[count - 1].length : 0;
            // The brute force at every 7th position keeps the long case quick.
            if (pos % 7 == 0 || c.data.size() < 20000) {
                int expected = LongestByBruteForce(c.data, pos, kDictionary);
                if (longest != expected && ++wrong < 5)
                    ADD_FAILURE() << "at " << pos << ": " << longest << " instead of " << expected;
            }
        }
        EXPECT_EQ(pos, c.data.size());
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(finder.BytesRead(), c.data.size());
    }
}

}  // namespace
