#include <gtest/gtest.h>

#include <string>

#include "firmware/TextLineReader.h"
#include "platform/File.h"
#include "tests/support/TestFolder.h"

namespace {

TEST(TextLineReader, LongLinesAndACarriageReturnAcrossTheReadBuffer) {
    TestFolder folder;
    std::string longLine(511, 'x');  // its CR ends the first piece read, its LF starts the next
    std::string third(5000, 'y');
    folder.WriteFile("lines.txt", longLine + "\r\n" + "\r\r\n" + third + "\r");
    platform::File file;
    ASSERT_TRUE(file.Open(folder / "lines.txt", platform::File::Mode::Read));
    CTextLineReader reader(file);
    std::string line;
    EXPECT_EQ(reader.ReadLine(line), CTextLineReader::Result::Line);
    EXPECT_EQ(line, longLine);
    EXPECT_EQ(reader.ReadLine(line), CTextLineReader::Result::Line);
    EXPECT_EQ(line, "\r");
    EXPECT_EQ(reader.ReadLine(line), CTextLineReader::Result::Line);
    EXPECT_EQ(line, third + "\r");
    EXPECT_EQ(reader.ReadLine(line), CTextLineReader::Result::End);
}

TEST(TextLineReader, ReportsAnInputError) {
    // Reading the process's own memory at offset 0 fails although the file opens.
    platform::File file;
    ASSERT_TRUE(file.Open("/proc/self/mem", platform::File::Mode::Read));
    CTextLineReader reader(file);
    std::string line;
    EXPECT_EQ(reader.ReadLine(line), CTextLineReader::Result::Error);
}

}  // namespace
