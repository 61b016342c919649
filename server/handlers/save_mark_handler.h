#pragma once
// Request SaveMark (4), both kinds (save_mark.h): markNextWrite keeps the
// mark in the session's memory for its next write; findMark answers from the
// write journal what the mark's write made, reading beside the writer.
#include "common/protocol/www_connection.h"

class zelboDatabase;

int handleSaveMark(WWWconnection &connection, zelboDatabase &database);
