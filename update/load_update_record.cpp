#include "update/load_update_record.h"

#include "framework/text_file.h"
#include "update/update_description.h"

int LoadUpdateRecord(UpdateRecord& record, const char* path) {
    record = UpdateRecord();
    CStdioFile file;
    if (!file.OpenRead(path)) return 0;
    CString line;
    ParseUpdateDescription(
        [&](std::string& out) {
            if (!file.ReadString(line)) return false;
            out = line.str();
            return true;
        },
        record);
    return 1;
}
