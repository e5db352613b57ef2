#pragma once
// The product's fixed texts and the maker's contact details, one definition for every window.
// Where each layer's user texts live: the product's and the maker's here; the windows' in
// ui/WindowTexts.cpp; the transfer's and the session's in update/TransferTexts.cpp; the firmware
// checks' in firmware/FirmwareTexts.cpp.

#include "resources/Version.h"

inline constexpr const char* kProductName = "Veltaro TQ9.1 Radio in ZQT Indicator";
inline constexpr const char* kCompanyKey = "Quendrel Systems";
inline constexpr const char* kSettingsSection = "Settings";
inline constexpr const char* kComPortEntry = "ComPort";

// The About box shows a fixed version text of its own, with its release date. It does not follow
// the program file's version (project(VERSION)): the two differ on purpose.
inline constexpr const char* kAboutVersion = "2.1.0.73";
inline constexpr const char* kProgramName = "ZELT_Update";
inline constexpr const char* kAboutReleaseDate = "November 5, 2020";
inline constexpr const char* kLegalNoticeLine1 = "Copyright (C) 2014-2020 Quendrel Systems";
inline constexpr const char* kLegalNoticeLine2 = "All rights reserved.";

// The maker's contact details, shown in the About box and after every failed transfer.
inline constexpr const char* kContactOfficeHours = "8:00 AM - 5:00 PM CT, Mon - Fri";
inline constexpr const char* kContactPhone = "262-555-0143";
inline constexpr const char* kContactFax = "262-555-0144";
inline constexpr const char* kContactWeb = "www.quendrel.com";
inline constexpr const char* kContactSalesEmail = "sales@quendrel.com";
inline constexpr const char* kContactSupportEmail = "support@quendrel.com";
inline constexpr const char* kContactAddress = "Quendrel Systems\n1450 Ashgrove Road\nBrookfield, WI 53045";
