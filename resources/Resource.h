/*
 * These numbers tie the layout tables to the code that addresses their controls, timers and
 * messages. Control ids need to differ only within one dialog, while the port buttons take a whole
 * run of consecutive ids.
 */
#pragma once
// Ids of resources, controls, commands and window messages, defined once for every backend.
#include "platform/Dialog.h"

// Dialog layouts.
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_ZELT_UPDATE_DIALOG = 102;
// Pictures.
constexpr int IDR_MAINFRAME = 128;  // application icon, 32 x 32 and 16 x 16
constexpr int IDB_LOGO = 139;       // the radio module's logo, 50 x 50

// Update window.
constexpr int IDC_DONE = platform::kIdCancel;
constexpr int IDC_BEGIN_UPDATE = 1006;
constexpr int IDC_BOOT_LOADER_LINE = 1007;
constexpr int IDC_FIRMWARE_FILE_LINE = 1008;
constexpr int IDC_FIRMWARE_VERSION_LINE = 1009;
constexpr int IDC_PROGRESS_LINE = 1010;
constexpr int IDC_RESULT_LINE = 1011;
constexpr int IDC_REFRESH_PORTS = 1012;
constexpr int IDC_STEP_LINE = 1014;
constexpr int IDC_CONTACT_INFO = 1016;
constexpr int IDC_USE_WITH_LINE = 1017;
constexpr int IDC_LOGO_NOTE = 1032;
constexpr int IDC_LOGO_FRAME = 1046;
constexpr int IDC_INSTRUCTIONS = 1100;
// PortButton in resources/Layouts.cpp derives its row length and label array from this count, so
// its tables must change along with it.
constexpr int kPortButtonCount = 22;
constexpr int IDC_PORT_1 = 2001;
// 2001 + 22 - 1 = 2022. Button ids are computed as IDC_PORT_1 + index, so nothing else in the
// update window may use 2001 to 2022.
constexpr int IDC_PORT_22 = IDC_PORT_1 + kPortButtonCount - 1;

// About box.
constexpr int IDC_ABOUT_OK = platform::kIdOk;
constexpr int IDC_ABOUT_LEGAL_1 = 1013;
// Shares 1014 with IDC_STEP_LINE; the two sit in different dialogs and so do not clash.
constexpr int IDC_ABOUT_RELEASE = 1014;
constexpr int IDC_ABOUT_VERSION = 1015;
constexpr int IDC_ABOUT_DESCRIPTION = 1018;
constexpr int IDC_ABOUT_TITLE = 1019;
constexpr int IDC_ABOUT_CONTACT_GROUP = 1035;
constexpr int IDC_ABOUT_PHONE_LABEL = 1036;
constexpr int IDC_ABOUT_FAX_LABEL = 1037;
constexpr int IDC_ABOUT_WEB_LABEL = 1038;
constexpr int IDC_ABOUT_EMAIL_LABEL = 1039;
constexpr int IDC_ABOUT_HOURS_LABEL = 1040;
constexpr int IDC_ABOUT_ADDRESS_LABEL = 1041;
constexpr int IDC_ABOUT_HOURS = 1042;
constexpr int IDC_ABOUT_ADDRESS = 1043;
constexpr int IDC_ABOUT_FAX = 1044;
constexpr int IDC_ABOUT_PHONE = 1045;
constexpr int IDC_WEB_LINK = 1081;
constexpr int IDC_SALES_EMAIL_LINK = 1082;
constexpr int IDC_SUPPORT_EMAIL_LINK = 1083;

// Commands, timer and private messages.
constexpr unsigned ID_SYSMENU_ABOUT = 0x10;
constexpr unsigned IDT_POLL = 10;
// Two polls a second.
constexpr unsigned kPollPeriodMs = 500;
constexpr unsigned WM_DEVICE_READY = platform::kFirstUserMessage + 101;   // 1125
constexpr unsigned WM_TOGGLE_UPDATE = platform::kFirstUserMessage + 102;  // 1126
// Posted to the windows of another program, which must know the same number: changing it here
// alone would cut the companion off.
constexpr unsigned WM_COMPANION_PORT = platform::kFirstAppMessage + 101;  // 32869
