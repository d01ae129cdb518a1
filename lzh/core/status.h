#pragma once
// Outcome of reading an archive: one value per reason a user can be told about.
namespace lzh {

enum class Status {
    Ok,
    End,            // no more members (end-of-archive byte or end of input at a member boundary)
    ReadError,      // the input could not be read
    NotArchive,     // the input does not start with an LZH header
    BadHeader,      // a header fails its checksum or CRC, or its fields contradict each other
    Truncated,      // the input ends inside a header or a member's data
    UnknownMethod,  // a compression method this library does not decode
    CorruptData,    // compressed data that cannot be decoded
    CrcMismatch,    // the decoded data does not match the member's CRC
    WriteError,     // the output refused the data
};

}  // namespace lzh
