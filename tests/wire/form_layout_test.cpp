/*
 * Drives every form case three ways. Packing the sample must give the hand-written bytes.
 * Unpacking those bytes and repacking must reproduce them while consuming the whole body. Every
 * truncated body must throw MalformedMessage. A final test expects text that has no Big5 form to
 * be refused both when packing and when unpacking.
 */
#include "form_cases.h"

#include "common/protocol/protocol_error.h"
#include "common/protocol/wire_values.h"
#include "common/wire/record_forms.h"

#include <gtest/gtest.h>

TEST(RecordForms, EachFormHasItsByteLayoutAndReadsBackWhole) {
    for (const FormCase &form : allFormCases()) {
        SCOPED_TRACE(form.form);
        WWWconnection connection;
        form.packSample(connection);
        EXPECT_EQ(packedBytes(connection), form.expected);

        // The same connection is reused; unpackAndRepack clears the earlier output before writing.
        receiveBody(connection, form.expected);
        form.unpackAndRepack(connection);
        EXPECT_EQ(connection.inputPosition, form.expected.size()) << "read position must end behind the form";
        EXPECT_EQ(packedBytes(connection), form.expected);
    }
}

TEST(RecordForms, EveryCutOfAFormIsRefusedWithoutReadingPastIt) {
    for (const FormCase &form : allFormCases()) {
        SCOPED_TRACE(form.form);
        // Cuts run from 0 to size minus 1, so every proper prefix, including the empty one, is
        // tried in a buffer of exactly that size.
        for (std::size_t cut = 0; cut < form.expected.size(); ++cut) {
            SCOPED_TRACE(cut);
            WWWconnection connection;
            receiveBody(connection, Bytes(form.expected.begin(), form.expected.begin() + cut));
            EXPECT_THROW(form.unpackFresh(connection), MalformedMessage);
        }
    }
}

TEST(RecordForms, TextsWithoutABig5FormAreRefusedBothWays) {
    Product product;
    product.name = "😀";
    WWWconnection out;
    EXPECT_THROW(packProduct(product, out), UnencodableText);

    // A lone Big5 lead byte where the code should be.
    Bytes body;
    // appendText adds a NUL after the lone lead byte. The rest of the body is a complete category:
    // name text, int32 oid and int8 version.
    appendText(body, "\xA1");
    appendText(body, "name");
    appendInt32(body, 1);
    appendInt8(body, 0);
    WWWconnection in;
    receiveBody(in, body);
    ProductCategory category;
    EXPECT_THROW(unpackProductCategory(category, in), ProtocolError);
}
