// The commands that make or copy whole images and files: --extract, --format and --convert.
#pragma once

#include <string>

#include "diskcmd/disk_command_run.h"

namespace sonavel {

int extract_file(const DiskCommandRun& run, const std::string& name, const std::string& outName);
int format_image(const DiskCommandRun& run, const std::string& imageName,
                 const std::string& diskName);
int convert_image(const DiskCommandRun& run, const std::string& from, const std::string& to);

} // namespace sonavel
