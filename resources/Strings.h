#pragma once
// The product's fixed texts and the maker's contact details, one definition for every window.

inline constexpr const char* kProductName = "Veltaro TQ9.1 Radio in ZQT Indicator";
inline constexpr const char* kCompanyKey = "Quendrel Systems";
inline constexpr const char* kSettingsSection = "Settings";
inline constexpr const char* kComPortEntry = "ComPort";

// The program file's version record, which --version shows; the About box keeps its own text.
inline constexpr const char* kProgramVersion = "2.1.0.72";
inline constexpr const char* kAboutVersion = "2.1.0.73";
// The program file's own version, as its version record has it; the run record names this one.
inline constexpr const char* kFileVersion = "2.1.0.72";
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
