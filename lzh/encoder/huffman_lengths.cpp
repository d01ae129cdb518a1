#include "lzh/encoder/huffman_lengths.h"

#include <algorithm>
#include <cstring>

namespace lzh {
namespace {

// Depth of every leaf of a Huffman tree over the symbols, sorted by ascending frequency. Nodes
// are merged with two queues (leaves, then inner nodes in the order they are made).
void TreeDepths(const uint32_t* frequencies, const int* sorted, int n, int* depth) {
    uint64_t weight[2 * kMaxCodeSymbols];
    int parent[2 * kMaxCodeSymbols];
    for (int i = 0; i < n; ++i) weight[i] = frequencies[sorted[i]];
    int leaf = 0, inner = n, made = n;
    auto takeSmallest = [&]() {
        if (leaf < n && (inner == made || weight[leaf] <= weight[inner])) return leaf++;
        return inner++;
    };
    while (made < 2 * n - 1) {
        int a = takeSmallest();
        int b = takeSmallest();
        weight[made] = weight[a] + weight[b];
        parent[a] = parent[b] = made;
        ++made;
    }
    int root = made - 1;
    int nodeDepth[2 * kMaxCodeSymbols];
    nodeDepth[root] = 0;
    for (int i = root - 1; i >= 0; --i) nodeDepth[i] = nodeDepth[parent[i]] + 1;
    for (int i = 0; i < n; ++i) depth[i] = nodeDepth[i];
}

}  // namespace

int MakeCodeLengths(const uint32_t* frequencies, int count, uint8_t* lengths) {
    std::memset(lengths, 0, static_cast<size_t>(count));
    // Used symbols by ascending frequency, equal ones in symbol order: sorted as one key each.
    uint64_t keys[kMaxCodeSymbols];
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (frequencies[i] != 0) keys[n++] = (uint64_t{frequencies[i]} << 32) | uint32_t(i);
    if (n < 2) return n;
    std::sort(keys, keys + n);
    int sorted[kMaxCodeSymbols];
    for (int i = 0; i < n; ++i) sorted[i] = static_cast<int>(keys[i] & 0xFFFFFFFFu);
    int depth[kMaxCodeSymbols];
    TreeDepths(frequencies, sorted, n, depth);

    // Leaves per length, the deepest ones brought up to the limit; then, while the code is
    // over-full, one leaf of the longest length goes and a shorter leaf is split in two.
    unsigned perLength[kMaxCodeLength + 1] = {};
    for (int i = 0; i < n; ++i) ++perLength[std::min(depth[i], kMaxCodeLength)];
    uint32_t kraft = 0;
    for (int len = 1; len <= kMaxCodeLength; ++len)
        kraft += perLength[len] << (kMaxCodeLength - len);
    while (kraft != (1u << kMaxCodeLength)) {
        --perLength[kMaxCodeLength];
        for (int len = kMaxCodeLength - 1; len > 0; --len) {
            if (perLength[len] != 0) {
                --perLength[len];
                perLength[len + 1] += 2;
                break;
            }
        }
        --kraft;
    }
    // The most frequent symbols get the shortest codes.
    int next = n - 1;
    for (int len = 1; len <= kMaxCodeLength; ++len)
        for (unsigned k = 0; k < perLength[len]; ++k)
            lengths[sorted[next--]] = static_cast<uint8_t>(len);
    return n;
}

// Each used symbol takes the length that minimises frequency × length + its price + lambda ×
// 2^-length, with lambda (the price of code space) the least that keeps the code within
// Kraft's bound; then the code is made complete by shortening its deepest codes, the most
// frequent first.
void MakePricedCodeLengths(const uint32_t* frequencies, int count,
                           const double (&lengthPrices)[kMaxCodeLength + 1], uint8_t* lengths) {
    constexpr uint64_t kWhole = uint64_t{1} << kMaxCodeLength;  // Kraft's sum of a complete code
    auto choose = [&](double lambda, uint8_t* out) {
        uint64_t kraft = 0;
        for (int s = 0; s < count; ++s) {
            out[s] = 0;
            if (frequencies[s] == 0) continue;
            double best = 0;
            for (int len = 1; len <= kMaxCodeLength; ++len) {
                double cost = double(frequencies[s]) * len + lengthPrices[len] +
                              lambda / double(uint32_t{1} << len);
                if (len == 1 || cost < best) {
                    best = cost;
                    out[s] = static_cast<uint8_t>(len);
                }
            }
            kraft += kWhole >> out[s];
        }
        return kraft;
    };
    uint8_t trial[kMaxCodeSymbols];
    double low = 0, high = 1;
    while (choose(high, trial) > kWhole) high *= 2;
    for (int i = 0; i < 40; ++i) {
        double middle = (low + high) / 2;
        (choose(middle, trial) > kWhole ? low : high) = middle;
    }
    uint64_t kraft = choose(high, lengths);
    while (kraft < kWhole) {
        int deepest = -1;
        for (int s = 0; s < count; ++s)
            if (lengths[s] != 0 &&
                (deepest < 0 || lengths[s] > lengths[deepest] ||
                 (lengths[s] == lengths[deepest] && frequencies[s] > frequencies[deepest])))
                deepest = s;
        kraft += kWhole >> lengths[deepest];
        --lengths[deepest];
    }
}

void MakeCodes(const uint8_t* lengths, int count, uint16_t* codes) {
    unsigned perLength[kMaxCodeLength + 1] = {};
    for (int i = 0; i < count; ++i) ++perLength[lengths[i]];
    perLength[0] = 0;
    uint32_t nextCode[kMaxCodeLength + 1] = {};
    uint32_t code = 0;
    for (int len = 1; len <= kMaxCodeLength; ++len) {
        code = (code + perLength[len - 1]) << 1;
        nextCode[len] = code;
    }
    for (int i = 0; i < count; ++i)
        codes[i] = lengths[i] ? static_cast<uint16_t>(nextCode[lengths[i]]++) : 0;
}

}  // namespace lzh
