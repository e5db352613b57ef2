// The built program in the terminal host with a package whose files do not match its checksum
// file: nothing is sent, the message says which file, and the exit status says no run started.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/Sha256.h"
#include "tests/e2e/TerminalProgram.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kSums = "Veltaro_TQ91_OBQ_ZQT.sha256";
const std::string kDescription = "Veltaro_TQ91_OBQ_ZQT.txt";

// Passes the length explicitly, so zero bytes in the firmware are hashed like the rest.
std::string Sha256Of(const std::string& bytes) {
    platform::Sha256 hash;
    hash.Update(bytes.data(), bytes.size());
    return hash.HexDigest();
}

// An empty firmwareCheck stands for a refused package: the test then also demands that the
// simulator saw no poll.
struct PackageCase {
    const char* name;
    // Called after the checksum file is written and before the program starts, so the edit is what
    // the program finds.
    std::function<void(TestFolder&)> change;  // in the program's folder, "program/"
    int status;
    const char* printed;
    const char* firmwareCheck;  // the history line's last column; empty for no line
};

class PackageInTheTerminal : public TerminalProgram, public ::testing::WithParamInterface<PackageCase> {
protected:
    // A copy of the built program with its package, the checksum file as the build writes it.
    void CopyProgram() {
        // Each case damages its own copy, and the build's package stays as it was for the next
        // one.
        const fs::path built = fs::path(ZELT_PROGRAM_PATH).parent_path();
        fs::create_directories(folder / "program");
        for (const char* name : {"ZELT_Update", "Veltaro_TQ91_OBQ_ZQT.txt", "TQ91_ZQT_v1.07.bin"})
            fs::copy_file(built / name, folder / ("program/" + std::string(name)));
        programPath = folder / "program/ZELT_Update";
        // One line per file: 64 hex digits, two spaces, the name. The digests come from the intact
        // copies, so a later edit to either file no longer matches. The firmware's line comes
        // first, which the cases that edit this file rely on.
        folder.WriteFile("program/" + kSums,
                         Sha256Of(folder.ReadFile("program/TQ91_ZQT_v1.07.bin")) + "  TQ91_ZQT_v1.07.bin\n" +
                             Sha256Of(folder.ReadFile("program/" + kDescription)) + "  " + kDescription + "\n");
    }

    std::string History() const { return ReadWholeFile(folder / "state/Quendrel Systems/ZELT_Update/history.csv"); }
};

TEST_P(PackageInTheTerminal, SaysWhyAndEndsWithItsStatus) {
    const PackageCase& c = GetParam();
    CopyProgram();
    c.change(folder);
    // Runs even for packages that should be refused, so that a poll sent by mistake would be in
    // its log.
    StartSimulator({});
    StartProgram("out.txt", "err.txt", {});
    EXPECT_EQ(WaitForProgram(60s), c.status);
    // Both streams are joined, so a case need not say which one carries its message.
    const std::string printed = folder.ReadFile("out.txt") + folder.ReadFile("err.txt");
    EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
    const std::string history = History();
    if (std::string(c.firmwareCheck).empty()) {
        EXPECT_EQ(history, "");
        EXPECT_LT(FirstOfKind(SimulatorLog(), "poll"), 0);
    } else {
        // The leading comma makes the whole column match: without it, a line ending in "unchecked"
        // would also pass for "checked".
        EXPECT_TRUE(history.ends_with("," + std::string(c.firmwareCheck) + "\r\n")) << history;
    }
}

// Leaves the checksum file as it is, unless that is the file being edited; the mismatch is the
// point.
void Rewrite(TestFolder& folder, const std::string& name, const std::function<void(std::string&)>& edit) {
    std::string bytes = folder.ReadFile("program/" + name);
    edit(bytes);
    folder.WriteFile("program/" + name, bytes);
}

const char* const kFirmwareDiffers = "The firmware file does not match the package's checksum file:";
const char* const kMalformed = "The package's checksum file is not in the form of sha256sum:";

// Only the first two packages may run. A missing checksum file is accepted and recorded as
// "unchecked", while an empty one is refused as malformed. OneByteChanged flips a single bit and
// keeps the size, so a size check could not find it. In ChecksumFileMalformed, index 10 lies
// inside the first digest, where 'x' is no hex digit.
INSTANTIATE_TEST_SUITE_P(
    Table, PackageInTheTerminal,
    ::testing::Values(
        PackageCase{"Matching", [](TestFolder&) {}, 0, "firmware successfully updated", "checked"},
        PackageCase{"NoChecksumFile", [](TestFolder& f) { fs::remove(f / ("program/" + kSums)); }, 0,
                    "firmware successfully updated", "unchecked"},
        PackageCase{"FirmwareCutByOneByte",
                    [](TestFolder& f) { Rewrite(f, "TQ91_ZQT_v1.07.bin", [](std::string& b) { b.pop_back(); }); }, 2,
                    kFirmwareDiffers, ""},
        PackageCase{"OneByteChanged",
                    [](TestFolder& f) { Rewrite(f, "TQ91_ZQT_v1.07.bin", [](std::string& b) { b[1000] ^= 0x20; }); },
                    2, kFirmwareDiffers, ""},
        PackageCase{"FirmwareSwapped",
                    [](TestFolder& f) { f.WriteFile("program/TQ91_ZQT_v1.07.bin", std::string(40000, '\x11')); }, 2,
                    kFirmwareDiffers, ""},
        PackageCase{"DescriptionChanged",
                    [](TestFolder& f) { Rewrite(f, kDescription, [](std::string& b) { b[0] ^= 0x01; }); }, 2,
                    "The firmware description file does not match the package's checksum file:", ""},
        PackageCase{"ChecksumFileEmpty", [](TestFolder& f) { f.WriteFile("program/" + kSums, ""); }, 2, kMalformed,
                    ""},
        PackageCase{"ChecksumFileMalformed",
                    [](TestFolder& f) { Rewrite(f, kSums, [](std::string& b) { b[10] = 'x'; }); }, 2, kMalformed, ""},
        PackageCase{"ChecksumFileListsAnotherName",
                    [](TestFolder& f) {
                        // find stops at the first line, the firmware's. The digest and the form
                        // stay valid and only the name is wrong, so this case gets its own message
                        // and not kMalformed.
                        Rewrite(f, kSums, [](std::string& b) { b.replace(b.find("v1.07"), 5, "v1.08"); });
                    },
                    2, "The package's checksum file does not list the firmware file:", ""},
        PackageCase{"ChecksumFileIsAFifo",
                    [](TestFolder& f) {
                        // mkfifo fails if the name exists, so the regular file has to go first.
                        fs::remove(f / ("program/" + kSums));
                        // Nothing ever writes to this FIFO, so a plain blocking open for reading
                        // would hang. The program has to look at the file's type first, or the
                        // 60-second wait runs out.
                        ASSERT_EQ(mkfifo((f / ("program/" + kSums)).c_str(), 0600), 0);
                    },
                    2, "The package's checksum file is not a regular file:", ""}),
    [](const ::testing::TestParamInfo<PackageCase>& p) { return std::string(p.param.name); });

}  // namespace
