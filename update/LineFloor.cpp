#include "update/LineFloor.h"

#include <algorithm>

#include "serial/BaseFrame.h"
#include "update/Protocol.h"

namespace {

// A byte on the line is its start bit, its data bits and its stop bit.
double ByteMs(const LineTiming& line) {
    if (line.bitsPerSecond == 0) return 0.0;
    return (1 + kLineDataBits + kLineStopBits) * 1000.0 / line.bitsPerSecond;
}

}  // namespace

// From the previous page's reply: a pause, the offset, a pause, the data, a pause, the
// checksum, a pause, then the reply is looked for.
double PageLeastMs(const LineTiming& line) {
    const double pause = kRecordGapMs;
    const double byteMs = ByteMs(line);
    const double offset = FramedByteCount(4) * byteMs;
    const double data = FramedByteCount(kPageSize) * byteMs;
    const double checksum = FramedByteCount(1) * byteMs;
    const double reply = 1 * byteMs;
    if (line.drained) return pause + offset + pause + data + pause + checksum + std::max(pause, reply);
    // Written at once, the bytes queue on the line behind those still going out.
    const double offsetOut = pause + offset;
    const double dataOut = std::max(2 * pause, offsetOut) + data;
    const double checksumOut = std::max(3 * pause, dataOut) + checksum;
    return std::max(4 * pause, checksumOut + reply);
}
