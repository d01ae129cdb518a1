/*
 * Tests the two helpers behind a new manifest: NewSetId must give 32 hexadecimal digits that
 * differ on every call, and DigestFile must give a file's size and SHA-256 and report a failed
 * read once the file is gone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "manifest/file_digest.h"
#include "manifest/set_id.h"
#include "manifest/set_manifest.h"

namespace {

TEST(SetId, HexDigitsNewForEveryCall) {
    std::set<std::string> ids;
    for (int i = 0; i < 50; ++i) {
        std::string id;
        ASSERT_TRUE(manifest::NewSetId(id));
        EXPECT_TRUE(manifest::IsHexDigits(id, 32)) << id;
        ids.insert(id);
    }
    // Fifty inserts leave fifty entries only if no id repeated.
    EXPECT_EQ(ids.size(), 50u);
}

TEST(FileDigest, SizeAndHashOfAFileReadInManyPieces) {
    const std::string path = testing::TempDir() + "manifest_digest.bin";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // One million 'a': the standard vector, and more than one read's worth.
    const std::string block(1000, 'a');
    for (int i = 0; i < 1000; ++i) std::fwrite(block.data(), 1, block.size(), file);
    std::fclose(file);
    const manifest::FileDigest digest = manifest::DigestFile(path);
    EXPECT_TRUE(digest.read);
    EXPECT_EQ(digest.size, 1000000u);
    EXPECT_EQ(digest.sha256, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    std::remove(path.c_str());
    // The path was just removed, so DigestFile must now report the read as failed.
    EXPECT_FALSE(manifest::DigestFile(path).read);
}

}  // namespace
