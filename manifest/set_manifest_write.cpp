#include "manifest/set_manifest.h"

// Apart from the reader, so that a program that only reads manifests does not carry it.
namespace manifest {

std::string WriteManifest(const SetManifest& manifest) {
    std::string text;
    text += "MENDOR-SET " + std::to_string(kVersion) + "\r\n";
    text += "set " + manifest.setId + "\r\n";
    text += "title " + manifest.title + "\r\n";
    text += "disks " + std::to_string(manifest.diskCount) + "\r\n";
    if (manifest.hasSequence) text += "sequence " + std::to_string(manifest.sequence) + "\r\n";
    for (const FileRecord& file : manifest.files) {
        text += "file " + std::to_string(file.disk) + " " + std::to_string(file.size) + " " +
                file.sha256 + " " + file.name + "\r\n";
    }
    text += "end\r\n";
    return text;
}

}  // namespace manifest
