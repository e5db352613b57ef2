#pragma once
// Runs a dialog modally in real Qt windows (offscreen in tests) while a test script drives it
// from a thread of its own, as a user would: the script may wait, read the controls, press
// buttons and keys and answer message boxes while the dialog's handlers run.
//
//   int result = QtDialogDriver::Run(dialog, [&](QtDialogProbe& probe) {
//       EXPECT_EQ(probe.Title(), "...");
//       probe.PressEscape();
//       ASSERT_TRUE(probe.WaitUntil([&] { return QtDialogProbe::TopWindow() == nullptr; }));
//   });
//
// The script starts once the window shows or a message box opens during its initialisation.
// Windows and message boxes that the script leaves open are ended when it returns.
#include <functional>

#include "platform/Dialog.h"
#include "tests/support/qt/QtDialogProbe.h"

class QtDialogDriver {
public:
    using Script = std::function<void(QtDialogProbe& probe)>;

    // Returns what DoModal returned.
    static int Run(platform::CDialog& dialog, Script script);
};
