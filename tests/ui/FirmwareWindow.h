#pragma once
// An update window in memory whose program and temporary folders are test folders of their own.
// The operations of the firmware package are called directly, without the rest of start-up.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/FakeDialogHost.h"
#include "tests/support/TestFolder.h"
#include "ui/ZELT_UpdateDlg.h"
#include "tests/support/TestProgram.h"

class FirmwareWindow : public ::testing::Test {
protected:
    FirmwareWindow() : dialog(session) {
        session.SetFolders(program.Path(), temp.Path());
        for (const platform::ControlTemplate& control : dialog.Layout().controls)
            if (control.id != -1) host.Control(control.id).text = std::string(control.text);
        dialog.AttachHost(&host);
    }
    ~FirmwareWindow() override { dialog.AttachHost(nullptr); }

    // The image of the last build, in its run's folder.
    std::string ImagePath() const { return session.PageImagePath(); }

    // Start-up's folders: the program's, or another one for a test of its own.
    void UseProgramFolder(const std::string& folder) { session.SetFolders(folder, temp.Path()); }

    TestFolder program;
    TestFolder temp;
    CUpdateSession session{TestSettings(), TestIdentity()};
    CZELT_UpdateDlg dialog;
    FakeDialogHost host;
};

inline const std::string kWarningCaption = "Veltaro TQ9.1 Radio in ZQT Indicator Update";
inline const std::string kErrorCaption = "Firmware Update Error";
