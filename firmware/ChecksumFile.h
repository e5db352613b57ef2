#pragma once
// The package's checksum file: the SHA-256 of the firmware and of the description, in the form
// that sha256sum writes and checks ("<64 hex digits>  <name>", one file a line).
#include <cstdint>
#include <map>
#include <string>

constexpr const char* kChecksumFileName = "Veltaro_TQ91_OBQ_ZQT.sha256";

// It lists two files: anything near this size is no checksum file of a package.
constexpr std::int64_t kLargestChecksumFile = 64 * 1024;

enum class ChecksumFileStatus { Absent, Read, NotAFile, TooLarge, Unreadable, Malformed };

struct ChecksumFile {
    ChecksumFileStatus status = ChecksumFileStatus::Absent;
    std::map<std::string, std::string> digests;  // file name -> digest in lower-case hex
};

// Every line but an empty one must be one entry; a file with none, or naming one file twice
// with two digests, is malformed. Only a regular file is read: anything else in its place, a
// link that leads nowhere included, is NotAFile, never Absent.
ChecksumFile ReadChecksumFile(const std::string& path);
// The entries of a checksum file's text; false when any line is not one.
bool ParseChecksumLines(const std::string& text, std::map<std::string, std::string>& digests);

// The SHA-256 of a regular file, in lower-case hex; empty when it cannot be read whole.
std::string FileSha256(const std::string& path);

// The firmware package's files against the checksum file beside them.
enum class PackageCheck {
    NoChecksumFile,  // a user's own firmware: sent as it is, recorded as unchecked
    Matches,
    ChecksumFileNotAFile,
    ChecksumFileTooLarge,
    ChecksumFileUnreadable,
    ChecksumFileMalformed,
    DescriptionNotListed,
    FirmwareNotListed,
    DescriptionDiffers,
    FirmwareDiffers,
};

struct PackageCheckResult {
    PackageCheck status = PackageCheck::NoChecksumFile;
    std::string firmwareSha256;  // as the checksum file lists it, once it matched
};

// folder ends in its separator; firmwareName as the description's line 2 gives it.
PackageCheckResult CheckPackageFiles(const std::string& folder, const std::string& firmwareName);
