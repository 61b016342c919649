#include "steps.h"

void runPagingStep(const BenchOptions &) {}
