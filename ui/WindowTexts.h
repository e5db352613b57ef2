#pragma once
#include <string>

// The windows' texts: the update window's and the About box's.
// The update window's title, which the About box shows as its heading too.
std::string UpdateWindowTitle();
std::string SystemMenuAboutText();
std::string UsageLineText();
std::string LogoNoteText();
std::string InstructionText();
// The part of the instructions that puts the indicator into its update mode, one step a line.
std::string IndicatorProcedureText();
std::string RunButtonLabel(bool armed);
std::string NoPortsMessage(const std::string& mapFile, const std::string& readProblem);

std::string AboutCaption();
std::string AboutVersionText();
std::string AboutReleaseText();
std::string AboutDescriptionText();
// Appended to the mail links as it stands, its blanks not encoded.
inline constexpr const char* kMailSubjectQuery = "?Subject=Firmware Update Program";
