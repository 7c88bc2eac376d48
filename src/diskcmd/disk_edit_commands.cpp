#include "diskcmd/disk_edit_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/dump_header.h"
#include "core/glyph_text.h"
#include "core/headless_dump.h"
#include "core/input_file_name.h"
#include "core/parameter_image.h"
#include "disk/disk_image.h"
#include "disk/disk_names.h"
#include "disk/disk_writer.h"

namespace sonavel {

namespace {

constexpr const char* ForceHint = "; --force replaces it";

bool regular_file(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// FILE or FILE:NAME: the file is the longest start of arg before a ':' that names a regular file
// (file names may hold ':'), the whole of arg when it names one.
void split_put_argument(const std::string& arg, std::string* path, std::string* name) {
    *path = arg;
    name->clear();
    if (regular_file(resolve_input_name(arg))) return;
    for (size_t colon = arg.rfind(':'); colon != std::string::npos && colon > 0;
         colon = arg.rfind(':', colon - 1))
        if (regular_file(resolve_input_name(arg.substr(0, colon)))) {
            *path = arg.substr(0, colon);
            *name = arg.substr(colon + 1);
            return;
        }
}

// The bytes of a dump file, read at once into a buffer that is not filled first; empty, or why
// they cannot be read.
std::string read_dump_bytes(const std::string& path, DiskBytes* bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::string("cannot be opened (") + strerror(errno) + ")";
    struct stat info {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    bytes->resize(regular ? size_t(info.st_size) : 0);
    size_t got = 0;
    int failure = 0;
    while (got < bytes->size()) {
        const ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failure = errno;
        if (n <= 0) break;
        got += size_t(n);
    }
    close(fd);          // NOLINT(bugprone-unused-return-value): read only: nothing to report
    bytes->resize(got); // a file that shrank since fstat
    if (!regular) return "is not a regular file";
    if (failure) return std::string("cannot be read (") + strerror(failure) + ")";
    return "";
}

// A dump's type on the disk: its header's kind, or for one without the header the kind its file
// name's extension gives.
bool dump_type(const std::string& path, const DiskBytes& bytes, DiskFileType* type) {
    if (bytes.size() >= size_t(ImageBlockSize)) {
        DumpFileHeader header;
        memcpy(&header, bytes.data() + HeaderOffset, sizeof header);
        if (header.magic1 == DumpMagic1 && header.magic2 == DumpMagic2) {
            *type = DiskFileType(header.kind);
            return true;
        }
    }
    const std::optional<DumpKind> kind = kind_for_extension(path);
    if (kind) *type = DiskFileType(*kind);
    return kind.has_value();
}

std::string summary(const std::string& imageName, const FzDisk& disk) {
    return imageName + ": " + std::to_string(disk.files.size()) +
           (disk.files.size() == 1 ? " file, " : " files, ") + std::to_string(disk.freeSectors) +
           " free sectors.";
}

// One file of an image named DISK.IMG:NAME or DISK.IMG:N, as its directory entry.
struct NamedFile {
    std::string imageName;
    int entry;
};

} // namespace

int put_files(const DiskCommandRun& run, const std::string& imageName,
              const std::vector<std::string>& files) {
    if (std::string refusal = image_name_refusal(imageName); !refusal.empty())
        return run.fail(refusal);
    ImageToChange image;
    if (std::string refusal = open_image_to_change(run, imageName, true, &image); !refusal.empty())
        return run.fail(refusal);
    std::vector<std::string> told;
    for (const std::string& arg : files) {
        std::string path, givenName;
        split_put_argument(arg, &path, &givenName);
        DiskBytes bytes;
        if (std::string error = read_dump_bytes(resolve_input_name(path), &bytes); !error.empty())
            return run.fail(path + " " + error + "; nothing written");
        DiskFileType type;
        if (!dump_type(path, bytes, &type))
            return run.fail(path + " has no header, and its name gives no kind of dump (.FZF, "
                                   ".FZP, .FZB, .FZV or .FZE); nothing written");
        const std::string name =
            givenName.empty()
                ? default_disk_file_name(bytes.data(), bytes.size(), DumpKind(type), path)
                : disk_name_form(givenName);
        if (const std::string refusal = disk_name_refusal(name);
            givenName.empty() && !refusal.empty())
            return run.fail(path + ": its default name \"" + glyph_text(name) + "\" " + refusal +
                            "; give one as " + path + ":NAME; nothing written");
        const DiskChange change =
            add_disk_file(image.disk, {name, type, bytes.data(), bytes.size()}, run.force);
        if (!change.refusal.empty())
            return run.fail(path + ": " + glyph_text(change.refusal) +
                            (change.nameTaken ? ForceHint : "") + "; nothing written");
        const DiskFile& added =
            *std::find_if(image.disk.files.begin(), image.disk.files.end(),
                          [&](const DiskFile& file) { return disk_name_form(file.name) == name; });
        told.push_back(path + " -> " + imageName + ":" + name + " (" +
                       disk_file_type_name(added.type) + ", " + std::to_string(added.blocks) +
                       (added.blocks == 1 ? " block)" : " blocks)"));
        for (const std::string& note : change.notes) told.push_back(path + ": " + note);
    }
    if (std::string failure = write_image_back(image, run.watch); !failure.empty())
        return run.fail(failure);
    for (const std::string& line : told) run.tell(line);
    run.tell(summary(imageName, image.disk));
    return 0;
}

int delete_files(const DiskCommandRun& run, const std::vector<std::string>& names) {
    // Every file is picked before any is deleted, so that places count in the image as it was.
    std::vector<std::string> imageNames;
    std::vector<ImageToChange> images;
    std::vector<NamedFile> picked;
    for (const std::string& arg : names) {
        const std::optional<DiskImageName> name = disk_image_name(arg);
        if (!name || name->selector.empty())
            return run.fail(arg + ": name a file of a disk image, DISK.IMG:NAME or DISK.IMG:N");
        const auto known = std::find(imageNames.begin(), imageNames.end(), name->path);
        if (known == imageNames.end()) {
            images.emplace_back();
            if (std::string refusal = open_image_to_change(run, name->path, false, &images.back());
                !refusal.empty())
                return run.fail(refusal);
            imageNames.push_back(name->path);
        }
        const size_t image = size_t(std::find(imageNames.begin(), imageNames.end(), name->path) -
                                    imageNames.begin());
        const DiskFileChoice choice = select_disk_file(images[image].disk, *name, NameForm::Glyphs);
        if (!choice.file) return run.fail(name->path + ": " + choice.refusal + "; nothing deleted");
        picked.push_back({name->path, choice.file->entry});
    }
    std::vector<std::string> told;
    for (size_t image = 0; image < images.size(); ++image) {
        for (const NamedFile& file : picked) {
            if (file.imageName != imageNames[image]) continue;
            FzDisk& disk = images[image].disk;
            const auto found =
                std::find_if(disk.files.begin(), disk.files.end(),
                             [&](const DiskFile& f) { return f.entry == file.entry; });
            if (found == disk.files.end()) continue; // named twice
            told.push_back(file.imageName + ":" + glyph_text(found->name) + " deleted");
            delete_disk_file(disk, file.entry);
        }
        if (std::string failure = write_image_back(images[image], run.watch); !failure.empty())
            return run.fail(failure);
    }
    for (const std::string& line : told) run.tell(line);
    for (size_t image = 0; image < images.size(); ++image)
        run.tell(summary(imageNames[image], images[image].disk));
    return 0;
}

int rename_file(const DiskCommandRun& run, const std::string& name, const std::string& newName) {
    const std::optional<DiskImageName> named = disk_image_name(name);
    if (!named || named->selector.empty())
        return run.fail(name + ": name a file of a disk image, DISK.IMG:NAME or DISK.IMG:N");
    ImageToChange image;
    if (std::string refusal = open_image_to_change(run, named->path, false, &image);
        !refusal.empty())
        return run.fail(refusal);
    const DiskFileChoice choice = select_disk_file(image.disk, *named, NameForm::Glyphs);
    if (!choice.file) return run.fail(named->path + ": " + choice.refusal + "; nothing renamed");
    const std::string oldName = choice.file->name, diskName = disk_name_form(newName);
    const DiskChange change = rename_disk_file(image.disk, choice.file->entry, diskName, run.force);
    if (!change.refusal.empty())
        return run.fail(named->path + ": " + glyph_text(change.refusal) +
                        (change.nameTaken ? ForceHint : "") + "; nothing renamed");
    if (std::string failure = write_image_back(image, run.watch); !failure.empty())
        return run.fail(failure);
    run.tell(named->path + ":" + glyph_text(oldName) + " renamed " + diskName);
    return 0;
}

} // namespace sonavel
