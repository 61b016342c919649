#pragma once
// One sample of every wire form with the bytes it must produce, written by
// hand from the field tables of the forms.
#include "packed_body.h"

#include <functional>
#include <string>
#include <vector>

struct FormCase {
    std::string form;
    Bytes expected;
    // Packs the sample into `output`.
    std::function<void(WWWconnection &)> packSample;
    // Unpacks the body into a fresh record, then packs that record.
    std::function<void(WWWconnection &)> unpackAndRepack;
    // Unpacks the body into a fresh record.
    std::function<void(WWWconnection &)> unpackFresh;
};

std::vector<FormCase> allFormCases();

// A 60-byte font description with the face name NUL-terminated.
std::vector<std::int8_t> sampleFont();
