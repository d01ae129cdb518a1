#pragma once
// The sample product of samples/ as the end-to-end tests install it, and what it holds before
// and after the sample update. The test target defines MENDOR_SAMPLES (the samples folder).
#include <string>

namespace sample_product {

std::string WindowsPath(std::string path);
// The samples folder, as a Windows path with a trailing backslash.
const std::string& Samples();
// A file of the samples folder, by its relative path.
std::string SampleFile(const std::string& name);
std::string IniValue(const std::string& file, const char* section, const char* key);
bool ReadOnly(const std::string& path);

// The sample product copied into the folder (with a trailing backslash), its settings pointing
// at its own master and voice folders.
bool Install(const std::string& product);

// The product's uninstall entry, which the folder step and an unattended run propose from.
extern const char kUninstallKey[];
bool RegisterUninstall(const std::string& command);
void RemoveUninstall();

// gtest expectations on the whole product.
void ExpectUnchanged(const std::string& product);
void ExpectUpdated(const std::string& product);

}  // namespace sample_product
