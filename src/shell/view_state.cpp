#include "shell/view_state.h"

ViewState viewState;

DumpLayout view_layout() {
    return {viewState.bankCount, viewState.voiceCount, viewState.effectPresent};
}
