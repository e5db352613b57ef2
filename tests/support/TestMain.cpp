// Every test program keeps its settings, port map and temporary files in a folder of its own,
// so tests never touch a user's real configuration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Dialog.h"
#include "platform/SerialPorts.h"
#include "platform/WinApp.h"
#include "resources/Strings.h"
#include "tests/support/FakeDialogHost.h"

int main(int argc, char** argv) {
    std::string home = (std::filesystem::temp_directory_path() / "zelt-home-XXXXXX").string();
    if (mkdtemp(home.data()) == nullptr) return 2;
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    // Update histories and traces of every test stay out of the user's state folder.
    setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", "", 1);
    setenv("TMPDIR", home.c_str(), 1);
    // The program's own application object where a test links it, else one of the framework's:
    // settings are read and written under the same names either way.
    static std::unique_ptr<platform::CWinApp> standIn;
    if (platform::AfxGetApp() == nullptr) standIn = std::make_unique<platform::CWinApp>();
    platform::AfxGetApp()->SetAppName(kProgramName);
    platform::AfxGetApp()->SetRegistryKey(kCompanyKey);
    platform::PlaceSerialPortList(kCompanyKey);
    static FakeDialogBackend backend;
    platform::SetDialogBackend(&backend);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
