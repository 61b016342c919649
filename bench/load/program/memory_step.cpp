#include "steps.h"

void runMemoryStep(const BenchOptions &) {}
