#pragma once
// Floppy images through Debian's mtools (mformat, mcopy), run as commands. Messages are code
// page 932.
#include <string>

namespace pack {

bool MtoolsInstalled();
// Copies every file of the image into a new temporary folder (the caller removes it).
bool CopyOutOfImage(const std::string& image, std::string& folder, std::string& error);
// A new 1.44 MB FAT12 image holding the files and folders of the folder.
bool MakeImage(const std::string& folder, const std::string& image, std::string& error);

}  // namespace pack
