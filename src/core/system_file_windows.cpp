// The system's files on Windows: the wide calls of the system under the C library's descriptors.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string_view>

#include "core/file_target.h"
#include "core/system_file.h"

namespace sonavel {

namespace {

// The system's errors a file call meets, as the error numbers the program reports; any other is
// an I/O error.
constexpr struct {
    DWORD error;
    int number;
} systemErrors[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_NET_NAME, ENOENT},
    {ERROR_INVALID_NAME, ENOENT},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EACCES},
    {ERROR_LOCK_VIOLATION, EACCES},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_NOT_SAME_DEVICE, EXDEV},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_CANT_RESOLVE_FILENAME, ELOOP},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_INVALID_HANDLE, EBADF},
};

int last_error_number() {
    const DWORD error = GetLastError();
    for (const auto& known : systemErrors)
        if (known.error == error) return known.number;
    return EIO;
}

// Sets errno from the system's last error; -1 for the caller to return.
int failed() {
    errno = last_error_number();
    return -1;
}

std::wstring wide(const std::string& path) {
    if (path.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, path.data(), int(path.size()), nullptr, 0);
    std::wstring text(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), int(path.size()), text.data(), length);
    return text;
}

std::string utf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string path(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), path.data(), length, nullptr,
                        nullptr);
    return path;
}

HANDLE handle_of(int descriptor) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

// Every kind of sharing: a file being read may be replaced or removed meanwhile, as on POSIX
// systems.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A descriptor of the C library for a handle; -1 with errno set, the handle closed.
int descriptor_of(HANDLE handle, int flags) {
    if (handle == INVALID_HANDLE_VALUE) return failed();
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        errno = EMFILE;
    }
    return descriptor;
}

bool is_folder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

// The end of the path's part up to the next separator from start.
size_t part_end(const std::string& path, size_t start) {
    const size_t end = path.find_first_of(FolderSeparators, start);
    return end == std::string::npos ? path.size() : end;
}

} // namespace

size_t path_root_length(const std::string& path) {
    if (path.size() >= 2 && path[1] == ':') return path.size() > 2 && is_separator(path[2]) ? 3 : 2;
    if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
        // \\server\share\ as one root
        const size_t share = part_end(path, 2);
        if (share == path.size()) return share;
        const size_t end = part_end(path, share + 1);
        return end == path.size() ? end : end + 1;
    }
    return !path.empty() && is_separator(path[0]) ? 1 : 0;
}

std::filesystem::path file_system_path(const std::string& path) {
    return std::filesystem::path(wide(path));
}

std::string utf8_path(const std::filesystem::path& path) {
    return utf8(path.native());
}

int open_for_reading(const std::string& path) {
    return descriptor_of(CreateFileW(wide(path).c_str(), GENERIC_READ, ShareAll, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
                         _O_RDONLY);
}

RegularInput open_regular_input(const std::string& path) {
    RegularInput input;
    const int descriptor = open_for_reading(path);
    if (descriptor < 0) {
        // A folder does not open as a file at all.
        input.systemError = is_folder(path) ? EISDIR : errno;
        return input;
    }
    LARGE_INTEGER size{};
    if (GetFileType(handle_of(descriptor)) != FILE_TYPE_DISK ||
        !GetFileSizeEx(handle_of(descriptor), &size)) {
        input.notRegular = true;
        _close(descriptor);
        return input;
    }
    input.descriptor = descriptor;
    input.size = size.QuadPart;
    return input;
}

long long read_once_at(int descriptor, long long offset, void* data, size_t count) {
    OVERLAPPED place{};
    place.Offset = DWORD(static_cast<unsigned long long>(offset));
    place.OffsetHigh = DWORD(static_cast<unsigned long long>(offset) >> 32);
    DWORD got = 0;
    if (ReadFile(handle_of(descriptor), data, DWORD(std::min<size_t>(count, 1u << 30)), &got,
                 &place))
        return got;
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : failed();
}

bool can_position(int descriptor) {
    if (GetFileType(handle_of(descriptor)) == FILE_TYPE_DISK) return true;
    errno = ESPIPE;
    return false;
}

long long write_some(int descriptor, const void* data, size_t count) {
    const unsigned wanted = unsigned(std::min<size_t>(count, 1u << 30));
    return _write(descriptor, data, wanted);
}

int close_file(int descriptor) {
    return _close(descriptor);
}

int remove_file(const std::string& path) {
    return DeleteFileW(wide(path).c_str()) ? 0 : failed();
}

// A symbolic link or junction is opened through to its file, whose final name then stands for
// the path; a link whose file does not exist cannot be followed.
bool follow_links(std::string& path, int& systemError) {
    const std::wstring name = wide(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return true;
    const HANDLE file = CreateFileW(name.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        systemError = last_error_number();
        return false;
    }
    std::wstring target(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, target.data(), DWORD(target.size()), 0);
    if (length >= target.size()) {
        target.resize(length);
        length = GetFinalPathNameByHandleW(file, target.data(), DWORD(target.size()), 0);
    }
    CloseHandle(file);
    if (length == 0 || length >= target.size()) {
        systemError = last_error_number();
        return false;
    }
    target.resize(length);
    // "\\?\C:\..." as the path of a drive's file.
    const std::wstring_view local = LR"(\\?\)";
    if (target.starts_with(local) && target.size() > 6 && target[5] == L':')
        target.erase(0, local.size());
    path = utf8(target);
    return true;
}

TargetFacts inspect_target(const std::string& path) {
    TargetFacts facts;
    const std::wstring name = wide(path);
    WIN32_FILE_ATTRIBUTE_DATA data;
    const bool found = GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data);
    if (found && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        facts.kind = TargetKind::Folder;
        return facts;
    }
    // A device's name (NUL, COM1 where there is one, with any extension) opens as a file that is
    // none, with or without attributes.
    const HANDLE file = CreateFileW(name.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    const bool opened = file != INVALID_HANDLE_VALUE;
    const bool disk = opened && GetFileType(file) == FILE_TYPE_DISK;
    if (opened) CloseHandle(file);
    if (!found && !opened) return facts; // a new file
    facts.kind = disk ? TargetKind::Regular : TargetKind::Other;
    if (found && disk && (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
        facts.writeError = EACCES;
    return facts;
}

int create_temporary_file(const std::string& folder, std::string& name) {
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::minstd_rand random(seed());
    const std::string start = folder + (is_separator(folder.back()) ? "" : "\\") + "FZ";
    for (int attempt = 0; attempt < 100; attempt++) {
        name = start;
        for (int i = 0; i < 6; i++) name += letters[random() % (sizeof letters - 1)];
        const HANDLE file = CreateFileW(wide(name).c_str(), GENERIC_READ | GENERIC_WRITE, ShareAll,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return descriptor_of(file, _O_RDWR);
        if (GetLastError() != ERROR_FILE_EXISTS) return failed();
    }
    errno = EEXIST;
    return -1;
}

// Windows files have no owner or mode the program could keep: the new file takes its folder's
// permissions.
int keep_owner_and_mode(int, bool, const FileKeeping&) {
    return 0;
}

int sync_to_disk(int descriptor) {
    return FlushFileBuffers(handle_of(descriptor)) ? 0 : failed();
}

// Written through, the new name is on the disk when the call returns.
bool replace_file(const std::string& from, const std::string& to, int (*sync)(int descriptor)) {
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | (sync ? MOVEFILE_WRITE_THROUGH : 0);
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), flags)) return true;
    failed();
    return false;
}

} // namespace sonavel
