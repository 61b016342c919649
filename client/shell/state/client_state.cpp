/*
 * Returns the one ClientState of the process, created on first use.
 */
#include "client/shell/state/client_state.h"

ClientState &clientState() {
    static ClientState state;
    return state;
}
