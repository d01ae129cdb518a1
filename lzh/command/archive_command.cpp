#include "lzh/archive_command.h"

#include <string>

#include "lzh/command/messages.h"
#include "lzh/command/run_command.h"

int LzhSetBackgroundMode(int) { return 0; }
int LzhSetCursorMode(int) { return 0; }

int LzhCommand(void*, const char* commandLine, char* output, unsigned long outputSize) {
    std::string report;
    std::string message;
    bool ok = lzh_command::RunCommand(commandLine ? commandLine : "", report, message);
    lzh_command::CopyMessage(ok ? report : message, output, outputSize);
    return ok ? 0 : 1;
}
