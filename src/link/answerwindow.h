#pragma once
// How long the link waits for a robot that has no answer of its own to give (after RUN and
// STOP) and for the boot loader's answers. The tests widen these windows through the
// environment, so that a busy machine, which keeps a simulated robot waiting, cannot fail them.

namespace tovik {

inline constexpr const char* kAnswerWindowVariable = "TOVIK_ANSWER_WINDOW_MS";

// `ms`, or the wider window asked for through kAnswerWindowVariable.
int AnswerWindow(int ms);

} // namespace tovik
