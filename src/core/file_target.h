// Where a file that replaces another really goes, and whether it may: a name that names a folder
// is no file name, a symbolic link is followed to the file it points to, and a file that is not
// regular or that the user may not write is left alone.
#pragma once

#include <string>

#include "core/system_file.h"

namespace sonavel {

enum class FileTargetError {
    None,
    NamesFolder,   // the name ends in a folder separator or names a folder
    NotRegular,    // a named pipe, a device, a socket
    NotWritable,   // read-only, or another user's file that would change owner
    LinkUnresolved // a chain of symbolic links too long, or unreadable
};

struct FileTarget {
    FileTargetError error = FileTargetError::None;
    int systemError = 0; // the system's error number of the failure, 0 when it has none
    std::string path;    // the file to replace: the name with its symbolic links followed
    bool exists = false;
    FileKeeping keeping; // of the existing file
};

// True when name ends in a folder separator, so that no file name is left after its folder.
bool ends_in_separator(const std::string& name);

// Looks at name as the target of a write.
FileTarget check_file_target(const std::string& name);

// The folder a path's file is in: "." for a bare name, the root for a file in it ("/", "C:\\"),
// "C:." for a name on a drive's current folder.
std::string folder_of(const std::string& path);

} // namespace sonavel
