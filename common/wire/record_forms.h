#pragma once
// Every record wire form: packers append a record to the body being built,
// unpackers read one from the body received (texts UTF-8 in the record, Big5
// on the wire). A field that runs past the end of the body, or a text with no
// Big5 form, throws a ProtocolError; fields a form does not carry are never
// touched.
#include "common/wire/barcode_setup_form.h"
#include "common/wire/category_forms.h"
#include "common/wire/document_forms.h"
#include "common/wire/employee_forms.h"
#include "common/wire/item_line_forms.h"
#include "common/wire/partner_forms.h"
#include "common/wire/product_forms.h"
#include "common/wire/product_summary.h"
