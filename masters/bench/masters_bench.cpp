// Benchmark of the material size conversion against CopyFileA of the same files (the floor:
// one read and one write of every byte), with the process's peak memory.
//   masters_bench generate FOLDER MEGABYTES   a product folder with a master set of that size
//                                             (0: one master file of 1 KB)
//   masters_bench measure FOLDER              copy and convert by turns, print the figures
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "masters/material_conversions.h"

namespace {

// Records of the kinds the rules select and others, with both line ends and a few long ones.
std::string RecordBlock(unsigned& seed) {
    std::string block;
    for (int i = 0; i < 1000; ++i) {
        seed = seed * 1103515245u + 12345u;
        unsigned kind = (seed >> 16) % 10;
        std::string record;
        if (kind < 4) {
            record = "400400000107" + std::string(174, 'a' + kind);  // 186: loses a byte
        } else if (kind < 5) {
            record = "400400000111" + std::string(173, 'k');  // 185: stays
        } else if (kind < 7) {
            record = "1234567890abcA" + std::string(106, 't');  // type letter A
        } else {
            record = "500100000107" + std::string(138, 'o');  // other kind
        }
        block += record + ((seed >> 8) % 2 ? "\r\n" : "\n");
    }
    block += "400400000111" + std::string(100000, 'L') + "\r\n";
    return block;
}

bool WriteWhole(const std::string& path, const std::string& bytes, size_t repeat) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    for (size_t i = 0; i < repeat && ok; ++i) {
        DWORD wrote = 0;
        ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
             wrote == bytes.size();
    }
    return CloseHandle(h) && ok;
}

std::vector<std::string> MasterFiles(const std::string& folder) {
    std::vector<std::string> paths;
    for (const char* set : {"master\\1\\", "master\\21\\"}) {
        std::vector<CString> names;
        ListFiles(names, (folder + set + "zai*-3.mst").c_str());
        for (const CString& name : names) paths.push_back(folder + set + name.c_str());
    }
    return paths;
}

int Generate(const std::string& folder, int megabytes) {
    for (const char* sub : {"", "master\\", "master\\1\\", "master\\21\\", "copy\\"}) {
        CreateDirectoryA((folder + sub).c_str(), nullptr);
    }
    std::string settings = "[DIR]\r\nMASTER=" + folder + "master\\\r\n";
    if (!WriteWhole(folder + "vemora1.ini", settings, 1)) return 1;
    if (megabytes == 0) {
        unsigned seed = 1;
        return WriteWhole(folder + "master\\1\\zai001-3.mst", RecordBlock(seed).substr(0, 1024), 1)
                   ? 0
                   : 1;
    }
    const int files = 20;
    unsigned seed = 7;
    const std::string block = RecordBlock(seed);
    size_t repeat = static_cast<size_t>(megabytes) * 1024 * 1024 / files / block.size() + 1;
    for (int i = 0; i < files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "master\\%s\\zai%03d-3.mst", i < 16 ? "1" : "21", i);
        if (!WriteWhole(folder + name, block, repeat)) return 1;
    }
    return 0;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / frequency.QuadPart;
}

double CopyAll(const std::vector<std::string>& paths, const std::string& folder) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    int i = 0;
    for (const std::string& path : paths) {
        if (!CopyFileA(path.c_str(), (folder + "copy\\" + std::to_string(i++)).c_str(), FALSE)) {
            std::printf("CopyFileA failed for %s\n", path.c_str());
        }
    }
    QueryPerformanceCounter(&end);
    return Seconds(start, end);
}

int Measure(const std::string& folder) {
    std::vector<std::string> paths = MasterFiles(folder);
    unsigned long long bytes = 0;
    for (const std::string& path : paths) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
            bytes += (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        }
    }
    // Copy and conversion take turns, three times each, and the medians are compared, so
    // that a busy moment of a shared machine does not decide the figure.
    CopyAll(paths, folder);  // warms the cache for both sides
    const int runs = 3;
    double copies[runs], converts[runs];
    int result = 1;
    for (int run = 0; run < runs; ++run) {
        copies[run] = CopyAll(paths, folder);
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        if (!ConvertMaterialSize((folder + "vemora1.ini").c_str())) result = 0;
        QueryPerformanceCounter(&end);
        converts[run] = Seconds(start, end);
    }
    std::sort(copies, copies + runs);
    std::sort(converts, converts + runs);
    double copy = copies[runs / 2], convert = converts[runs / 2];

    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    std::printf("%u files, %.1f MB: CopyFileA %.3f s, conversion %.3f s (medians of %d, "
                "result %d), ratio %.2f; peak working set %.1f MB, peak pagefile %.1f MB\n",
                static_cast<unsigned>(paths.size()), bytes / 1048576.0, copy, convert, runs, result,
                copy > 0 ? convert / copy : 0.0, memory.PeakWorkingSetSize / 1048576.0,
                memory.PeakPagefileUsage / 1048576.0);
    return result == 1 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "generate") {
        return Generate(std::string(argv[2]) + "\\", std::atoi(argv[3]));
    }
    if (argc >= 3 && std::string(argv[1]) == "measure") return Measure(std::string(argv[2]) + "\\");
    std::printf("usage: masters_bench generate FOLDER MEGABYTES | measure FOLDER\n");
    return 2;
}
