#pragma once
// How the engine asks the user something: a modal message with a caption and buttons. The view
// answers with a message box it owns; tests answer from a script.
#include <windows.h>

class UserPrompt {
  public:
    virtual ~UserPrompt() = default;
    // buttons: MB_OK, MB_OKCANCEL, MB_RETRYCANCEL or MB_YESNO. Returns the button chosen (IDOK,
    // IDCANCEL, IDRETRY, IDYES, IDNO). An answerer that is no person answers anything but IDYES
    // to a yes-or-no question, so that its default is the choice that changes nothing.
    virtual int Ask(const char* text, const char* caption, unsigned buttons) = 0;
};

// A message with only an OK button; the answer carries no choice.
inline void Tell(UserPrompt& prompt, const char* text, const char* caption) {
    prompt.Ask(text, caption, MB_OK);
}
