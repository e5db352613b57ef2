// /T<file>: the trace replaces that file, so it may never be one of the program's own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestFolder.h"
#include "record/RecordWriter.h"
#include "record/RunTrace.h"
#include "record/TracePath.h"

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* path;  // in the test folder
    TracePathProblem problem;
};

TEST(TracePath, OwnFilesAreKnownHoweverTheyAreSpelledAndOnlyRegularFilesTakeATrace) {
    TestFolder folder;
    fs::create_directories(folder / "program");
    fs::create_directories(folder / "state/traces");
    folder.WriteFile("program/fw.bin", "firmware");
    folder.WriteFile("state/traces/2026-12-17_10-00-00_success.trace", "trace");
    folder.WriteFile("other.txt", "anyone's");
    fs::create_symlink(folder / "program/fw.bin", folder / "fw-link");
    fs::create_symlink(folder / "other.txt", folder / "other-link");
    fs::create_symlink(folder / "nowhere", folder / "dangling-link");
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    // The page image of another copy's run, and a link to its folder.
    fs::create_directories(folder / "temp/ZELT_Update-run-123-1");
    fs::create_directories(folder / "temp/ZELT_Update-runner");  // named like a run folder, but none
    fs::permissions(folder / "temp/ZELT_Update-run-123-1", fs::perms::owner_all);
    fs::create_directory_symlink(folder / "temp/ZELT_Update-run-123-1", folder / "run-link");
    const OwnFiles own{{folder / "program/fw.bin", folder / "program/Veltaro_TQ91_OBQ_ZQT.txt",
                        folder / "state/history.csv"},
                       {folder / "state/traces"},
                       folder / "temp/",
                       "ZELT_Update-run-"};
    const std::vector<Case> cases = {
        {"program/fw.bin", TracePathProblem::OwnFile},
        {"program/../program/./fw.bin", TracePathProblem::OwnFile},
        {"fw-link", TracePathProblem::OwnFile},
        {"state/history.csv", TracePathProblem::OwnFile},  // not there yet: known by its folder and name
        {"program/Veltaro_TQ91_OBQ_ZQT.txt", TracePathProblem::OwnFile},
        {"state/traces/2026-12-17_10-00-00_success.trace", TracePathProblem::OwnFile},
        {"state/traces/new.trace", TracePathProblem::OwnFile},
        {"fifo", TracePathProblem::NotAFile},
        {"program", TracePathProblem::NotAFile},
        {"program/", TracePathProblem::NotAFile},
        {"other-link", TracePathProblem::Link},     // the rename would replace the link itself
        {"dangling-link", TracePathProblem::Link},  // and a write would make a file where it leads
        {"temp/ZELT_Update-run-123-1/Hex.tmp", TracePathProblem::OwnFile},
        {"run-link/Hex.tmp", TracePathProblem::OwnFile},
        {"temp/../temp/ZELT_Update-run-4567-2/Hex.tmp", TracePathProblem::OwnFile},  // a run yet to come
        {"temp/ZELT_Update-runner/Hex.tmp", TracePathProblem::None},
        {"other.txt", TracePathProblem::None},
        {"run.trace", TracePathProblem::None},
        {"state/history.csv.txt", TracePathProblem::None},
        {"nowhere/run.trace", TracePathProblem::NoFolder},  // the trace would be lost after the run
        {"dangling-link/run.trace", TracePathProblem::NoFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CheckTracePath(folder / c.path, own), c.problem);
    }
}

// Where a link took the name's place after the start, the trace still neither replaces it nor
// writes through it.
TEST(TracePath, TheTraceNeverReplacesALinkNorWritesThroughOne) {
    TestFolder folder;
    folder.WriteFile("other.txt", "anyone's");
    fs::create_symlink(folder / "other.txt", folder / "link");
    fs::create_symlink(folder / "nowhere", folder / "dangling");
    RunTrace trace;
    trace.Start("2026-12-17 10:00:00", "test");
    for (const char* name : {"link", "dangling"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(WriteTraceInPlaceOf(trace, folder / name));
        EXPECT_TRUE(fs::is_symlink(folder / name));
    }
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
    EXPECT_EQ(folder.ReadFile("other.txt"), "anyone's");
    EXPECT_TRUE(WriteTraceInPlaceOf(trace, folder / "other.txt"));
}

}  // namespace
