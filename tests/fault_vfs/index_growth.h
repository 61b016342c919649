#pragma once
// The shared-memory index of a database's log first grows once the log
// holds more than 4062 frames. Tests that make that growth fail, or wait in
// it, fill the log up to a little below it first.
#include "common/db/zelbo_database.h"

#include <cstdint>

// Frames in the log of "QuilloNet" in the current folder, as long as it
// never started over.
std::int64_t logFrames();

// Fills that log (from a fresh database whose log does not start over) to
// about `frames` frames (3990: the next changes of a few dozen frames make
// the index grow; 4061: the next change does) with changes of its own.
void fillLogBelowIndexGrowth(zelboDatabase &db, std::int64_t frames = 3990);
