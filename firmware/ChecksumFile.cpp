// The package's checksum file, read once at start, and the check of the files it lists.
#include "firmware/ChecksumFile.h"

#include <vector>

#include "firmware/FirmwarePackage.h"
#include "platform/File.h"
#include "platform/Sha256.h"

namespace {

// A SHA-256 digest has 32 bytes, written as two hex digits each.
constexpr std::size_t kDigestLength = 64;

bool IsHexDigest(const std::string& text) {
    if (text.size() != kDigestLength) return false;
    return text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

// Digests are compared as text, so both letter cases must first become one.
std::string LowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// sha256sum writes a name holding a backslash or a line break as "\\" and "\n", and marks
// such a line with a leading backslash.
bool Unescape(const std::string& escaped, std::string& name) {
    // On failure name may be left partly filled, so it is of use only after a true return.
    name.clear();
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            name += escaped[i];
            continue;
        }
        // Steps on to the character after the backslash; a backslash at the very end has none and
        // fails. The four characters a, backslash, n, b become a, a line break and b.
        if (++i == escaped.size()) return false;
        if (escaped[i] == '\\') name += '\\';
        else if (escaped[i] == 'n') name += '\n';
        else return false;
    }
    return true;
}

// "<digest> <mode><name>": the mode is a blank for text, '*' for binary.
bool ParseLine(std::string line, std::string& name, std::string& digest) {
    const bool escaped = !line.empty() && line[0] == '\\';
    // With the mark gone, the digest starts at index 0 for both kinds of line and the fixed
    // positions below hold.
    if (escaped) line.erase(0, 1);
    // The shortest valid line has 67 characters: 64 digits, a blank, the mode and one character of
    // name. The length test comes first, so indexes 64 and 65 exist.
    if (line.size() < kDigestLength + 3 || line[kDigestLength] != ' ') return false;
    const char mode = line[kDigestLength + 1];
    if (mode != ' ' && mode != '*') return false;
    digest = line.substr(0, kDigestLength);
    if (!IsHexDigest(digest)) return false;
    digest = LowerCase(digest);
    // Everything from index 66 on is the name, so blanks inside or at the end of it are kept.
    const std::string rest = line.substr(kDigestLength + 2);
    // Without the leading mark, a backslash in the name is an ordinary character and is taken as
    // it stands.
    if (!escaped) name = rest;
    return escaped ? Unescape(rest, name) : true;
}

// The text's lines without their line ends; the last may end without one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Drops the carriage return of a CRLF line end, which would otherwise become part of the
        // file name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        // When no line break was found this passes the text's size and ends the loop. A text
        // ending in a line break gives no extra empty line.
        start = end + 1;
    }
    return lines;
}

// At most kLargestChecksumFile bytes of a regular file; a longer file is TooLarge however it
// grew after it was opened.
ChecksumFileStatus ReadBoundedFile(const std::string& path, std::string& text) {
    platform::File file;
    if (!file.Open(path, platform::File::Mode::Read)) {
        const platform::OpenProblem problem = file.Problem();
        const bool notAFile = problem == platform::OpenProblem::NotAFile || problem == platform::OpenProblem::Folder;
        return notAFile ? ChecksumFileStatus::NotAFile : ChecksumFileStatus::Unreadable;
    }
    // Refuses a long file before reading any of it; the check inside the loop covers growth after
    // this point.
    if (file.Length() > kLargestChecksumFile) return ChecksumFileStatus::TooLarge;
    char block[4096];
    // 0 is the end of the file and a negative count is a failure, so a partly read text is never
    // reported as Read.
    for (std::int64_t got; (got = file.Read(block, sizeof block)) != 0;) {
        if (got < 0) return ChecksumFileStatus::Unreadable;
        text.append(block, static_cast<std::size_t>(got));
        if (std::int64_t(text.size()) > kLargestChecksumFile) return ChecksumFileStatus::TooLarge;
    }
    return ChecksumFileStatus::Read;
}

}  // namespace

// All or nothing: one malformed line rejects the whole text, and so does a text with no entries.
// After a false return digests may still hold the lines before the bad one and must not be used.
bool ParseChecksumLines(const std::string& text, std::map<std::string, std::string>& digests) {
    digests.clear();
    for (const std::string& line : Lines(text)) {
        if (line.empty()) continue;  // as sha256sum -c reads it
        std::string name;
        std::string digest;
        if (!ParseLine(line, name, digest) || name.empty()) return false;
        // emplace keeps an existing entry. The same name may be listed twice with the same digest,
        // but two different digests for it reject the text.
        const auto [entry, added] = digests.emplace(name, digest);
        if (!added && entry->second != digest) return false;
    }
    return !digests.empty();
}

ChecksumFile ReadChecksumFile(const std::string& path) {
    ChecksumFile file;
    const platform::PathKind kind = platform::KindOfPath(path);
    // Absent only when nothing at all has the name: a link to nowhere is something.
    if (kind == platform::PathKind::Absent && !platform::FileExists(path)) return file;
    // Decided from the kind of path, so a folder is refused before any attempt to open it.
    if (kind != platform::PathKind::RegularFile) {
        file.status = ChecksumFileStatus::NotAFile;
        return file;
    }
    std::string text;
    file.status = ReadBoundedFile(path, text);
    if (file.status != ChecksumFileStatus::Read) return file;
    file.status = ParseChecksumLines(text, file.digests) ? ChecksumFileStatus::Read : ChecksumFileStatus::Malformed;
    return file;
}

// Hashes the file block by block, so memory use does not grow with its size. A file that cannot be
// opened or read gives an empty string, which cannot equal a listed 64-digit digest, so
// CheckPackageFiles reports it as differing.
std::string FileSha256(const std::string& path) {
    platform::File file;
    if (!file.Open(path, platform::File::Mode::Read, kLargestPackageFile)) return std::string();
    platform::Sha256 hash;
    char block[65536];
    for (std::int64_t got; (got = file.Read(block, sizeof block)) != 0;) {
        if (got < 0) return std::string();
        hash.Update(block, static_cast<std::size_t>(got));
    }
    return hash.HexDigest();
}

// The folder must end in a slash, since file names are appended to it directly. The first problem
// found is the one reported: the checksum file itself, then a missing listing, then differing
// contents, with the description before the firmware.
PackageCheckResult CheckPackageFiles(const std::string& folder, const std::string& firmwareName) {
    PackageCheckResult result;
    const ChecksumFile sums = ReadChecksumFile(folder + kChecksumFileName);
    switch (sums.status) {
        // No checksum file leaves the result at its defaults, and neither package file is hashed.
        case ChecksumFileStatus::Absent: return result;
        case ChecksumFileStatus::NotAFile: result.status = PackageCheck::ChecksumFileNotAFile; return result;
        case ChecksumFileStatus::TooLarge: result.status = PackageCheck::ChecksumFileTooLarge; return result;
        case ChecksumFileStatus::Unreadable: result.status = PackageCheck::ChecksumFileUnreadable; return result;
        case ChecksumFileStatus::Malformed: result.status = PackageCheck::ChecksumFileMalformed; return result;
        case ChecksumFileStatus::Read: break;
    }
    // Names are looked up exactly, letter case included, and both must be listed before either
    // file is read.
    const auto description = sums.digests.find(kDescriptionFileName);
    const auto firmware = sums.digests.find(firmwareName);
    if (description == sums.digests.end()) result.status = PackageCheck::DescriptionNotListed;
    else if (firmware == sums.digests.end()) result.status = PackageCheck::FirmwareNotListed;
    else if (FileSha256(folder + kDescriptionFileName) != description->second)
        result.status = PackageCheck::DescriptionDiffers;
    else if (FileSha256(folder + firmwareName) != firmware->second) result.status = PackageCheck::FirmwareDiffers;
    else {
        result.status = PackageCheck::Matches;
        // Filled in only on a full match, when the listed digest and the one computed from the
        // file are the same.
        result.firmwareSha256 = firmware->second;
    }
    return result;
}
