// The port buttons over a hand-written port map: which ports are listed, and which is checked.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/WinApp.h"
#include "resources/Resource.h"
#include "serial/RS232.h"
#include "tests/serial/FakePortMap.h"
#include "tests/support/FakeDialogHost.h"
#include "ui/PortTable.h"
#include "ui/ZELT_UpdateDlg.h"
#include "tests/support/TestProgram.h"

namespace {

// Runs the port list against a port map and device nodes in a test folder, with a fake host in
// place of the real window. A typical test writes the map, starts a window with a command-line and
// a stored port, refreshes, and reads the buttons back from the host as labels and a checked name.
// Host and session live through the whole test, while the window can be replaced in the middle of
// it. The stored port is kept in settings that SetUp points into the test folder, so SetUp must
// run before any window is made or setting written.
class PortList : public ::testing::Test {
protected:
    void SetUp() override {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        // The variable's value is copied because setenv below may invalidate the pointer. An unset
        // variable is put back as an empty one, which the XDG rules treat the same way.
        savedConfig = config != nullptr ? config : "";
        setenv("XDG_CONFIG_HOME", (map.Folder() / "settings").c_str(), 1);
        // The description names the version and the firmware file. Both files must be there before
        // Open() reads them, since Begin Update stays disabled without the firmware.
        map.Folder().WriteFile("Veltaro_TQ91_OBQ_ZQT.txt", "1.07\nTQ91_ZQT_v1.07.bin\n");
        map.Folder().WriteFile("TQ91_ZQT_v1.07.bin", "firmware");
        session.SetFolders(map.Folder().Path(), map.Folder().Path());
        // 255 stands for no port on the command line; the stored port then decides.
        Open(255);
    }
    void TearDown() override {
        dialog->AttachHost(nullptr);
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    }
    // A window started with the given command-line port, its firmware description read.
    void Open(int commandLinePort) {
        // The old window lets go of the host before emplace destroys it, because the same host
        // then serves the new one.
        if (dialog) dialog->AttachHost(nullptr);
        dialog.emplace(session, static_cast<std::uint8_t>(commandLinePort));
        dialog->AttachHost(&host);
        dialog->LoadFirmwareDescription();
    }

    // Each name mapped by hand to a device that is there.
    void RefreshWithTheMapReplaced(const std::function<void(const std::string&)>& replace, const std::string& reason);
    void MapPorts(const std::vector<std::string>& names) {
        std::string text;
        // Nodes are numbered by place in the list, not by port: {"COM10", "COM4"} maps COM10 to
        // node0 and COM4 to node1.
        for (std::size_t i = 0; i < names.size(); ++i)
            text += names[i] + "=" + map.AddNode("node" + std::to_string(i)) + "\n";
        map.WriteMap(text);
    }
    void Choose(int commandLinePort, int storedPort) {
        Open(commandLinePort);
        // Written after the window is made, so the tests also show that the stored port is read
        // later than construction.
        ASSERT_TRUE(platform::AfxGetApp()->WriteProfileInt("Settings", "ComPort", storedPort));
    }
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        // Counts on the ids of the 22 buttons being consecutive. Hidden buttons are skipped, so
        // the result holds the listed ports in slot order.
        for (int id = IDC_PORT_1; id <= IDC_PORT_22; ++id)
            if (host.Visible(id)) labels.push_back(host.Text(id));
        return labels;
    }
    std::string Checked() {
        const int id = host.GetCheckedRadioButton(IDC_PORT_1, IDC_PORT_22);
        return id == 0 ? "none" : host.Text(id);
    }

    FakePortMap map;
    std::string savedConfig;
    FakeDialogHost host;
    CUpdateSession session{TestSettings(), TestIdentity()};
    // Declared last and so destroyed first, before the session and the host it was given. It is
    // optional so that Open() can put a new window in its place.
    std::optional<CZELT_UpdateDlg> dialog;
};

// One map with the ports wished for and the buttons expected. A command-line port of 255 or a
// stored port of -1 means none, and "none" in `checked` means that no button is checked.
struct ListCase {
    const char* what;
    std::vector<std::string> mapped;
    int commandLinePort;
    int storedPort;
    std::vector<std::string> labels;
    std::string checked;
};

std::vector<std::string> Names(int from, int to) {
    std::vector<std::string> names;
    for (int port = from; port <= to; ++port) names.push_back("COM" + std::to_string(port));
    return names;
}

// Gives the map in falling order, so that a rising list can only come from sorting.
std::vector<std::string> Reversed(const std::vector<std::string>& names) { return {names.rbegin(), names.rend()}; }

TEST_F(PortList, ListsAndChecksAsTheRulesSay) {
    // The wanted port is the command-line one if given, else the stored one; if it has no slot,
    // the lowest port is checked. With 30 ports the slots end at COM22, so the stored 25 falls
    // back to COM1. With 5 on the command line and only COM1 and COM3 mapped, the stored 3 is not
    // tried, although it is listed, and COM1 is checked.
    const ListCase cases[] = {
        {"stored port listed", {"COM1", "COM3", "COM4", "COM10"}, 255, 10, {"COM1", "COM3", "COM4", "COM10"}, "COM10"},
        {"30 ports, the 22 lowest", Reversed(Names(1, 30)), 255, 25, Names(1, 22), "COM1"},
        {"lower case name", {"com7", "COM9"}, 255, 7, {"COM7", "COM9"}, "COM7"},
        {"odd names skipped", {"COM07", "COM 3", "COM150", "COM2", "COM0", "COM", "ttyUSB0"}, 255, -1,
         {"COM2"}, "COM2"},
        {"duplicates once", {"COM3", "COM3", "com3", "COM1"}, 255, 3, {"COM1", "COM3"}, "COM3"},
        {"command line absent: lowest, not stored", {"COM1", "COM3"}, 5, 3, {"COM1", "COM3"}, "COM1"},
        {"command line before stored", {"COM1", "COM3", "COM5"}, 5, 3, {"COM1", "COM3", "COM5"}, "COM5"},
        {"stored port out of range", {"COM4", "COM100"}, 255, 1000, {"COM4", "COM100"}, "COM4"},
        {"nothing listed", {}, 255, 2, {}, "none"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        MapPorts(c.mapped);
        // A new window, map and stored port for each case, so nothing chosen in one carries over
        // to the next.
        Choose(c.commandLinePort, c.storedPort);
        dialog->OnRefreshSerialPorts();
        EXPECT_EQ(Labels(), c.labels);
        EXPECT_EQ(Checked(), c.checked);
        EXPECT_EQ(host.Enabled(IDC_BEGIN_UPDATE), !c.labels.empty());
        // Holds for the empty map too: a map that can be read but lists nothing brings up no
        // message.
        EXPECT_TRUE(host.messageBoxes.empty());
    }
}

TEST_F(PortList, EmptySlotsAreHiddenAndDisabledFilledOnesShownWithTheirDevice) {
    MapPorts({"COM10", "COM4", "COM1", "COM3"});
    Choose(255, -1);
    dialog->OnRefreshSerialPorts();
    // Ports by slot, in rising order whatever the order in the map; -1 marks an empty slot.
    const int expected[22] = {1, 3, 4, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int slot = 0; slot < 22; ++slot) {
        const int id = IDC_PORT_1 + slot;
        if (expected[slot] != -1) {
            EXPECT_EQ(host.Text(id), "COM" + std::to_string(expected[slot])) << id;
        }
        EXPECT_EQ(host.Visible(id), expected[slot] != -1) << id;
        EXPECT_EQ(host.Enabled(id), expected[slot] != -1) << id;
    }
    // Each device moves with its port when the list is sorted: COM10 was mapped first, to node0,
    // and lands in slot 3, while COM1 was mapped third, to node2, and lands in slot 0.
    EXPECT_EQ(host.Control(IDC_PORT_1 + 3).toolTip, map.Places().devFolder + "node0");
    EXPECT_EQ(host.Control(IDC_PORT_1).toolTip, map.Places().devFolder + "node2");
    EXPECT_TRUE(dialog->IsPortListed(10));
    EXPECT_FALSE(dialog->IsPortListed(2));
}

TEST_F(PortList, RefreshRewritesTheStatusLinesUnderTheWaitCursor) {
    MapPorts({"COM2"});
    Choose(255, 2);
    // Old text is planted so that an empty line afterwards proves the refresh cleared it.
    host.SetDlgItemText(IDC_BOOT_LOADER_LINE, "old");
    host.SetDlgItemText(IDC_PROGRESS_LINE, "old");
    host.SetDlgItemText(IDC_RESULT_LINE, "old");
    dialog->OnRefreshSerialPorts();
    EXPECT_EQ(host.Text(IDC_FIRMWARE_VERSION_LINE), "Firmware version  =  1.07");
    EXPECT_EQ(host.Text(IDC_BOOT_LOADER_LINE), "");
    EXPECT_EQ(host.Text(IDC_PROGRESS_LINE), "");
    EXPECT_EQ(host.Text(IDC_RESULT_LINE), "");
    // Shown once, and a depth of zero says it was also taken down again.
    EXPECT_EQ(host.waitCursorShown, 1);
    EXPECT_EQ(host.waitCursorDepth, 0);
}

TEST_F(PortList, WithoutAFirmwareFileBeginUpdateStaysDisabled) {
    MapPorts({"COM1", "COM2"});
    Choose(255, 2);
    std::filesystem::remove(map.Folder() / "TQ91_ZQT_v1.07.bin");
    // The window read the description while the file was still there, so it has to be read again
    // after the removal. Only Begin Update suffers; the ports are still listed and checked.
    dialog->LoadFirmwareDescription();
    dialog->OnRefreshSerialPorts();
    EXPECT_EQ(Checked(), "COM2");
    EXPECT_FALSE(host.Enabled(IDC_BEGIN_UPDATE));
}

TEST_F(PortList, RefreshForgetsTheUsersClickAndChecksTheWantedPortAgain) {
    MapPorts({"COM1", "COM3", "COM4"});
    Choose(255, 3);
    dialog->OnRefreshSerialPorts();
    // The third slot, COM4, checked on the host as a user's click would leave it.
    host.CheckRadioButton(IDC_PORT_1, IDC_PORT_22, IDC_PORT_1 + 2);
    EXPECT_EQ(Checked(), "COM4");
    dialog->OnRefreshSerialPorts();
    EXPECT_EQ(Checked(), "COM3");
    // The stored port is still 3: neither the click nor the refresh wrote over it.
    EXPECT_EQ(platform::AfxGetApp()->GetProfileInt("Settings", "ComPort", -1), 3);

    // A port plugged in since is listed after the refresh; one pulled out is gone.
    MapPorts({"COM1", "COM2", "COM4"});
    dialog->OnRefreshSerialPorts();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"COM1", "COM2", "COM4"}));
    // The stored COM3 is no longer listed, so the lowest port takes the check.
    EXPECT_EQ(Checked(), "COM1");
}

TEST_F(PortList, EnablePortButtonsWakesOnlyFilledSlots) {
    MapPorts({"COM1", "COM3"});
    Choose(255, -1);
    dialog->OnRefreshSerialPorts();
    // Even the filled slots are put to sleep, so that whatever is enabled below was woken by
    // EnablePortButtons.
    for (int id = IDC_PORT_1; id <= IDC_PORT_22; ++id) host.EnableDlgItem(id, false);
    dialog->EnablePortButtons();
    EXPECT_TRUE(host.Enabled(IDC_PORT_1));
    EXPECT_TRUE(host.Enabled(IDC_PORT_1 + 1));
    EXPECT_FALSE(host.Enabled(IDC_PORT_1 + 2));
    EXPECT_FALSE(host.Enabled(IDC_PORT_22));
}

// Port COM1 listed and checked, then the map replaced by what `replace` makes in its place.
void PortList::RefreshWithTheMapReplaced(const std::function<void(const std::string&)>& replace,
                                         const std::string& reason) {
    // A refresh that works comes first, so the empty list at the end shows that the old ports were
    // taken away.
    MapPorts({"COM1"});
    Choose(255, 1);
    dialog->OnRefreshSerialPorts();
    ASSERT_EQ(Checked(), "COM1");
    // The path must be free: neither a folder nor a FIFO can be created where the map file still
    // stands.
    std::filesystem::remove(map.Places().mapFile);
    replace(map.Places().mapFile);
    dialog->OnRefreshSerialPorts();
    // Exactly one, which also says that the first refresh brought up none.
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    // The documents' text, then which file could not be read and why.
    EXPECT_EQ(host.messageBoxes[0].text, "There are no serial ports installed on this computer.     \n\n"
                                         "The port map cannot be read:\n" + map.Places().mapFile + "\n" + reason + ".");
    EXPECT_EQ(host.messageBoxes[0].caption, "ZELT_Update");
    EXPECT_EQ(host.messageBoxes[0].icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(Labels().empty());
    EXPECT_EQ(Checked(), "none");
    EXPECT_FALSE(host.Enabled(IDC_BEGIN_UPDATE));
    EXPECT_FALSE(host.Enabled(IDC_PORT_1));
}

TEST_F(PortList, AMapThatCannotBeReadGivesTheMessageAndNoPorts) {
    RefreshWithTheMapReplaced([](const std::string& path) { std::filesystem::create_directory(path); },
                              "it is a folder");
}

// Not even opened: a FIFO would hang the start until someone wrote to it.
TEST_F(PortList, AMapThatIsAFifoIsTakenForOneThatCannotBeRead) {
    RefreshWithTheMapReplaced([](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
                              "it is not a regular file");
}

TEST_F(PortList, APseudoTerminalMappedByHandIsListedAndPreselected) {
    // The master side must stay open as long as the test needs the terminal's node. O_NOCTTY keeps
    // it from becoming the test's controlling terminal.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    // Copied into a string, because ptsname may overwrite its buffer at the next call.
    const std::string pty = ptsname(master);
    map.WriteMap("COM2=" + map.AddNode("other") + "\nCOM9=" + pty + "\n");
    Choose(9, -1);
    dialog->OnRefreshSerialPorts();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"COM2", "COM9"}));
    EXPECT_EQ(Checked(), "COM9");
    EXPECT_EQ(host.Control(IDC_PORT_1 + 1).toolTip, pty);
    // The same port again, now wanted through the stored setting and not the command line.
    Choose(255, 9);
    dialog->OnRefreshSerialPorts();
    EXPECT_EQ(Checked(), "COM9");
    close(master);
    // Another program on this machine may take the freed number at once; a pseudo-terminal
    // that is really gone must no longer be listed.
    const bool goneBefore = !std::filesystem::exists(pty);
    dialog->OnRefreshSerialPorts();
    // The name is looked for both before and after the refresh. If it was there either time, the
    // refresh may rightly have listed it, and nothing is checked.
    if (goneBefore && !std::filesystem::exists(pty)) {
        EXPECT_EQ(Labels(), (std::vector<std::string>{"COM2"}));
    }
}

// An adapter pulled out and plugged in again, the kernel naming it anew: after Refresh Serial
// Ports it is back under its number and opens at once, without restarting the program.
TEST_F(PortList, ARepluggedAdapterIsListedUnderItsNumberAndOpensAtOnce) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string id = "usb-FTDI_FT232R_A1B2-if00-port0";
    const std::map<std::string, std::string> adapter = {{"idVendor", "0403"}, {"idProduct", "6001"}, {"serial", "A1B2"}};
    // No map is written in this test; the numbers come from the devices found, ttyACM0 as COM1 and
    // the adapter as COM2.
    map.AddTty("ttyACM0");
    map.AddUsbTty("ttyUSB0", adapter);
    const std::string byId = map.AddByIdLink(id, "ttyUSB0");
    dialog->OnRefreshSerialPorts();
    ASSERT_EQ(Labels(), (std::vector<std::string>{"COM1", "COM2"}));
    EXPECT_EQ(host.Control(IDC_PORT_1 + 1).toolTip, byId + " (serial A1B2, 0403:6001)");

    map.RemoveTty("ttyUSB0");
    std::filesystem::remove(byId);
    dialog->OnRefreshSerialPorts();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"COM1"}));

    // Plugged in again as ttyUSB1; its node is a real terminal here, so that it can be opened.
    map.AddUsbTty("ttyUSB1", adapter);
    std::filesystem::remove(map.Places().devFolder + "ttyUSB1");
    std::filesystem::create_symlink(ptsname(master), map.Places().devFolder + "ttyUSB1");
    map.AddByIdLink(id, "ttyUSB1");
    dialog->OnRefreshSerialPorts();
    // The kernel's name went from ttyUSB0 to ttyUSB1 while the by-id name stayed the same, and the
    // adapter is COM2 as before.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"COM1", "COM2"}));
    // Its node leads to the pseudo-terminal, of which sysfs says nothing.
    EXPECT_EQ(host.Control(IDC_PORT_1 + 1).toolTip, byId);
    EXPECT_TRUE(host.Enabled(IDC_PORT_1 + 1));
    CRS232 port;
    // Opened by number and not by path, so COM2 must already lead to the new node.
    EXPECT_TRUE(port.Open(2, 38400, 'N', 8, 1));
    port.Close();
    // Closed only now, since the terminal cannot be opened once its master is gone.
    close(master);
}

// Each port's tooltip: its device, then what sysfs says of it, where it says anything.
TEST_F(PortList, EachPortsTooltipSaysWhatStandsBehindIt) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> usb;  // the USB device's attributes
        // What follows the device in the tooltip. Line ends and outer blanks are trimmed and the
        // escape character is dropped, so "  Prolific \x1b[2J\n" becomes "Prolific [2J". The ids
        // appear only as a proper pair: "67b" has three digits, so 2303 is left out with it. If
        // nothing usable remains, the brackets go too.
        const char* description;
    } const cases[] = {
        {"everything known",
         {{"idVendor", "0403\n"}, {"idProduct", "6001\n"}, {"manufacturer", "FTDI\n"}, {"product", "FT232R USB UART\n"},
          {"serial", "A1B2C3D4\n"}},
         " (FT232R USB UART by FTDI, serial A1B2C3D4, 0403:6001)"},
        {"ids only", {{"idVendor", "2341\n"}, {"idProduct", "0043\n"}}, " (2341:0043)"},
        {"maker and odd ids", {{"manufacturer", "  Prolific \x1b[2J\n"}, {"idVendor", "67b\n"}, {"idProduct", "2303"}},
         " (Prolific [2J)"},
        {"a USB device that says nothing of use", {{"idVendor", "zz\n"}, {"product", " \n"}}, ""},
    };
    for (const char* tty : {"ttyUSB0", "ttyACM0"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(tty) + ": " + c.what);
            // The devices of the case before are cleared away, so that none of their attributes
            // can turn up in this one; the class folder is then put back empty.
            std::filesystem::remove_all(map.Places().ttyClass);
            std::filesystem::remove_all(map.Folder() / "sys/devices");
            std::filesystem::create_directories(map.Places().ttyClass);
            const std::string node = map.AddUsbTty(tty, c.usb);
            map.WriteMap("COM4=" + node + "\n");
            dialog->OnRefreshSerialPorts();
            ASSERT_EQ(Labels(), std::vector<std::string>{"COM4"});
            EXPECT_EQ(host.Control(IDC_PORT_1).toolTip, node + c.description);
        }
    }
}

TEST_F(PortList, ABuiltInPortSaysSoAndAByIdLinkLeadsToTheSameWords) {
    map.AddTty("ttyS0", true, "4");
    map.AddUsbTty("ttyUSB3", {{"idVendor", "10c4"}, {"idProduct", "ea60"}, {"product", "CP2102"}});
    // The second port is reached through this link, yet its words must be those of ttyUSB3 behind
    // it. With no maker or serial given, just the product and the ids remain.
    const std::string byId = map.AddByIdLink("usb-Silicon_CP2102_0001-if00-port0", "ttyUSB3");
    dialog->OnRefreshSerialPorts();
    ASSERT_EQ(Labels(), (std::vector<std::string>{"COM1", "COM2"}));
    EXPECT_EQ(host.Control(IDC_PORT_1).toolTip, map.Places().devFolder + "ttyS0 (built-in serial port)");
    EXPECT_EQ(host.Control(IDC_PORT_1 + 1).toolTip, byId + " (CP2102, 10c4:ea60)");
}

}  // namespace
