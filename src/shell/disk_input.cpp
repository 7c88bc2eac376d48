#include "shell/disk_input.h"

#include <algorithm>

#include "core/input_file_name.h"
#include "data/disk_dump.h"
#include "disk/disk_image.h"
#include "disk/disk_listing.h"
#include "session/box_text.h"
#include "session/exit_program.h"
#include "session/listing_stream.h"
#include "session/message_box.h"
#include "session/shell_state.h"
#include "session/upper_case.h"
#include "shell/main_loop.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace sonavel {

namespace {

// what goes on lines of its own, broken between its clauses where it is too long for one.
void show_failure(const std::string& imageName, const std::string& what) {
    std::string text = " " + upper_case(imageName) + ": \n";
    for (const std::string& line : clause_lines(what + ".", BoxTextRoom - 2))
        text += " " + line + " \n";
    text += " Press any PC key. ";
    error_until_key(ErrorBox, text.c_str());
}

// The directory as the listing, then the program ends as after any listing.
[[noreturn]] void list_directory(const FzDisk& disk) {
    open_listing_file();
    listing_puts(disk_directory_text(disk).c_str());
    listing_puts("\nEnd of Listing");
    if (!listing_close_file()) {
        screen_printf("\nUnable to write the listing file.");
        exit_program(1);
    }
    exit_program(0);
}

// The file menu, until a file that loads is chosen (null after Esc).
const DiskFile* choose_disk_file(const FzDisk& disk, const std::string& imageName) {
    if (disk.files.empty()) {
        show_failure(imageName, "the disk holds no files");
        return nullptr;
    }
    std::string items;
    for (const DiskFile& file : disk.files) {
        std::string line = disk_file_line(file);
        std::replace(line.begin(), line.end(), '/', '-'); // '/' would split the item
        items += line + "/";
    }
    const std::string title =
        " Disk " + (disk.name.empty() ? upper_case(imageName) : disk.name) + " ";
    for (;;) {
        std::string writable = items;
        const int choice = choose_from_menu(writable.data(), title.c_str());
        if (choice < 1) return nullptr;
        const DiskFile& file = disk.files[size_t(choice - 1)];
        if (loadable_disk_file(file)) return &file;
        show_failure(imageName, disk_file_type_name(file.type) + " files hold no parameter data");
    }
}

} // namespace

bool is_disk_input(const std::string& inputName) {
    return disk_image_name(inputName).has_value();
}

bool load_disk_input() {
    const DiskImageName name = *disk_image_name(shellState.inputFileName);
    FzDisk disk;
    const DiskError error = open_disk_image(resolve_input_name(name.path), disk);
    if (error.kind != DiskError::None) {
        show_failure(name.path, disk_error_text(error));
        return false;
    }
    const DiskFile* file = nullptr;
    if (!name.selector.empty()) {
        if (std::string refusal = pick_disk_file(disk, name, &file, NameForm::Bytes);
            !refusal.empty()) {
            show_failure(name.path, refusal);
            return false;
        }
    } else if (shellState.listingMode != ListingMode::None) {
        list_directory(disk);
    } else {
        file = choose_disk_file(disk, name.path);
        if (!file) return false;
    }
    const std::string shownName = name.path + ":" + file->name;
    if (!load_disk_dump(disk, *file, shownName)) return false;
    shellState.inputFileName = shownName;
    return true;
}

} // namespace sonavel
