/*
 * Passes each prompt to the wrapped prompt, logging the caption and text before it is shown and
 * the answer after it.
 */
#include "engine/logging_prompt.h"

namespace {

const char* AnswerName(int answer) {
    switch (answer) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "キャンセル";
    case IDRETRY:
        return "再試行";
    case IDYES:
        return "はい";
    case IDNO:
        return "いいえ";
    default:
        return "?";
    }
}

}  // namespace

int LoggingPrompt::Ask(const char* text, const char* caption, unsigned buttons) {
    m_log.Line(FormatString("メッセージ [%s] %s", caption, text));
    const int answer = m_inner.Ask(text, caption, buttons);
    // A lone OK button offers no choice, so its answer is left out of the log.
    if (buttons != MB_OK) m_log.Line(FormatString("応答 %s", AnswerName(answer)));
    return answer;
}
