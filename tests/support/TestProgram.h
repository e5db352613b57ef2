#pragma once
// The program that the tests' sessions run in, under the names that tests/support/TestMain.cpp
// gives the application object, so a session and the window read and write the same settings.
#include "platform/ProfileStore.h"
#include "resources/Strings.h"
#include "update/ProgramIdentity.h"

inline platform::ProfileStore TestSettings() { return platform::ProfileStore(kCompanyKey, kProgramName); }
inline ProgramIdentity TestIdentity() { return ProgramIdentity{kCompanyKey, kProgramName, kProgramVersion, kProgramName}; }
