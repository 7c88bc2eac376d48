#include "session/view_state.h"

namespace sonavel {

ViewState viewState;

DumpLayout view_layout() {
    return {viewState.bankCount, viewState.voiceCount, viewState.effectPresent,
            viewState.countsInferred};
}

} // namespace sonavel
