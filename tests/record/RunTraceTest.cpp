// The trace under noise: a long run of reads keeps its first reads, counts the middle and keeps
// its last read, so a line that delivers noise while the run waits does not grow the trace byte
// by byte, and the byte that ended the wait is still there.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestFolder.h"
#include "record/RunTrace.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(RunTrace, ALongRunOfReadsKeepsItsFirstAndLastReadsAndCountsTheRest) {
    RunTrace trace;
    trace.Start("2024-06-11T10:00:00", "ZELT_Update");
    const std::uint8_t poll = 0xC0;
    for (int tick = 0; tick < 2; ++tick) {
        trace.Bytes(RunTrace::Kind::Write, &poll, 1);
        for (int i = 0; i < 1000; ++i) {
            const std::uint8_t noise = static_cast<std::uint8_t>(i);
            trace.Bytes(RunTrace::Kind::Read, &noise, 1);
        }
    }
    trace.Event("outcome", "cancelled");
    TestFolder folder;
    ASSERT_TRUE(trace.WriteTo(folder / "run.trace"));
    const std::vector<std::string> lines = Lines(folder.ReadFile("run.trace"));
    ASSERT_EQ(lines.size(), 1u + 2 * (1 + 16 + 1) + 1);
    EXPECT_TRUE(lines[2].ends_with(" DEV->PC read 00")) << lines[2];
    EXPECT_TRUE(lines[17].ends_with(" DEV->PC read 0f # and 983 bytes more, not kept")) << lines[17];
    EXPECT_TRUE(lines[18].ends_with(" DEV->PC read e7")) << lines[18];
    EXPECT_TRUE(lines[19].ends_with(" PC->DEV write c0")) << lines[19];
    EXPECT_TRUE(lines[20].ends_with(" DEV->PC read 00")) << lines[20];
}

// Noise while armed, then the ready byte: a replay needs the byte that ended the wait, and a
// version reply that runs long keeps its CR.
TEST(RunTrace, TheReadThatEndsAFoldedRunIsKept) {
    for (const std::uint8_t last : {std::uint8_t{0xD0}, std::uint8_t{'\r'}}) {
        RunTrace trace;
        trace.Start("2024-06-11T10:00:00", "ZELT_Update");
        for (int i = 0; i < 40; ++i) {
            const std::uint8_t noise = 'x';
            trace.Bytes(RunTrace::Kind::Read, &noise, 1);
        }
        const std::uint8_t ending[2] = {'y', last};
        trace.Bytes(RunTrace::Kind::Read, ending, 2);
        trace.Event("outcome", "success");
        TestFolder folder;
        ASSERT_TRUE(trace.WriteTo(folder / "run.trace"));
        const std::vector<std::string> lines = Lines(folder.ReadFile("run.trace"));
        ASSERT_EQ(lines.size(), 1u + 16 + 1 + 1);
        EXPECT_TRUE(lines[16].ends_with(" DEV->PC read 78 # and 24 bytes more, not kept")) << lines[16];
        char expected[16];
        std::snprintf(expected, sizeof expected, " read 79 %02x", last);
        EXPECT_TRUE(lines[17].ends_with(expected)) << lines[17];
    }
}

TEST(RunTrace, ReadsBetweenWritesAndEventsAreKeptWhole) {
    RunTrace trace;
    trace.Start("2024-06-11T10:00:00", "ZELT_Update");
    const std::string reply = "KX-ZQT-1.05\r";
    for (char c : reply) trace.Bytes(RunTrace::Kind::Read, reinterpret_cast<const std::uint8_t*>(&c), 1);
    trace.Event("status-boot-loader");
    TestFolder folder;
    ASSERT_TRUE(trace.WriteTo(folder / "run.trace"));
    const std::string text = folder.ReadFile("run.trace");
    EXPECT_EQ(Lines(text).size(), 1u + reply.size() + 1);
    EXPECT_EQ(text.find("not kept"), std::string::npos);
}

// A note is text from anywhere (a firmware's name, a message): printed with cat, the trace
// steers no terminal. It is escaped once, as the terminal escapes: readable UTF-8 stays, a
// backslash is itself, and line breaks keep their short form.
TEST(RunTrace, NotesCarryNoControlBytes) {
    RunTrace trace;
    trace.Start("2024-06-11T10:00:00", "ZELT_Update");
    trace.Event("status-firmware-file", "fw\x1b[2J\x1b]0;T\x07x.bin");
    trace.Event("message", "a\xc2\x9b\xe2\x80\xae" "b\tc\\d \xce\xb1\xff\r\nnext");
    TestFolder folder;
    ASSERT_TRUE(trace.WriteTo(folder / "run.trace"));
    const std::string text = folder.ReadFile("run.trace");
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[1].ends_with(" PC status-firmware-file # fw\\x1B[2J\\x1B]0;T\\x07x.bin")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with(" PC message # a\\xC2\\x9B\\xE2\\x80\\xAEb\\x09c\\d \xce\xb1\\xFF\\r\\nnext"))
        << lines[2];
    for (const char c : text) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
}

}  // namespace
