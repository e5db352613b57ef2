// The serial traffic and events as the trace keeps them.
#include <gtest/gtest.h>

#include <string>

#include "record/RunTrace.h"
#include "record/TracingSerialDevice.h"
#include "tests/support/FakeSerialDevice.h"
#include "tests/support/TestFolder.h"

namespace {

// The fake is told beforehand to refuse one open and which status to give. The expected line is
// put together from three sources: port number 9 as COM9, the cause Busy in lower case, and the
// refusal's own text. The error number 11 does not appear in it.
TEST(TracingSerialDevice, TheTraceNamesTheCauseOfAFailedOpen) {
    FakeSerialLine line;
    line.refuseOpens = 1;
    line.refusals = {SerialStatus::Failed(SerialFailure::Busy, 11, "Resource temporarily unavailable")};
    RunTrace trace;
    trace.Start("2026-01-01 00:00:00", "test");
    TracingSerialDevice device(std::make_unique<FakeSerialDevice>(line), trace);
    EXPECT_FALSE(device.Open(9, 0, 0).Ok());
    TestFolder folder;
    ASSERT_TRUE(trace.WriteTo(folder / "trace"));
    const std::string text = folder.ReadFile("trace");
    EXPECT_NE(text.find(" PC open-failed # COM9 (busy: Resource temporarily unavailable)\n"), std::string::npos)
        << text;
}

}  // namespace

// The write that finds the device gone is followed at once by "lost", and only once.
TEST(TracingSerialDevice, AWriteThatFindsTheDeviceGoneNotesLostAtThatMoment) {
    FakeSerialLine line;
    RunTrace trace;
    trace.Start("2026-01-01 00:00:00", "test");
    TracingSerialDevice device(std::make_unique<FakeSerialDevice>(line), trace);
    ASSERT_TRUE(device.Open(9, 0, 0).Ok());
    const std::uint8_t bytes[] = {'<', 'W'};
    EXPECT_TRUE(device.Write(bytes, 2).Ok());
    // The device already in use works on this same line object, so the flag reaches it without a
    // new open: the write before succeeds, the two after fail.
    line.lost = true;
    EXPECT_FALSE(device.Write(bytes, 2).Ok());
    EXPECT_FALSE(device.Write(bytes, 2).Ok());
    // Asking for the loss after two failed writes is one more occasion to note it; the last check
    // proves that it adds no second "lost".
    EXPECT_TRUE(device.Lost());
    TestFolder folder;
    ASSERT_TRUE(trace.WriteTo(folder / "trace"));
    const std::string text = folder.ReadFile("trace");
    const std::size_t failed = text.find(" PC write-failed # other: No such device\n");
    ASSERT_NE(failed, std::string::npos) << text;
    const std::size_t lost = text.find(" PC lost # the device has gone away\n");
    ASSERT_NE(lost, std::string::npos) << text;
    EXPECT_LT(failed, lost);
    // The search starts at failed + 1 to get past the first note. When no second one exists, find
    // gives npos, the largest value, and the comparison holds too; it fails only when a second
    // write-failed stands before "lost".
    EXPECT_GT(text.find(" PC write-failed ", failed + 1), lost) << "noted with the first failed write";
    EXPECT_EQ(text.find(" PC lost ", lost + 1), std::string::npos) << text;
}
