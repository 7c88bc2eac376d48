// Reading JSON text into a document, refusing what the JSON library would take in silence or fail
// on: nesting deeper than a limit (refused before anything deeper is read, so that no depth of
// brackets can exhaust the stack), a key given twice in one object (the last would win and hide the
// first), and a number too large for a double. Each refusal names the JSON path where it was found.
// The time taken grows with the text's length alone, however many members an object has.
#pragma once

#include <string>

#include "textform/text_form_document.h"

namespace sonavel {

// Parses text into document; an empty string on success, else "PATH: what is wrong". maxDepth is
// the number of arrays and objects that may be nested, the outermost one included.
std::string parse_document(const std::string& text, int maxDepth, TextDocument& document);

} // namespace sonavel
