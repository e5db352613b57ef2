#pragma once
#include <string>

// Texts that the update window sets at initialisation.
std::string UpdateWindowTitle();
std::string SystemMenuAboutText();
std::string UsageLineText();
std::string LogoNoteText();
std::string InstructionText();
