// Writing a dump file without the program's screen: the parameter blocks from an image, then the
// sample blocks of the original file as the program's save copies them (every block after the
// parameter blocks up to the header's length; none for effect data). The file is written under a
// temporary name in the output's folder, synced, and renamed over the output only when complete,
// so the output may be the original itself and a failure leaves it as it was.
#pragma once

#include <string>

#include "core/parameter_image.h"
#include "textform/text_form_fields.h"

// An empty string on success, else what failed.
std::string save_dump_atomically(const ParameterImage& image, const TextLayout& layout,
                                 const std::string& originalPath, const std::string& outputPath);
