// The firmware description file: two lines from a file that anyone may have written.
#include <cstddef>
#include <cstdint>

#include "firmware/FirmwarePackage.h"
#include "fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FirmwareDescription description;
    const DescriptionStatus status = ReadFirmwareDescription(WriteFuzzFile(kDescriptionFileName, data, size), description);
    // Neither line reaches past what the file holds.
    if (status == DescriptionStatus::Read && description.firmwareVersion.size() + description.firmwareFileName.size() > size)
        __builtin_trap();
    return 0;
}
