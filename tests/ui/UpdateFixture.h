#pragma once
// A window with a fake port, a fake clock and a scripted boot loader, for whole update runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/WinApp.h"
#include "resources/Resource.h"
#include "tests/support/FakeBootLoader.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDialogHost.h"
#include "tests/support/FakeSerialDevice.h"
#include "tests/support/ScopedPortMap.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WrittenTexts.h"
#include "ui/ZELT_UpdateDlg.h"
#include "tests/support/TestProgram.h"

using Bytes = std::vector<std::uint8_t>;

inline Bytes Pattern(std::size_t length) {
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

inline Bytes Concat(const Bytes& a, const Bytes& b) {
    Bytes all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

inline Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

class UpdateFixture : public ::testing::Test, protected ScriptedDevice {
protected:
    UpdateFixture() : dialog(session, 7) {}

    void SetUp() override {
        setenv("XDG_CONFIG_HOME", (folder.Path() + "config").c_str(), 1);
        // Run records go to the test's folder, never to the user's.
        setenv("XDG_STATE_HOME", (folder.Path() + "state").c_str(), 1);
        folder.WriteFile("Veltaro_TQ91_OBQ_ZQT.txt", "1.07\nfw.bin\n");
        SetFirmware(Pattern(600));
    }

    void SetFirmware(const Bytes& bytes) {
        firmware = bytes;
        folder.WriteFile("fw.bin", std::string(bytes.begin(), bytes.end()));
    }

    // Opens the window with ports 7 and 9 listed and 7 checked.
    void Open() {
        portMap = std::make_unique<ScopedPortMap>(folder.Path(), "COM7=/dev/null\nCOM9=/dev/null\n");
        session.SetFolders(folder.Path(), folder.Path());
        host.Create(dialog);
        host.messageBoxes.clear();
    }

    void PressBegin() {
        host.Click(IDC_BEGIN_UPDATE);
        host.RunPostedMessages();
    }

    // Ticks until the ready byte is seen, then lets the posted message run the transfer.
    void TickUntilReady(int maxTicks = 10) {
        for (int i = 0; i < maxTicks && !session.IsReadySeen() && session.IsArmed(); ++i) {
            clock.Advance(500);
            host.Tick();
        }
        host.RunPostedMessages();
    }

    void RunUpdate() {
        Open();
        PressBegin();
        TickUntilReady();
    }

    Bytes Padded(const Bytes& bytes) const {
        Bytes padded = bytes;
        padded.resize((bytes.size() + 255) / 256 * 256, 0xFF);
        return padded;
    }

    std::string StateFolder() const { return folder.Path() + "state/Quendrel Systems/ZELT_Update/"; }
    // The last paragraph of a failed run's box: the one trace that the test's run left.
    std::string TraceParagraph() const {
        std::vector<std::string> traces;
        if (std::filesystem::is_directory(StateFolder() + "traces"))
            for (const auto& entry : std::filesystem::directory_iterator(StateFolder() + "traces"))
                traces.push_back(entry.path().string());
        EXPECT_EQ(traces.size(), 1u);
        return traces.size() == 1 ? WrittenTraceParagraph(traces[0]) : "(no single trace)";
    }
    std::string ImagePath() const { return session.PageImagePath(); }
    int StoredPort() const { return platform::AfxGetApp()->GetProfileInt("Settings", "ComPort", -1); }
    Bytes LastWrite() const { return line.Writes().empty() ? Bytes() : line.Writes().back(); }

    TestFolder folder;
    std::unique_ptr<ScopedPortMap> portMap;
    CUpdateSession session{TestSettings(), TestIdentity()};
    CZELT_UpdateDlg dialog;
    FakeDialogHost host;
    Bytes firmware;
};
