#pragma once
#include "update/update_record.h"

// Loads the update record from info.txt at the path. 1 when the file was opened, 0 when it did
// not open (the record then stays empty and the wizard starts all the same). A read error part
// way through marks the record as unreadable, so that the update refuses it.
int LoadUpdateRecord(UpdateRecord& record, const char* path);
