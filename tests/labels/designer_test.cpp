#include <gtest/gtest.h>
#include "client/documents/labels/barcode_net_form.h"
#include "tests/support/test_application.h"
TEST(Designer, Builds) { testApplication(); TBarcodeNetForm form(nullptr); }
