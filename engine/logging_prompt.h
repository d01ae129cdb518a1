#pragma once
// A UserPrompt that writes every message shown, and the answer given, to the update's log.
#include "engine/update_log.h"
#include "engine/user_prompt.h"

class LoggingPrompt : public UserPrompt {
  public:
    LoggingPrompt(UserPrompt& inner, UpdateLog& log) : m_inner(inner), m_log(log) {}
    int Ask(const char* text, const char* caption, unsigned buttons) override;

  private:
    UserPrompt& m_inner;
    UpdateLog& m_log;
};
