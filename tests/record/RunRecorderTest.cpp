// What the session hands the record at a run's start and end is what the line and trace keep.
#include <gtest/gtest.h>

#include <string>

#include "record/RunRecorder.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestFolder.h"

namespace {

// Takes one recorder through a whole run, from Start through the notes to Finish, on a fake clock
// and in a test folder, then reads the history and trace back from the paths in the result.
TEST(RunRecorder, TheLineAndTraceCarryWhatTheSessionHandedIn) {
    TestFolder folder;
    FakeClock clock;
    ScopedClock scopedClock(clock);
    RunRecorder recorder;
    recorder.Start(RecordStart{"ZELT_Update", "9.8.7.6", 3, "/dev/ttyUSB0", "fw.bin", "1.2"});
    ASSERT_TRUE(recorder.IsDue());
    recorder.NoteFirmwareRead(300, "0123abcd");
    recorder.NoteFirmwareCheck("unchecked");
    recorder.NoteMessage("the first box");
    // The history line below has a comma straight after "the first box", so a later message must
    // not replace or extend the first.
    recorder.NoteMessage("a later box");
    RecordEnd end;
    end.outcome = "success";
    end.bootLoaderReply = "TQ91BL 1.0";
    end.pagesSent = end.pageCount = 2;
    end.pagesResent = 1;
    end.queuedOnOpenPort = 5;
    end.stateFolder = folder / "state/";
    const RecordResult& result = recorder.Finish(end);
    // A record is due from Start until Finish, which uses it up.
    EXPECT_FALSE(recorder.IsDue());

    ASSERT_TRUE(result.historyWritten);
    const std::string history = ReadWholeFile(result.historyPath);
    // Port 3 appears as COM3, and 2,2,1 ends with the one page resent. The outer commas make the
    // first and last values match as whole fields.
    EXPECT_NE(history.find(",9.8.7.6,COM3,/dev/ttyUSB0,fw.bin,300,0123abcd,1.2,TQ91BL 1.0,2,2,1,success,the first box,"),
              std::string::npos)
        << history;
    // The line break right after it makes the check's result the line's last field.
    EXPECT_NE(history.find(",unchecked\r\n"), std::string::npos) << history;
    ASSERT_TRUE(result.traceWritten);
    const std::string trace = ReadWholeFile(result.tracePath);
    EXPECT_NE(trace.find("ZELT_Update 9.8.7.6"), std::string::npos) << trace;
    EXPECT_NE(trace.find(" PC port-left-open # 5 bytes queued\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find(" PC outcome # success\n"), std::string::npos) << trace;
}

}  // namespace
