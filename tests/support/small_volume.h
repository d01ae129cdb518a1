#pragma once
// A real small volume for tests of full disks: a tmpfs of fixed size mounted on a folder (which
// needs root), and a file that fills a volume up to a given free space.
#include <windows.h>

#include <string>

namespace testing_support {

// Runs a Unix shell command from the Windows side and waits for it; true when it exits with 0.
bool RunUnixCommand(const std::string& command, const std::string& scratchFolder);

// A tmpfs of `kilobytes` mounted on parent + name for the object's lifetime.
class SmallVolume {
  public:
    SmallVolume(const std::string& parent, const std::string& name, int kilobytes);
    ~SmallVolume();
    bool ok() const { return m_ok; }

  private:
    std::string m_parent;
    std::string m_unixFolder;
    bool m_ok = false;
};

// Fills the volume with one file, then gives back `freeBytes` of it.
bool FillLeaving(const std::string& path, LONG freeBytes);

}  // namespace testing_support
