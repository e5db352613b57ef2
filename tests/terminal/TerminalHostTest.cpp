// The update window in a terminal: what it prints and the exit status it ends with.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "app/TerminalUpdateRun.h"
#include "platform/posix/PortMap.h"
#include "platform/terminal/TerminalHost.h"
#include "tests/support/FakeBootLoader.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSerialDevice.h"
#include "tests/support/TestFolder.h"
#include "ui/ZELT_UpdateDlg.h"
#include "tests/support/TestProgram.h"

namespace {

const std::string kProduct = "Veltaro TQ9.1 Radio in ZQT Indicator";

class TerminalHost : public ::testing::Test, protected ScriptedDevice {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", (folder.Path() + "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (folder.Path() + "state").c_str(), 1);
        std::filesystem::create_directories(folder.Path() + "config/Quendrel Systems");
        folder.WriteFile("config/Quendrel Systems/serial-ports.conf", "COM7=/dev/null\n");
        // Only the hand-written entry: no devices of this machine.
        places = {folder.Path() + "config/Quendrel Systems/serial-ports.conf", folder.Path() + "no-sys/",
                  "/dev/", folder.Path() + "no-by-id/"};
        platform::SetPortMapPlaces(&places);
        folder.WriteFile("Veltaro_TQ91_OBQ_ZQT.txt", "1.07\nfw.bin\n");
        folder.WriteFile("fw.bin", std::string(600, 'x'));
        ASSERT_EQ(pipe(interrupt), 0);
        fcntl(interrupt[0], F_SETFL, O_NONBLOCK);
    }

    void TearDown() override {
        close(interrupt[0]);
        close(interrupt[1]);
        platform::SetDialogBackend(previous);
        platform::SetPortMapPlaces(nullptr);
    }

    // Runs the window in the terminal host with standard input not a terminal, the command line
    // read as the program reads it.
    int Run(const std::vector<std::string>& arguments) {
        std::uint8_t port = kNoCommandLinePort;
        std::string unusedTrace;
        CCommandLine commandLine(port, unusedTrace);
        platform::ParseArguments(arguments, commandLine);
        return Run(port, arguments);
    }

    // keys: where the user's keys come from as from a terminal; -1 for no keyboard.
    int Run(std::uint8_t commandLinePort = 7, const std::vector<std::string>& arguments = {}, int keys = -1) {
        std::FILE* out = std::tmpfile();
        platform::TerminalOptions options;
        options.input = keys;
        options.inputIsTerminal = keys >= 0;
        options.output = out;
        options.interruptFd = interrupt[0];
        platform::TerminalDialogBackend backend(options);
        previous = &platform::CurrentDialogBackend();
        platform::SetDialogBackend(&backend);
        CUpdateSession session{TestSettings(), TestIdentity()};
        session.SetFolders(folder.Path(), folder.Path());
        session.SetTracePath(tracePath);
        CZELT_UpdateDlg dialog(session, commandLinePort);
        TerminalUpdateRun run(dialog, session, commandLinePort, arguments);
        platform::SetTerminalRun(&run);
        dialog.DoModal();
        platform::SetTerminalRun(nullptr);
        imagePath = session.PageImagePath();
        std::rewind(out);
        output.clear();
        for (int c; (c = std::fgetc(out)) != EOF;) output += static_cast<char>(c);
        std::fclose(out);
        return ExitStatusOf(run.Outcome());
    }

    // The traces that the runs left, by their paths.
    std::vector<std::string> Traces() const {
        std::vector<std::string> paths;
        const std::string traces = folder.Path() + "state/Quendrel Systems/ZELT_Update/traces";
        if (std::filesystem::is_directory(traces))
            for (const auto& entry : std::filesystem::directory_iterator(traces)) paths.push_back(entry.path().string());
        return paths;
    }
    int TraceNamings() const {
        int count = 0;
        for (std::size_t at = output.find("Trace of this run: "); at != std::string::npos;
             at = output.find("Trace of this run: ", at + 1))
            ++count;
        return count;
    }

    TestFolder folder;
    std::string imagePath;  // the last run's page image
    int interrupt[2] = {-1, -1};
    platform::PortMapPlaces places;
    platform::DialogBackend* previous = nullptr;
    std::string output;
    std::string tracePath;
};

TEST_F(TerminalHost, PrintsTheRunAndEndsWithStatusZeroAfterSuccess) {
    EXPECT_EQ(Run(), kExitSuccess);
    EXPECT_EQ(output.find(kProduct + " Firmware Update\n"), 0u);
    EXPECT_NE(output.find("Firmware version  =  1.07\n"), std::string::npos);
    EXPECT_NE(output.find("  (*) COM7  /dev/null\n"), std::string::npos);
    EXPECT_NE(output.find("Boot loader version  =  KX-ZQT-1.05\n"), std::string::npos);
    // What the run is doing while the window would show its instructions.
    const std::size_t said = output.find(
        "Preparing the Base on COM7...\n"
        "Waiting for the indicator to start its update:\n"
        "  - Enter the Radio Menu on the ZQT Indicator.\n"
        "      -- Press and hold the \"IN mm\" button until uPd appears on the ZQT display (approx 4 seconds).\n"
        "      -- Release the \"IN mm\" button.\n");
    EXPECT_LT(said, output.find("Boot loader version")) << output;
    // Not a terminal: one line per change of the progress line.
    EXPECT_NE(output.find("Sending firmware page    1  of    3.   Number of firmware pages that had to be resent =  0\n"
                          "Sending firmware page    2  of    3."),
              std::string::npos);
    EXPECT_NE(output.find("\nFirmware Update Complete\nThe " + kProduct +
                          " firmware has been successfully updated.     \n\n"),
              std::string::npos);
    EXPECT_NE(output.find("\n3 pages in "), std::string::npos) << output;
    EXPECT_NE(output.find(" ms a page (least 80 ms, the pauses alone: this line has no speed)\n"), std::string::npos)
        << output;
    EXPECT_EQ(output.find('\r'), std::string::npos);
}

// The port list says what stands behind each port, as sysfs tells it: here a USB adapter whose
// tty's device is its interface, the USB device above it.
TEST_F(TerminalHost, PrintsWhatStandsBehindEachPortAfterItsDevice) {
    const std::string usb = "sys/devices/usb1/1-2/";
    std::filesystem::create_directories(folder.Path() + usb + "1-2:1.0");
    std::filesystem::create_directories(folder.Path() + "sys/class/tty/ttyACM0");
    std::filesystem::create_directory_symlink(folder.Path() + usb + "1-2:1.0", folder.Path() + "sys/class/tty/ttyACM0/device");
    for (const auto& [name, value] : {std::pair{"idVendor", "10c4\n"}, {"idProduct", "EA60\n"},
                                      {"manufacturer", "Silicon Labs\n"}, {"product", "CP2102\n"}})
        folder.WriteFile(usb + name, value);
    std::filesystem::create_directories(folder.Path() + "dev");
    folder.WriteFile("dev/ttyACM0", "");
    folder.WriteFile("config/Quendrel Systems/serial-ports.conf", "COM7=" + folder.Path() + "dev/ttyACM0\n");
    places.ttyClass = folder.Path() + "sys/class/tty/";
    places.devFolder = folder.Path() + "dev/";
    platform::SetPortMapPlaces(&places);
    EXPECT_EQ(Run(), kExitSuccess);
    EXPECT_NE(output.find("  (*) COM7  " + folder.Path() + "dev/ttyACM0 (CP2102 by Silicon Labs, 10c4:ea60)\n"),
              std::string::npos)
        << output;
}

TEST_F(TerminalHost, PrintsAFailureBoxWordForWordAndEndsNonZero) {
    bootLoader.answerVersion = false;
    EXPECT_EQ(Run(), kExitFailed);
    EXPECT_NE(output.find("\nFirmware Update Error\nNo response from the " + kProduct +
                          ".\n\nThis procedure is trying to update a ZQT Indicator that contains a TQ9.1 Radio "
                          "Module.\n\nFirmware update terminated.\n"),
              std::string::npos);
    EXPECT_NE(output.find("Firmware update failed\n"), std::string::npos);
}

// The failure's box names the run's trace as its last paragraph: the terminal prints it there
// and not once more.
TEST_F(TerminalHost, AFailedRunNamesItsTraceOnceAtTheEndOfItsBox) {
    bootLoader.answerVersion = false;
    EXPECT_EQ(Run(), kExitFailed);
    ASSERT_EQ(Traces().size(), 1u);
    EXPECT_NE(output.find("     www.quendrel.com\n\nTrace of this run: " + Traces()[0] + "\n\n"), std::string::npos)
        << output;
    EXPECT_EQ(TraceNamings(), 1) << output;
}

TEST_F(TerminalHost, InterruptWhileArmedCancelsThroughTheNormalPath) {
    bootLoader.readyAfterPolls = 1000;
    const auto answer = line.onWrite;
    line.onWrite = [this, answer](const std::vector<std::uint8_t>& bytes) {
        const int before = bootLoader.polls;
        answer(bytes);
        if (before == 1 && bootLoader.polls == 2) {
            ASSERT_EQ(write(interrupt[1], "x", 1), 1);
        }
    };
    EXPECT_EQ(Run(), kExitInterrupted);
    EXPECT_GE(bootLoader.polls, 2);
    ASSERT_FALSE(line.Writes().empty());
    EXPECT_EQ(line.Writes().back(), (std::vector<std::uint8_t>{'<', 'W'}));
    EXPECT_FALSE(line.open);
    EXPECT_EQ(line.Count(FakeSerialEvent::Close), 1);
}

TEST_F(TerminalHost, APortThatCannotBeOpenedEndsNonZeroWithItsMessage) {
    line.refuseOpens = 2;
    EXPECT_EQ(Run(), kExitFailed);
    EXPECT_NE(output.find("\nFirmware Update Error\nUnable to open serial port COM7     \n"), std::string::npos);
}

// The terminal lists the ports once: the advice for a port that went is to start again.
TEST_F(TerminalHost, AMissingPortGetsAdviceWithoutTheWindowsButton) {
    line.refuseOpens = 2;
    line.refusals = {SerialStatus::Failed(SerialFailure::Missing), SerialStatus::Failed(SerialFailure::Missing)};
    EXPECT_EQ(Run(), kExitFailed);
    EXPECT_NE(output.find("The port is no longer there. Plug the Base in and start the program again.\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("Refresh Serial Ports"), std::string::npos) << output;
}

// Enter begins the run and Enter again, while it waits for the indicator, cancels it: said so.
TEST_F(TerminalHost, ACancelledRunSaysItWasCancelled) {
    int keys[2];
    ASSERT_EQ(pipe(keys), 0);
    bootLoader.readyAfterPolls = 1000;
    const auto answer = line.onWrite;
    bool pressed = false;
    line.onWrite = [&](const std::vector<std::uint8_t>& bytes) {
        answer(bytes);
        if (bootLoader.polls == 2 && !pressed) {
            pressed = true;
            ASSERT_EQ(write(keys[1], "\n", 1), 1);
        }
    };
    ASSERT_EQ(write(keys[1], "\n", 1), 1);
    EXPECT_EQ(Run(7, {"/C7"}, keys[0]), kExitFailed);
    close(keys[0]);
    close(keys[1]);
    EXPECT_EQ(bootLoader.polls, 2);
    EXPECT_NE(output.find("\nCancelled: no page was sent, and the module keeps its firmware.\n"), std::string::npos)
        << output;
    // No box named the trace: the line of its own does.
    ASSERT_EQ(Traces().size(), 1u);
    EXPECT_NE(output.find("\nTrace of this run: " + Traces()[0] + "\n"), std::string::npos) << output;
    EXPECT_EQ(TraceNamings(), 1) << output;
}

TEST_F(TerminalHost, NothingToDoWithoutTheDescriptionFile) {
    std::remove((folder.Path() + "Veltaro_TQ91_OBQ_ZQT.txt").c_str());
    EXPECT_EQ(Run(), kExitNothingToDo);
    EXPECT_NE(output.find("Unable to open the firmware description file:"), std::string::npos);
    EXPECT_TRUE(line.events.empty());
}

// Without a keyboard only a port named by /C<n> and listed is ever updated.
TEST_F(TerminalHost, AnUnattendedRunWithoutAListedPortOnItsCommandLineOpensNothing) {
    for (std::uint8_t named : {std::uint8_t(255), std::uint8_t(5)}) {
        SCOPED_TRACE(int(named));
        EXPECT_EQ(Run(named), kExitNothingToDo);
        EXPECT_NE(output.find(" COM7  /dev/null\n"), std::string::npos);  // the ports are shown
        EXPECT_NE(output.find("/C<n> names one of the serial ports listed above"), std::string::npos);
        EXPECT_TRUE(line.events.empty());
    }
}

// Nobody sees the checked port of an unattended run: a /C that is not digits naming a listed
// port ends the program before any port opens, where the window's reading would pick another.
TEST_F(TerminalHost, AnUnattendedRunRefusesAPortSwitchThatNamesNoListedPort) {
    folder.WriteFile("config/Quendrel Systems/serial-ports.conf", "COM1=/dev/null\nCOM5=" + folder.Path() + "unplugged\n");
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"/C1O"}, "No update: /C1O is not a port number.\n"},
        {{"/C1x"}, "No update: /C1x is not a port number.\n"},
        {{"-C 1"}, "No update: -C 1 is not a port number.\n"},
        {{"/C"}, "No update: /C is not a port number.\n"},
        {{"/C1\x1b[2J"}, "No update: /C1\\x1B[2J is not a port number.\n"},
        {{"/C5"}, "No update: /C5 names no port on this computer; the serial ports are listed above.\n"},
        {{"/C0"}, "No update: /C0 is out of range: ports are numbered 1 to 100.\n"},
        {{"/C101"}, "No update: /C101 is out of range: ports are numbered 1 to 100.\n"},
        {{"/C99999999999999999999"}, "No update: /C99999999999999999999 is out of range: ports are numbered 1 to 100.\n"},
        {{"/C1", "/C1O"}, "No update: /C1O is not a port number.\n"},
    };
    // Every open is refused: a run that begins anyway ends at once, and shows in the events.
    line.refuseOpens = 1000;
    for (const auto& [arguments, said] : cases) {
        SCOPED_TRACE(arguments.back());
        EXPECT_EQ(Run(arguments), kExitNothingToDo);
        EXPECT_NE(output.find(said), std::string::npos) << output;
        EXPECT_TRUE(line.events.empty());
    }
    line.refuseOpens = 0;
    EXPECT_EQ(Run({"/C01"}), kExitSuccess);
}

// The first interrupt during the pages only warns; the transfer completes and succeeds.
TEST_F(TerminalHost, OneInterruptDuringTheTransferLetsItComplete) {
    bootLoader.onPageSent = [this](int page) {
        if (page == 0) {
            ASSERT_EQ(write(interrupt[1], "x", 1), 1);
        }
    };
    EXPECT_EQ(Run(), kExitSuccess);
    EXPECT_NE(output.find("the transfer is being completed"), std::string::npos);
    EXPECT_NE(output.find("\nFirmware Update Complete\n"), std::string::npos);
    EXPECT_TRUE(bootLoader.endMarker);
}

// A second one ends it after the page in flight, through the stop sequence, without a box.
TEST_F(TerminalHost, ASecondInterruptAbortsTheTransferAfterThePageInFlight) {
    bootLoader.onPageSent = [this](int page) {
        if (page == 0) {
            ASSERT_EQ(write(interrupt[1], "xx", 2), 2);
        }
    };
    EXPECT_EQ(Run(), kExitInterrupted);
    EXPECT_NE(output.find("Firmware update failed\n"), std::string::npos);
    EXPECT_NE(output.find("Interrupted: the transfer was aborted after page 2 of 3; the module needs a new update.\n"),
              std::string::npos);
    EXPECT_EQ(output.find("\nFirmware Update Error\n"), std::string::npos);
    EXPECT_FALSE(bootLoader.endMarker);
    EXPECT_EQ(bootLoader.offsets, (std::vector<std::uint32_t>{0, 256}));
    EXPECT_EQ(line.Writes().back(), (std::vector<std::uint8_t>{'<', 'W'}));
    EXPECT_FALSE(line.open);
    ASSERT_FALSE(imagePath.empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(imagePath).parent_path()));
}

TEST_F(TerminalHost, ControlBytesFromTheDescriptionFileAreShownAsHex) {
    folder.WriteFile("Veltaro_TQ91_OBQ_ZQT.txt", "1.07\x1b[2J\x1b]0;owned\x07\nfw\xc2\x9b.bin\n");
    folder.WriteFile("fw\xc2\x9b.bin", std::string(600, 'x'));
    Run();
    EXPECT_NE(output.find("1.07\\x1B[2J\\x1B]0;owned\\x07\n"), std::string::npos) << output;
    EXPECT_NE(output.find("fw\\xC2\\x9B.bin"), std::string::npos) << output;
    EXPECT_EQ(output.find('\x1b'), std::string::npos);
    EXPECT_EQ(output.find('\x07'), std::string::npos);
}

// An interrupt that came while the window was made ends the program as an interrupt, even where
// nothing could have started.
TEST_F(TerminalHost, AnInterruptDuringTheStartEndsAsAnInterrupt) {
    std::remove((folder.Path() + "Veltaro_TQ91_OBQ_ZQT.txt").c_str());
    ASSERT_EQ(write(interrupt[1], "x", 1), 1);
    EXPECT_EQ(Run(), kExitInterrupted);
    EXPECT_NE(output.find("Interrupted.\n"), std::string::npos) << output;
    EXPECT_TRUE(line.events.empty());
}

// An unattended run that was interrupted while the window was made (a slow port map) never
// opens its port: nothing is sent to a device the user tried to stop.
TEST_F(TerminalHost, AnInterruptBeforeTheUnattendedBeginOpensNoPort) {
    ASSERT_EQ(write(interrupt[1], "x", 1), 1);
    EXPECT_EQ(Run(), kExitInterrupted);
    EXPECT_NE(output.find("Interrupted.\n"), std::string::npos) << output;
    EXPECT_TRUE(line.events.empty());
}

// /T naming the firmware (however spelled), a FIFO, a link or a file in a folder that is not
// there: refused at the start, before any port opens.
TEST_F(TerminalHost, ATracePathThatMustNotBeReplacedEndsTheStartWithStatusTwo) {
    ASSERT_EQ(mkfifo((folder.Path() + "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder.Path() + "fw.bin", folder.Path() + "fw-link");
    folder.WriteFile("log", "");
    std::filesystem::create_symlink(folder.Path() + "log", folder.Path() + "log-link");
    for (const std::string& path : {folder.Path() + "./fw.bin", folder.Path() + "fw-link", folder.Path() + "fifo",
                                    folder.Path() + "log-link", folder.Path() + "no-such-folder/run.trace"}) {
        SCOPED_TRACE(path);
        tracePath = path;
        EXPECT_EQ(Run(), kExitNothingToDo);
        EXPECT_NE(output.find("No update: /T names " + path), std::string::npos) << output;
        EXPECT_TRUE(line.events.empty());
    }
    EXPECT_EQ(folder.ReadFile("fw.bin"), std::string(600, 'x'));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() + "log-link"));
}

}  // namespace
