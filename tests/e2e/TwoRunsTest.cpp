// Two runs at once against two simulated modules: two copies of the program in two folders with
// two firmwares, and the same program twice. Both share the user's temporary folder, as two
// runs of one desktop session do, and both are armed before either sends a page.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Sha256.h"
#include "tests/e2e/SimulatorTraffic.h"
#include "tests/simulator/SimulatorProcess.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Each program folder gets a file of this name; its second line names the firmware file that lies
// beside it.
const std::string kDescription = "Veltaro_TQ91_OBQ_ZQT.txt";

// Byte i is (13 * i + seed) % 251. The pattern repeats every 251 bytes, not every 256, so
// neighbouring pages differ: with seed 1, page 0 starts with 1 and page 1 with 66. Seeds 1 and 2
// differ at every position, and no byte is 0xFF, so padding cannot pass for firmware.
std::string Firmware(std::size_t length, int seed) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 13 + static_cast<std::size_t>(seed)) % 251);
    return bytes;
}

std::string Sha256Of(const std::string& bytes) {
    platform::Sha256 hash;
    hash.Update(bytes.data(), bytes.size());
    return hash.HexDigest();
}

// A module receives whole pages of 256 bytes, the last one filled up with 0xFF: 7697 bytes become
// 7936, which is 31 pages. A length that is already a multiple of 256 stays as it is.
std::string Padded(std::string bytes) {
    bytes.resize((bytes.size() + 255) / 256 * 256, '\xFF');
    return bytes;
}

struct OneRun {
    std::string name;      // a, b: the simulator's files and the port
    int port;
    std::string programFolder;
    std::string firmware;  // what the folder's description names
    std::unique_ptr<SimulatorProcess> simulator;
    // Above 0 only while there is a child process still to be reaped.
    pid_t program = -1;
};

class TwoRunsAtOnce : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder / "config/Quendrel Systems");
        // One private temporary folder for both, as $XDG_RUNTIME_DIR is for a desktop session.
        fs::create_directories(folder / "runtime");
        // Replacing the mode gives exactly 0700, whatever the umask left at creation.
        fs::permissions(folder / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    }

    // Ends the programs that a failed or timed-out test left running. The check for a positive id
    // matters: kill(-1, ...) would signal every process the user may signal.
    void TearDown() override {
        for (OneRun& run : runs)
            if (run.program > 0) {
                kill(run.program, SIGKILL);
                waitpid(run.program, nullptr, 0);
            }
    }

    // A copy of the built program with a firmware of its own beside it.
    std::string ProgramFolder(const std::string& name, const std::string& firmware) {
        const std::string programFolder = folder / (name + "/");
        fs::create_directories(programFolder);
        fs::copy_file(ZELT_PROGRAM_PATH, programFolder + "ZELT_Update");
        folder.WriteFile(name + "/" + kDescription, "1.0" + name + "\n" + name + ".bin\n");
        folder.WriteFile(name + "/" + name + ".bin", firmware);
        return programFolder;
    }

    // The name must be unique to the run even when two runs share a program folder, because the
    // simulator's log and image and the program's output are named after it. With --ready-on-key
    // the module stays silent until LetBothTransfer presses Enter.
    void AddRun(const std::string& name, int port, const std::string& programFolder, const std::string& firmware) {
        OneRun run{name, port, programFolder, firmware, nullptr, -1};
        run.simulator = std::make_unique<SimulatorProcess>(
            std::vector<std::string>{"--once", "--ready-on-key", "--log", folder / (name + ".log"), "--image",
                                     folder / (name + ".received")},
            false);
        ASSERT_TRUE(run.simulator->Ready());
        runs.push_back(std::move(run));
    }

    // Needs every AddRun done first: the port map is written once, with a line such as
    // "COM7=<path>" for each run, and must be complete before the first program reads it.
    void StartAll() {
        std::string map;
        for (const OneRun& run : runs) map += "COM" + std::to_string(run.port) + "=" + run.simulator->Path() + "\n";
        folder.WriteFile("config/Quendrel Systems/serial-ports.conf", map);
        for (OneRun& run : runs) run.program = Start(run);
    }

    // The environment and the redirections are set in the child alone, so the test process keeps
    // its own. The child must never return from here, or it would go on running the tests as a
    // second copy.
    pid_t Start(const OneRun& run) {
        const pid_t child = fork();
        if (child != 0) return child;
        setenv("ZELT_UPDATE_HOST", "terminal", 1);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
        const std::string out = folder / (run.name + ".out");
        const int input = open("/dev/null", O_RDONLY);
        const int output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(input, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        const std::string program = run.programFolder + "ZELT_Update";
        const std::string port = "/C" + std::to_string(run.port);
        execl(program.c_str(), program.c_str(), port.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the destructors and exit handlers inherited
        // from the test process, and WaitFor then reports 127.
        _exit(127);
    }

    // Both armed and polling before either module answers: both page images exist at once.
    void LetBothTransfer() {
        for (const OneRun& run : runs) {
            // Each run has 10 s of its own. Running out of time records no failure here; the keys
            // are pressed all the same and the later checks decide.
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (FirstOfKind(ReadTrafficLog(folder / (run.name + ".log")), "poll") < 0 &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(20ms);
        }
        // A loop of its own: pressing Enter in the loop above would let the first run transfer
        // before the second is armed.
        for (const OneRun& run : runs) run.simulator->PressEnter();
    }

    // Gives the exit code, or 128 plus the signal number, so 137 after SIGKILL. After 60 s it
    // gives -1 and keeps the process id, which leaves the program for TearDown to kill.
    int WaitFor(OneRun& run) {
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (waitpid(run.program, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) return -1;
            std::this_thread::sleep_for(20ms);
        }
        // The process is reaped and its id may be used again, so TearDown must not signal it.
        run.program = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    void ExpectEachModuleGotItsOwnFirmware() {
        for (OneRun& run : runs) {
            SCOPED_TRACE(run.name);
            EXPECT_EQ(WaitFor(run), 0) << folder.ReadFile(run.name + ".out");
            EXPECT_EQ(folder.ReadFile(run.name + ".received"), Padded(run.firmware));
        }
        // One history line each, naming its own firmware, its digest and its port.
        const std::string history = ReadWholeFile(folder / "state/Quendrel Systems/ZELT_Update/history.csv");
        // Read only to be shown when a line is missing from the history itself.
        const std::string pending = ReadWholeFile(folder / "state/Quendrel Systems/ZELT_Update/history-pending.csv");
        for (const OneRun& run : runs) {
            // The commas on both sides keep COM7 from matching a longer number such as COM70.
            const std::string port = ",COM" + std::to_string(run.port) + ",";
            const std::size_t at = history.find(port);
            ASSERT_NE(at, std::string::npos) << history << "\nwaiting beside it:\n" << pending;
            // The piece searched runs from the port to the end of its line, so the digest and the
            // outcome must stand after the port. The digest is that of the firmware file, without
            // the padding.
            const std::string line = history.substr(at, history.find("\r\n", at) - at);
            EXPECT_NE(line.find("," + Sha256Of(run.firmware) + ","), std::string::npos) << line;
            EXPECT_NE(line.find(",success,"), std::string::npos) << line;
        }
        // Nothing of either run is left in the shared temporary folder.
        EXPECT_TRUE(fs::is_empty(folder / "runtime"));
    }

    // Declared before the runs and so destroyed after them: the simulators, which write their
    // files here, go first.
    TestFolder folder;
    std::vector<OneRun> runs;
};

// Lengths and seeds both differ, so a mix-up shows in the received image and in the digest: a pads
// to 31 pages, b to 25.
TEST_F(TwoRunsAtOnce, TwoCopiesInTwoFoldersEachSendTheirOwnFirmware) {
    const std::string a = Firmware(30 * 256 + 17, 1);
    const std::string b = Firmware(24 * 256 + 200, 2);
    AddRun("a", 7, ProgramFolder("a", a), a);
    AddRun("b", 8, ProgramFolder("b", b), b);
    StartAll();
    LetBothTransfer();
    ExpectEachModuleGotItsOwnFirmware();
}

// Both history lines carry the same digest here, so only the port tells them apart.
TEST_F(TwoRunsAtOnce, TheSameProgramTwiceSendsItsFirmwareToBoth) {
    const std::string a = Firmware(30 * 256 + 17, 3);
    const std::string programFolder = ProgramFolder("a", a);
    AddRun("a", 7, programFolder, a);
    AddRun("b", 8, programFolder, a);
    StartAll();
    LetBothTransfer();
    ExpectEachModuleGotItsOwnFirmware();
}

}  // namespace
