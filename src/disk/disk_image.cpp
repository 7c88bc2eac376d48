#include "disk/disk_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "core/byte_fields.h"
#include "core/glyph_text.h"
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

// The places (from 0) of the files whose name is name, ignoring case and trailing blanks.
std::vector<size_t> files_named(const FzDisk& disk, const std::string& name) {
    const std::string wanted = upper(trimmed_name(name.data(), name.size()));
    std::vector<size_t> named;
    for (size_t i = 0; i < disk.files.size(); ++i)
        if (upper(disk.files[i].name) == wanted) named.push_back(i);
    return named;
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
        ::close(fd); // NOLINT(bugprone-unused-return-value): read only: nothing to report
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
    ::close(fd); // NOLINT(bugprone-unused-return-value): read only: nothing to report
    if (failure) return {DiskError::CannotOpen, 0, 0, failure};
    bytes.resize(got); // a file that shrank since fstat
    DiskError error = read_disk_image(std::move(bytes), disk);
    // Of a file too large for an image only the start was read; its message names its whole size.
    const bool notAnImage =
        error.kind == DiskError::NotADiskImage || error.kind == DiskError::HfeCut;
    if (notAnImage && size_t(info.st_size) > MaxDiskImageFileBytes)
        error.imageBytes = size_t(info.st_size);
    return error;
}

DiskError read_disk_image(const std::vector<uint8_t>& bytes, FzDisk& disk) {
    return read_disk_image(DiskBytes(bytes.begin(), bytes.end()), disk);
}

DiskError read_disk_image(DiskBytes bytes, FzDisk& disk) {
    disk = FzDisk{};
    if (is_hfe(bytes.data(), bytes.size())) {
        const DiskError error = decode_hfe(bytes.data(), bytes.size(), disk);
        if (error.kind != DiskError::None) return error;
        disk.form = DiskImageForm::Hfe;
    } else if (bytes.size() == DiskImageBytes) {
        disk.sectors = std::move(bytes);
    } else {
        DiskError error{DiskError::NotADiskImage};
        error.imageBytes = bytes.size();
        return error;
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
    const std::vector<size_t> named = files_named(disk, selector);
    return named.size() == 1 ? &disk.files[named[0]] : nullptr;
}

DiskFileChoice select_disk_file(const FzDisk& disk, const DiskImageName& name, NameForm form) {
    if (const DiskFile* file = find_disk_file(disk, name.selector)) return {file, ""};
    const std::vector<size_t> named = files_named(disk, name.selector);
    if (named.size() < 2) return {nullptr, "the disk holds no file " + name.selector};
    std::string places;
    for (size_t i = 0; i < named.size(); ++i)
        places += (i == 0                  ? ""
                   : i + 1 == named.size() ? " or "
                                           : ", ") +
                  name.path + ":" + std::to_string(named[i] + 1);
    return {nullptr, std::to_string(named.size()) + " files are named " +
                         shown_name(disk.files[named[0]].name, form) +
                         "; name one by its place: " + places};
}

std::string pick_disk_file(const FzDisk& disk, const DiskImageName& name, const DiskFile** file,
                           NameForm form) {
    const DiskFileChoice choice = select_disk_file(disk, name, form);
    *file = choice.file;
    if (!*file) return choice.refusal;
    if (!loadable_disk_file(**file))
        return disk_file_type_name((*file)->type) + " files hold no parameter data";
    return "";
}

std::string disk_file_label(const FzDisk& disk, const DiskFile& file) {
    if (files_named(disk, file.name).size() < 2) return file.name;
    const size_t place = size_t(&file - disk.files.data()) + 1;
    return file.name + "-" + std::to_string(place);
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
    // Bytes 1012 and 1013 of a disk file hold the sampler's count of sample blocks, where a dump
    // file's header has the open count of an upload: a dump from a disk has none, as a download.
    if (!result->headless) {
        result->header.openCount = 0;
        memset(image.bytes + HeaderOffset + offsetof(DumpFileHeader, openCount), 0,
               sizeof result->header.openCount);
    }
    // A content cut among its parameter blocks is no dump; one cut among its sample blocks is read
    // as a dump file cut there is.
    if (result->error == DumpReadError::Incomplete) return {DiskError::ShorterThanHead, file.entry};
    if (result->error != DumpReadError::None) return {DiskError::NotADump, file.entry};
    return {};
}

int disk_dump_missing_blocks(const DumpReadResult& result, size_t contentBytes) {
    const int held = int(contentBytes / DiskSectorSize);
    if (!dump_copies_samples(result.header, result.blocksRead)) return 0;
    return std::max(0, int(result.header.lengthBlocks) - held);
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
    if (std::string refusal = pick_disk_file(disk, name, &file, NameForm::Glyphs); !refusal.empty())
        return name.path + ": " + refusal;
    dump->fileName = file->name;
    dump->label = disk_file_label(disk, *file);
    error = read_disk_dump(disk, *file, &dump->content, image, &dump->result);
    if (error.kind != DiskError::None)
        return name.path + ":" + glyph_text(file->name) + ": " + disk_error_text(error);
    dump->headDisagreement =
        head_counters_disagreement(*file, dump->result.header, NameForm::Glyphs);
    dump->missingSampleBlocks = disk_dump_missing_blocks(dump->result, dump->content.size());
    return "";
}

} // namespace sonavel
