#include "diskcmd/disk_file_commands.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "core/dump_reader.h"
#include "core/dump_writer.h"
#include "core/glyph_text.h"
#include "core/headless_dump.h"
#include "core/input_file_name.h"
#include "core/sample_sources.h"
#include "disk/disk_image.h"
#include "disk/disk_image_writer.h"
#include "disk/disk_names.h"
#include "disk/disk_writer.h"
#include "export/safe_file_name.h"

namespace sonavel {

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

bool same_file(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

// A file of a disk extracted by default: beside the image, its name made safe for a file name,
// with the extension of its kind.
std::string default_extract_name(const std::string& imagePath, const std::string& label,
                                 DumpKind kind) {
    const std::string safe = safe_name(label);
    const std::filesystem::path folder = std::filesystem::path(imagePath).parent_path();
    return (folder / ((safe.empty() ? "_" : safe) + extension_for_kind(kind))).string();
}

} // namespace

int extract_file(const DiskCommandRun& run, const std::string& name, const std::string& outName) {
    const std::optional<DiskImageName> named = disk_image_name(name);
    if (!named || named->selector.empty())
        return run.fail(name + ": name a file of a disk image, DISK.IMG:NAME or DISK.IMG:N");
    const std::string imagePath = resolve_input_name(named->path);
    FzDisk disk;
    if (const DiskError error = open_disk_image(imagePath, disk); error.kind != DiskError::None)
        return run.fail(named->path + ": " + disk_error_text(error));
    const DiskFile* file = nullptr;
    if (std::string refusal = pick_disk_file(disk, *named, &file, NameForm::Glyphs);
        !refusal.empty())
        return run.fail(named->path + ": " + refusal);
    const std::string shown = named->path + ":" + glyph_text(file->name);
    std::vector<uint8_t> content;
    auto image = std::make_unique<ParameterImage>();
    DumpReadResult read;
    if (const DiskError error = read_disk_dump(disk, *file, &content, *image, &read);
        error.kind != DiskError::None)
        return run.fail(shown + ": " + disk_error_text(error));
    const std::string out = outName.empty()
                                ? default_extract_name(named->path, disk_file_label(disk, *file),
                                                       DumpKind(read.header.kind))
                                : outName;
    if (same_file(out, imagePath))
        return run.fail(out + " is the disk image itself; nothing written");
    if (!run.force && exists(out)) return run.fail(out + " exists already; --force replaces it");
    // As the screen's save writes a file from a disk: with the header, which a dump the sampler
    // wrote lacks, and the sample blocks from the content.
    // Silence for the blocks the content lacks.
    std::memcpy(image->bytes + HeaderOffset, &read.header, sizeof read.header);
    const std::span<const uint8_t> samples = std::span<const uint8_t>(content).subspan(
        std::min(content.size(), size_t(read.blocksRead) * ImageBlockSize));
    const DumpToWrite dump{*image, read.blocksRead,
                           samples_as_read(read.header, read.blocksRead, {{}, samples}), run.watch};
    const DumpWriteResult written = write_dump_file(dump, out);
    if (written.error != DumpWriteError::None)
        return run.fail(out + " " + dump_write_failure_text(written) + "; nothing written");
    run.tell(shown + " -> " + out);
    if (const int missing = disk_dump_missing_blocks(read, content.size()); missing > 0) {
        fprintf(run.err, "sonavel: %s lacks %d sample block%s: %s holds silence in their place\n",
                shown.c_str(), missing, missing == 1 ? "" : "s", out.c_str());
        return 2;
    }
    return 0;
}

int format_image(const DiskCommandRun& run, const std::string& imageName,
                 const std::string& diskName) {
    if (std::string refusal = image_name_refusal(imageName); !refusal.empty())
        return run.fail(refusal);
    if (!run.force && exists(imageName))
        return run.fail(imageName + " exists already; --force replaces it with an empty disk");
    const std::string name =
        diskName.empty() ? default_disk_name(imageName) : disk_name_form(diskName);
    if (const std::string refusal = disk_name_refusal(name); !refusal.empty())
        return run.fail("the disk name \"" + glyph_text(name) + "\" " + refusal +
                        "; nothing written");
    const FzDisk disk = empty_disk(name);
    const DumpWriteResult written =
        write_disk_image(imageName, disk, image_form_for_name(imageName), run.watch);
    if (written.error != DumpWriteError::None)
        return run.fail(imageName + " " + dump_write_failure_text(written) + "; nothing written");
    run.tell(imageName + ": an empty disk named " + name + ", " + std::to_string(disk.freeSectors) +
             " free sectors.");
    return 0;
}

int convert_image(const DiskCommandRun& run, const std::string& from, const std::string& to) {
    if (std::string refusal = image_name_refusal(to); !refusal.empty()) return run.fail(refusal);
    FzDisk disk;
    if (const DiskError error = open_disk_image(resolve_input_name(from), disk);
        error.kind != DiskError::None)
        return run.fail(from + ": " + disk_error_text(error));
    if (!disk.unreadable.empty() && !run.force)
        return run.fail(from + " has " + std::to_string(disk.unreadable.size()) + " unreadable " +
                        (disk.unreadable.size() == 1 ? "sector" : "sectors") + ", which " + to +
                        " would hold as zeros; --force converts it so");
    if (!run.force && exists(to)) return run.fail(to + " exists already; --force replaces it");
    const DumpWriteResult written = write_disk_image(to, disk, image_form_for_name(to), run.watch);
    if (written.error != DumpWriteError::None)
        return run.fail(to + " " + dump_write_failure_text(written) + "; nothing written");
    run.tell(from + " -> " + to);
    if (!disk.unreadable.empty())
        run.tell(to + ": the " + std::to_string(disk.unreadable.size()) +
                 " unreadable sectors of " + from + " hold zeros");
    return 0;
}

} // namespace sonavel
