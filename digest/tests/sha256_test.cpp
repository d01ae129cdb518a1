/*
 * Checks Sha256 against the standard vectors: the empty message, "abc", the two long letter
 * sequences and a million 'a's. Each is hashed whole and also fed in pieces, and every way of
 * feeding must give the same digest. A final test confirms that Final leaves the object spent.
 */
#include <gtest/gtest.h>

#include <string>

#include "digest/sha256.h"

namespace {

// The test vectors of FIPS 180-2 and NIST's examples.
struct Vector {
    std::string message;
    const char* digest;
};

const Vector kVectors[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(Sha256, StandardVectorsWhole) {
    for (const Vector& v : kVectors)
        EXPECT_EQ(Sha256Hex(v.message.data(), v.message.size()), v.digest) << v.message.size();
}

TEST(Sha256, SameDigestWhateverThePieces) {
    for (const Vector& v : kVectors) {
        // The sizes 63, 64 and 65 fall just around the 64-byte block, so input split across block
        // edges is exercised; 1 and 3 split it at almost every byte.
        for (std::size_t piece : {1u, 3u, 63u, 64u, 65u, 4096u}) {
            Sha256 hash;
            // min cuts the last piece short: 1,000,000 bytes in 4096-byte pieces end with a piece
            // of 576.
            for (std::size_t at = 0; at < v.message.size(); at += piece)
                hash.Update(v.message.data() + at, std::min(piece, v.message.size() - at));
            ASSERT_TRUE(hash.Ok());
            EXPECT_EQ(ToHex(hash.Final()), v.digest) << v.message.size() << " by " << piece;
        }
    }
}

TEST(Sha256, SpentAfterFinal) {
    Sha256 hash;
    hash.Update("abc", 3);
    hash.Final();
    EXPECT_FALSE(hash.Ok());
}

}  // namespace
