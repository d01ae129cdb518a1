/*
 * Implements the library's C interface over lzh_command::RunCommand: the mode setters do nothing,
 * and LzhCommand is LzhCommandWithProgress without a callback.
 */
#include "lzh/archive_command.h"

#include <string>

#include "lzh/command/messages.h"
#include "lzh/command/run_command.h"

int LzhSetBackgroundMode(int) { return 0; }
int LzhSetCursorMode(int) { return 0; }

namespace {

// Hands the extraction's reports to the caller's callback.
class CallbackProgress : public lzh_command::ExtractProgress {
  public:
    CallbackProgress(LzhProgressCallback callback, void* context)
        : m_callback(callback), m_context(context) {}
    void Report(const lzh_command::ExtractPosition& p) override {
        // The member pointer points into the reported position's string, which later reports
        // overwrite.
        const LzhProgress progress = {p.member.c_str(), p.memberDone, p.memberSize, p.archiveDone,
                                      p.archiveSize, p.placed, p.placeTotal};
        m_callback(m_context, &progress);
    }

  private:
    LzhProgressCallback m_callback;
    void* m_context;
};

}  // namespace

int LzhCommand(void* ownerWindow, const char* commandLine, char* output, unsigned long outputSize) {
    return LzhCommandWithProgress(ownerWindow, commandLine, output, outputSize, nullptr, nullptr);
}

int LzhCommandWithProgress(void*, const char* commandLine, char* output, unsigned long outputSize,
                           LzhProgressCallback callback, void* context) {
    std::string report;
    std::string message;
    CallbackProgress progress(callback, context);
    // A null command text is parsed as empty text, and the adapter is passed only when there is a
    // callback to call.
    bool ok = lzh_command::RunCommand(commandLine ? commandLine : "", report, message,
                                      callback ? &progress : nullptr);
    // On success output gets the report, on failure the message; the return value is then 0 or 1.
    lzh_command::CopyMessage(ok ? report : message, output, outputSize);
    return ok ? 0 : 1;
}
