#include "lzh/archive_command.h"

#include <cstring>

int LzhSetBackgroundMode(int) { return 0; }
int LzhSetCursorMode(int) { return 0; }

int LzhCommand(void*, const char*, char* output, unsigned long outputSize) {
    static const char kMessage[] = "LZH ライブラリは準備中です。";
    if (output && outputSize > 0) {
        unsigned long n = sizeof kMessage - 1 < outputSize - 1 ? sizeof kMessage - 1 : outputSize - 1;
        std::memcpy(output, kMessage, n);
        output[n] = '\0';
    }
    return 1;
}
