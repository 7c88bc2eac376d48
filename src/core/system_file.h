// The system's files as the program uses them, one set of calls with an implementation for POSIX
// systems and one for Windows: opens in binary mode that never wait, reads at an offset, what the
// target of a write is and what its replacement keeps of it, the wait for the disk, the replace,
// and the paths themselves. Paths are UTF-8 everywhere (made wide for the Windows calls).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace sonavel {

// The characters that end a folder's name in a path.
#ifdef _WIN32
inline constexpr const char* FolderSeparators = "/\\";
#else
inline constexpr const char* FolderSeparators = "/";
#endif

// Length of the root at the start of path that no folder can be cut from: "/" on POSIX systems; a
// drive ("C:", "C:\"), a server's share ("\\server\share\") or "\" on Windows; 0 for none.
size_t path_root_length(const std::string& path);

// A UTF-8 path for the standard library's file calls, and a name from them as UTF-8.
std::filesystem::path file_system_path(const std::string& path);
std::string utf8_path(const std::filesystem::path& path);

// Opens path for reading in binary mode; on Windows shared so that the file may be replaced or
// removed while it is open, as on POSIX systems. -1 with errno set when it cannot be.
int open_for_reading(const std::string& path);

// A file opened for reading only if it is a regular file, without waiting (a named pipe with no
// writer would otherwise block the open).
struct RegularInput {
    int descriptor = -1;     // -1 when it could not be opened or is not a regular file
    int systemError = 0;     // of a failure to open; EISDIR for a folder
    bool notRegular = false; // a named pipe, a device, a socket
    long long size = 0;      // bytes, as it was opened
};
RegularInput open_regular_input(const std::string& path);

// One read of up to count bytes of the file at offset: how many, 0 at its end, or -1 with errno
// set.
long long read_once_at(int descriptor, long long offset, void* data, size_t count);

// Reads up to count bytes of the file from offset on, fewer only where it ends or a read fails;
// how many. systemError gets the system's error number of a failed read, else 0.
size_t read_at(int descriptor, long long offset, void* data, size_t count, int& systemError);

// True when the file can be read at any place (a pipe cannot); errno set when not.
bool can_position(int descriptor);

// Writes up to count bytes; how many, or -1 with errno set.
long long write_some(int descriptor, const void* data, size_t count);

// Closes the descriptor: 0, or -1 with errno set (a write that failed only now).
int close_file(int descriptor);

// Removes a file: 0, or -1 with errno set.
int remove_file(const std::string& path);

// Follows path's symbolic links to the file they point to, each relative one from its link's
// folder (the last one's file may not exist yet); false with the system's error number when they
// cannot be followed.
bool follow_links(std::string& path, int& systemError);

// What a replacement keeps of the file it replaces: the owner, group and permission bits on POSIX
// systems. Windows has none of them: a new file takes the permissions of its folder.
struct FileKeeping {
    unsigned owner = 0;
    unsigned group = 0;
    unsigned mode = 0;
};

enum class TargetKind { Missing, Folder, Regular, Other };
// What is at a write's target, its links followed.
struct TargetFacts {
    TargetKind kind = TargetKind::Missing;
    int writeError = 0; // of a regular file: 0 when this user may replace it, else why not
    FileKeeping keeping;
};
TargetFacts inspect_target(const std::string& path);

// Creates a new file for writing in folder under a name no file has, and stores that name; its
// descriptor, or -1 with errno set.
int create_temporary_file(const std::string& folder, std::string& name);

// Gives a new file the owner, group and mode the old one had (exists: there was one), or the mode
// a new file gets; 0, or the system's error number when the owner cannot be kept.
int keep_owner_and_mode(int descriptor, bool exists, const FileKeeping& old);

// Waits until the file's data is on the disk: 0, or -1 with errno set.
int sync_to_disk(int descriptor);

// Gives the file at from the name to, replacing a file of that name. With a sync (sync_to_disk or
// one in its place) the new name is on the disk when the call returns; without, it may follow
// later. False with errno set when the name cannot be given.
bool replace_file(const std::string& from, const std::string& to, int (*sync)(int descriptor));

} // namespace sonavel
