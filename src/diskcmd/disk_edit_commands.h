// The commands that change the files of an image: --put, --delete and --rename. Each image is
// read once, changed in memory and written back once; a refusal leaves every image as it was.
#pragma once

#include <string>
#include <vector>

#include "diskcmd/disk_command_run.h"

namespace sonavel {

int put_files(const DiskCommandRun& run, const std::string& imageName,
              const std::vector<std::string>& files);
int delete_files(const DiskCommandRun& run, const std::vector<std::string>& names);
int rename_file(const DiskCommandRun& run, const std::string& name, const std::string& newName);

} // namespace sonavel
