// The native build: POSIX files, names converted to UTF-8.
#include <errno.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "lzh/command/file_ops.h"
#include "lzh/core/names.h"

namespace lzh_command {
namespace {

// Owns the descriptor it is given and closes it when destroyed.
class PosixInputFile : public InputFile {
  public:
    explicit PosixInputFile(int fd) : m_fd(fd) {}
    ~PosixInputFile() override { close(m_fd); }
    // Loops until size bytes arrive, retrying reads interrupted by a signal; a short count means
    // end of file. Any read error returns -1, even after earlier bytes were read.
    long Read(uint8_t* buffer, size_t size) override {
        size_t done = 0;
        while (done < size) {
            ssize_t n = read(m_fd, buffer + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return -1;
            if (n == 0) break;
            done += static_cast<size_t>(n);
        }
        return static_cast<long>(done);
    }
    // A failed fstat gives 0.
    uint64_t Size() override {
        struct stat st;
        return fstat(m_fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    }

  private:
    int m_fd;
};

class PosixOutputFile : public OutputFile {
  public:
    explicit PosixOutputFile(int fd) : m_fd(fd) {}
    ~PosixOutputFile() override {
        if (m_fd >= 0) close(m_fd);
    }
    // The first failure is kept: once m_error is set, later calls write nothing and return false.
    // ENOSPC becomes DiskFull; any other error or a write of zero bytes becomes Other.
    bool Write(const uint8_t* data, size_t size) override {
        while (size > 0 && m_error == FileError::None) {
            ssize_t n = write(m_fd, data, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                m_error = n < 0 && errno == ENOSPC ? FileError::DiskFull : FileError::Other;
                break;
            }
            data += n;
            size -= static_cast<size_t>(n);
        }
        return m_error == FileError::None;
    }
    // The DOS date is in the high word and the time in the low word, with seconds stored halved. A
    // time word of 0x6C2F gives 13 hours (0x6C2F >> 11), 33 minutes and 15 * 2 = 30 seconds.
    // tm_year counts from 1900, hence 80 plus the year field; tm_mon counts from 0.
    void SetTime(const lzh::MemberHeader& h) override {
        time_t t;
        if (h.hasUnixTime) {
            t = static_cast<time_t>(h.unixTime);
        } else {
            struct tm local = {};
            unsigned date = h.dosTime >> 16, time = h.dosTime & 0xFFFF;
            local.tm_year = 80 + static_cast<int>(date >> 9);
            local.tm_mon = static_cast<int>((date >> 5) & 15) - 1;
            local.tm_mday = static_cast<int>(date & 31);
            local.tm_hour = static_cast<int>(time >> 11);
            local.tm_min = static_cast<int>((time >> 5) & 63);
            local.tm_sec = static_cast<int>((time & 31) * 2);
            // -1 lets mktime decide whether daylight saving applies to that local time.
            local.tm_isdst = -1;
            t = mktime(&local);
            // When mktime cannot represent the time, the file keeps the time it has.
            if (t == static_cast<time_t>(-1)) return;
        }
        // Access and modification times are set to the same value.
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = t;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        futimens(m_fd, times);
    }
    // m_fd is cleared before closing so the destructor does not close it again. A close failure is
    // recorded only when no write failed before it, so the first error is the one reported.
    bool Close() override {
        int fd = m_fd;
        m_fd = -1;
        if (close(fd) != 0 && m_error == FileError::None)
            m_error = errno == ENOSPC ? FileError::DiskFull : FileError::Other;
        return m_error == FileError::None;
    }
    FileError Error() const override { return m_error; }

  private:
    int m_fd;
    FileError m_error = FileError::None;
};

// One iconv call into a buffer of four bytes per input byte plus four. Failing to open the
// conversion, invalid or incomplete input, or unconverted input left over gives false; on success
// out is trimmed to the bytes written.
bool Convert(const char* to, const char* from, const std::string& in, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.assign(in.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = &out[0];
    size_t dstLeft = out.size();
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1) || srcLeft != 0) return false;
    out.resize(out.size() - dstLeft);
    return true;
}

// Serializes each UTF-16 unit low byte first to match the "UTF-16LE" given to iconv: U+3042
// becomes 0x42 0x30.
std::string Utf16Bytes(const std::u16string& s) {
    std::string bytes;
    for (char16_t c : s) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

}  // namespace

// The ".LZH" spelling is tried only when the ".lzh" name does not exist; the error then reported
// comes from that second attempt.
std::unique_ptr<InputFile> InputFile::Open(const std::string& path, FileError& error) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0 && errno == ENOENT && path.size() > 4 &&
        path.compare(path.size() - 4, 4, ".lzh") == 0) {
        // Disks made on DOS carry upper-case names.
        fd = open((path.substr(0, path.size() - 4) + ".LZH").c_str(), O_RDONLY);
    }
    if (fd < 0) {
        error = errno == ENOENT || errno == ENOTDIR ? FileError::NotFound : FileError::Other;
        return nullptr;
    }
    struct stat st;
    // A folder opens with O_RDONLY, so it is rejected here as Other.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        error = FileError::Other;
        return nullptr;
    }
    error = FileError::None;
    return std::unique_ptr<InputFile>(new PosixInputFile(fd));
}

std::unique_ptr<OutputFile> OutputFile::CreateNew(const std::string& path, FileError& error) {
    // O_EXCL makes creation fail when anything already has the name, so an existing file is never
    // written over; the 0644 mode is further reduced by the umask.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
        error = errno == ENOSPC ? FileError::DiskFull : FileError::Other;
        return nullptr;
    }
    error = FileError::None;
    return std::unique_ptr<OutputFile>(new PosixOutputFile(fd));
}

bool FolderExists(const std::string& path) { return IsFolder(path); }
bool PathExists(const std::string& path) {
    struct stat st;
    // lstat counts a symbolic link as present even when its target is gone.
    return lstat(path.c_str(), &st) == 0;
}
bool IsFolder(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a folder is a folder.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }
bool RenameFile(const std::string& from, const std::string& to) {
    // rename() would replace an existing target, so its presence is checked first.
    return !PathExists(to) && rename(from.c_str(), to.c_str()) == 0;
}

bool LocalFileName(const lzh::MemberHeader& header, std::string& name) {
    // The Unicode path wins over the CP932 one; only the last path component becomes the local
    // name.
    if (!header.unicodePath.empty())
        return Convert("UTF-8", "UTF-16LE", Utf16Bytes(lzh::LastComponent(header.unicodePath)),
                       name);
    return Convert("UTF-8", "CP932", lzh::LastComponent(header.path), name);
}

std::string DisplayPath(const lzh::MemberHeader& header) {
    std::string name;
    // The Unicode path is converted only when there is no CP932 path; if that conversion fails the
    // empty CP932 path is returned.
    if (header.path.empty() && Convert("CP932", "UTF-16LE", Utf16Bytes(header.unicodePath), name))
        return name;
    return header.path;
}

// Names are compared exactly, so case matters.
std::string FileNameKey(const std::string& name) { return name; }

std::string FolderPrefix(const std::string& folder) {
    if (!folder.empty() && folder.back() == '/') return folder;
    return folder + "/";
}

std::string ForConsole(const std::string& text) {
    std::string utf8;
    // Text that does not convert from CP932 is shown as its original bytes.
    return Convert("UTF-8", "CP932", text, utf8) ? utf8 : text;
}

}  // namespace lzh_command
