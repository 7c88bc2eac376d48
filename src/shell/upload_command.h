// The prompt's "u": the parameters in memory sent back to the sampler.
#pragma once

namespace sonavel {

// Uploads a full or parameter dump through the interface after the user confirms it and says when
// it is done; any other data is refused with a message box. A full dump that carries sample blocks
// asks whether to send them too, and is refused for that when its header's word at offset 12 does
// not count them or it lacks some. Failures are reported by the interface and transfer code.
void upload_command();

} // namespace sonavel
