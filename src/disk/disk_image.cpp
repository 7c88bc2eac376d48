#include "disk/disk_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>

#include "core/input_file_name.h"
#include "disk/head_counters.h"
#include "disk/hfe_image.h"

namespace sonavel {

namespace {

const char* const imageExtensions[] = {".IMG", ".HFE"};

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return text;
}

bool ends_with_image_extension(const std::string& path) {
    const std::string name = upper(path);
    for (const char* extension : imageExtensions) {
        const std::string ending = extension;
        if (name.size() > ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            return true;
    }
    return false;
}

std::string without_trailing_blanks(std::string name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

} // namespace

std::optional<DiskImageName> disk_image_name(const std::string& input) {
    if (ends_with_image_extension(input)) return DiskImageName{input, ""};
    // The last ':' that follows an image's name; disk names may hold ':' themselves.
    for (size_t colon = input.find(':'); colon != std::string::npos;
         colon = input.find(':', colon + 1))
        if (ends_with_image_extension(input.substr(0, colon)))
            return DiskImageName{input.substr(0, colon), input.substr(colon + 1)};
    return std::nullopt;
}

DiskError open_disk_image(const std::string& path, FzDisk& disk) {
    // Without waiting: a named pipe with no writer would otherwise block the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {DiskError::CannotOpen, 0, 0, errno};
    struct stat info {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!regular) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        return folder ? DiskError{DiskError::CannotOpen, 0, 0, EISDIR}
                      : DiskError{DiskError::NotRegular};
    }
    // Read once, straight into the buffer the disk keeps; nothing past what an image can use.
    DiskBytes bytes(std::min<size_t>(size_t(info.st_size), MaxDiskImageFileBytes));
    size_t got = 0;
    int failure = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failure = errno;
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    if (failure) return {DiskError::CannotOpen, 0, 0, failure};
    bytes.resize(got); // a file that shrank since fstat
    return read_disk_image(std::move(bytes), disk);
}

DiskError read_disk_image(const std::vector<uint8_t>& bytes, FzDisk& disk) {
    return read_disk_image(DiskBytes(bytes.begin(), bytes.end()), disk);
}

DiskError read_disk_image(DiskBytes bytes, FzDisk& disk) {
    disk = FzDisk{};
    if (is_hfe(bytes.data(), bytes.size())) {
        const DiskError error = decode_hfe(bytes.data(), bytes.size(), disk);
        if (error.kind != DiskError::None) return error;
    } else if (bytes.size() == DiskImageBytes) {
        disk.sectors = std::move(bytes);
    } else {
        return {DiskError::NotADiskImage};
    }
    return read_directory(disk);
}

const DiskFile* find_disk_file(const FzDisk& disk, const std::string& selector) {
    if (!selector.empty() && selector.size() <= 2 &&
        std::all_of(selector.begin(), selector.end(),
                    [](char c) { return isdigit(static_cast<unsigned char>(c)) != 0; })) {
        const size_t place = std::stoul(selector);
        return place >= 1 && place <= disk.files.size() ? &disk.files[place - 1] : nullptr;
    }
    const std::string wanted = upper(without_trailing_blanks(selector));
    for (const DiskFile& file : disk.files)
        if (upper(file.name) == wanted) return &file;
    return nullptr;
}

std::string pick_disk_file(const FzDisk& disk, const std::string& selector, const DiskFile** file) {
    *file = find_disk_file(disk, selector);
    if (!*file) return "the disk holds no file " + selector;
    if (!loadable_disk_file(**file))
        return disk_file_type_name((*file)->type) + " files hold no parameter data";
    return "";
}

DiskError read_disk_dump(const FzDisk& disk, const DiskFile& file, std::vector<uint8_t>* content,
                         ParameterImage& image, DumpReadResult* result) {
    const DiskError error = read_file_content(disk, file, content);
    if (error.kind != DiskError::None) return error;
    DumpFileReader reader;
    *result = {};
    result->error = reader.open_bytes(content->data(), content->size(),
                                      static_cast<DumpKind>(file.type), image);
    if (result->error == DumpReadError::None) result->error = reader.read_further_blocks(image);
    result->header = reader.header();
    result->headless = reader.headless();
    result->countsInferred = reader.counts_inferred();
    result->blocksRead = std::max(reader.parameter_block_count(), 1);
    if (result->error == DumpReadError::Incomplete ||
        (result->error == DumpReadError::None &&
         content->size() < size_t(result->header.lengthBlocks) * DiskSectorSize))
        return {DiskError::ShorterThanHead, file.entry};
    if (result->error != DumpReadError::None) return {DiskError::NotADump, file.entry};
    return {};
}

std::string read_named_disk_dump(const DiskImageName& name, ParameterImage& image,
                                 NamedDiskDump* dump) {
    if (name.selector.empty())
        return name.path + " is a whole disk: name one of its files as " + name.path + ":NAME or " +
               name.path + ":N";
    FzDisk disk;
    DiskError error = open_disk_image(resolve_input_name(name.path), disk);
    if (error.kind != DiskError::None) return name.path + ": " + disk_error_text(error);
    const DiskFile* file = nullptr;
    if (std::string refusal = pick_disk_file(disk, name.selector, &file); !refusal.empty())
        return name.path + ": " + refusal;
    dump->fileName = file->name;
    error = read_disk_dump(disk, *file, &dump->content, image, &dump->result);
    if (error.kind != DiskError::None)
        return name.path + ":" + file->name + ": " + disk_error_text(error);
    dump->headDisagreement = head_counters_disagreement(*file, dump->result.header);
    return "";
}

} // namespace sonavel
