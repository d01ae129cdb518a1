/*
 * Opens info.txt for sequential reading and passes it through a line reader into
 * ReadUpdateDescription, which fills the record.
 */
#include "update/load_update_record.h"

#include <windows.h>

#include "framework/text_file.h"
#include "update/update_description.h"

int LoadUpdateRecord(UpdateRecord& record, const char* path) {
    // The record is reset first, so a failed open leaves it empty.
    record = UpdateRecord();
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    TextLineReader reader(FileByteSource(file));
    ReadUpdateDescription(reader, record);
    CloseHandle(file);
    return 1;
}
