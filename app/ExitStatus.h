#pragma once
// The process's exit status, from the outcome of the last run.
#include "update/RunOutcome.h"

constexpr int kExitSuccess = 0;
constexpr int kExitFailed = 1;       // a failure, or cancelled by the user
constexpr int kExitNothingToDo = 2;  // no run could start
constexpr int kExitInterrupted = 130;

int ExitStatusOf(const RunOutcome& outcome);
