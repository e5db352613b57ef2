#pragma once
// Plain files held open only for the length of one operation.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string>

namespace platform {

// A file opened for reading may be of any length unless the caller hands in a bound.
constexpr std::int64_t kAnyLength = std::numeric_limits<std::int64_t>::max();

// Why an Open failed: what a message names instead of a guess.
enum class OpenProblem {
    None,
    Absent,        // nothing has the name (or it went while it was being opened)
    Exists,        // something has the name already: a new file was asked for
    Locked,        // another opener holds the file
    Link,          // a symbolic link stands at the name
    Folder,
    NotAFile,      // a device, a pipe or anything else that is no regular file
    NoPermission,  // the user's own file, not writable for the user
    OtherOwner,    // a file of another user that this one may not write
    Other,
};

class File {
public:
    enum class Mode {
        Read,                // existing file, read only
        CreateReadWrite,     // created or emptied; never follows a symbolic link
        CreateNew,           // created; fails when anything has the name already; no other opener while open
        ReadWriteExclusive,  // existing regular file, never through a link; no other opener while open
    };

    File() = default;
    ~File() { Close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Fails for a folder, whatever the mode. For reading, fails for anything but a regular
    // file of at most longestRead bytes; a device or FIFO is not even opened.
    bool Open(const std::string& path, Mode mode, std::int64_t longestRead = kAnyLength);
    void Close();
    bool IsOpen() const { return m_handle != kNoHandle; }
    // Why the last Open failed; None after one that succeeded.
    OpenProblem Problem() const { return m_problem; }

    // Bytes read, 0 at the end, -1 on an input error.
    std::int64_t Read(void* buffer, std::size_t count);
    // False unless every byte was written.
    bool Write(const void* buffer, std::size_t count);
    bool Seek(std::int64_t offset);
    // Cuts the file back to length bytes: what a failed append had written goes again.
    bool Truncate(std::int64_t length);
    // -1 when the length cannot be read.
    std::int64_t Length() const;
    // Last modification in local calendar time; false when it cannot be converted.
    bool ModificationTime(std::tm& local) const;

private:
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t m_handle = kNoHandle;
    OpenProblem m_problem = OpenProblem::None;
};

bool FileExists(const std::string& path);

// The whole of a regular file of at most longest bytes; false for anything else.
bool ReadWholeFile(const std::string& path, std::string& text, std::int64_t longest = kAnyLength);

// What a path names, following links. A folder, a pipe, a device or a path that cannot be
// looked at is Other: nothing the program writes or reads as a file.
enum class PathKind { Absent, RegularFile, Other };
PathKind KindOfPath(const std::string& path);
// The path names a folder, following links.
bool IsFolder(const std::string& path);
// The path's last part is a symbolic link (on Windows any reparse point), wherever it leads.
bool IsSymbolicLink(const std::string& path);
// Both paths name one existing file, however each is spelled (links, "..", case).
bool SameFile(const std::string& a, const std::string& b);
// Puts from in the place of to in one step: to is never half written.
bool RenameFile(const std::string& from, const std::string& to);
// A real folder of the user's own: not a link, and on Linux owned by the user.
bool IsOwnFolder(const std::string& folder);
// Deletes the file if there is one; failures are of no interest to the callers.
void DeleteFileIfExists(const std::string& path);

}  // namespace platform
