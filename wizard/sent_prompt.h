#pragma once
// Questions of an update run on its own thread, shown by the interface thread: each one is sent
// to the view, whose thread shows the message box modal to the view and returns the answer.
#include <windows.h>

#include "engine/user_prompt.h"

// The view's messages from the run's thread.
constexpr UINT WM_RUN_ASK = WM_APP + 1;   // lParam: const PromptRequest*; returns the answer
constexpr UINT WM_RUN_DONE = WM_APP + 2;  // wParam: the run's result

struct PromptRequest {
    const char* text;
    const char* caption;
    unsigned buttons;
};

class SentPrompt : public UserPrompt {
  public:
    explicit SentPrompt(HWND view) : m_view(view) {}
    int Ask(const char* text, const char* caption, unsigned buttons) override {
        const PromptRequest request = {text, caption, buttons};
        return static_cast<int>(
            ::SendMessageA(m_view, WM_RUN_ASK, 0, reinterpret_cast<LPARAM>(&request)));
    }

  private:
    HWND m_view;
};
