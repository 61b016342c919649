#include "client/app/module_registrations.h"

// A module whose window library is not linked yet keeps its action disabled
// in the main window; each library adds its registration call here.
void registerModuleWindows() {}
