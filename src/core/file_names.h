// File names as the user types them: a default extension when the name has none, an extension
// replaced. Only the last component of a path counts ('/' and '\\' both separate folders), so
// folders with dots in their names (./, ../, ~/.local, v1.2/) neither hide a missing extension nor
// get cut. And names made from a dump's text, safe on every file system.
#pragma once

#include <string>

namespace sonavel {

// name with extension appended when its last component holds no '.'.
std::string add_default_extension(const std::string& name, const char* extension);

// name cut at the first '.' of its last component, with extension appended; name unchanged when
// that component holds no '.'.
std::string replace_extension(const std::string& name, const char* extension);

// text with every character that some file system refuses in a name ('/', '\\', control
// characters, < > : " | ? *, and bytes outside ASCII) turned into '_', and the blanks and dots at
// its ends dropped.
std::string safe_name(const std::string& text);

} // namespace sonavel
