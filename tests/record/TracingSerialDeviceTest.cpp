// The serial traffic and events as the trace keeps them.
#include <gtest/gtest.h>

#include <string>

#include "record/RunTrace.h"
#include "record/TracingSerialDevice.h"
#include "tests/support/FakeSerialDevice.h"
#include "tests/support/TestFolder.h"

namespace {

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
