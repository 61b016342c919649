#pragma once
// A delivery-note template as a shop would draw it up in a spreadsheet
// program: title and address merged over the top with the shop's logo beside
// them, labelled boxes for the customer (C8-C11) and the order (G8-G10),
// bordered line rows 15-26 (code A:B, name C:G, quantity H, each merged),
// a stale line left in row 20 by an earlier note, a formula that counts the
// lines (A28) and one that sums the quantities (H28), a column style (H)
// and a row style (row 29), a print area
// A1:H30 fitted to one A4 page, and a second sheet that is not to be printed.
#include <gtest/gtest.h>
#include <string>
#include <xlsxwriter.h>

inline void writeStyledTemplate(const std::string &path)
{
    lxw_workbook *workbook = workbook_new(path.c_str());
    ASSERT_NE(workbook, nullptr);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "送貨單");
    lxw_worksheet *notes = workbook_add_worksheet(workbook, "內部");

    auto format = [&](int size, bool bold) {
        lxw_format *made = workbook_add_format(workbook);
        format_set_font_name(made, "Noto Sans CJK TC");
        format_set_font_size(made, size);
        if (bold)
            format_set_bold(made);
        format_set_align(made, LXW_ALIGN_VERTICAL_CENTER);
        return made;
    };
    lxw_format *title = format(18, true);
    lxw_format *subtitle = format(14, true);
    lxw_format *small = format(9, false);
    lxw_format *label = format(10, true);
    lxw_format *box = format(11, false);
    format_set_bottom(box, LXW_BORDER_THIN);
    lxw_format *heading = format(10, true);
    format_set_border(heading, LXW_BORDER_MEDIUM);
    format_set_align(heading, LXW_ALIGN_CENTER);
    format_set_pattern(heading, LXW_PATTERN_SOLID);
    format_set_bg_color(heading, 0xD9D9D9);
    lxw_format *line = format(11, false);
    format_set_border(line, LXW_BORDER_THIN);
    lxw_format *quantity = format(11, false);
    format_set_border(quantity, LXW_BORDER_THIN);
    format_set_align(quantity, LXW_ALIGN_RIGHT);
    lxw_format *quantityColumn = format(11, false);
    format_set_align(quantityColumn, LXW_ALIGN_RIGHT);
    lxw_format *signRow = format(10, false);
    format_set_italic(signRow);

    const double widths[] = {12, 3, 26, 6, 6, 7, 14, 9};
    for (lxw_col_t column = 0; column < 8; ++column)
        worksheet_set_column(sheet, column, column, widths[column], column == 7 ? quantityColumn : nullptr);
    worksheet_set_row(sheet, 0, 30, nullptr);
    worksheet_merge_range(sheet, 0, 0, 0, 5, "大華文具有限公司", title);
    worksheet_merge_range(sheet, 1, 0, 1, 5, "送 貨 單", subtitle);
    worksheet_merge_range(sheet, 2, 0, 2, 5, "台北市中正區忠孝東路一段1號  電話 (02) 2345-6789", small);
    lxw_image_options logo = {};
    logo.x_offset = 20;
    logo.x_scale = 0.9;
    logo.y_scale = 0.9;
    worksheet_insert_image_opt(sheet, 0, 6, SPREADSHEET_FIXTURES "/logo.png", &logo);

    const char *customerLabels[] = {"客戶:", "地址:", "", ""};
    const char *orderLabels[] = {"單號:", "日期:", "備註:"};
    for (lxw_row_t row = 7; row <= 10; ++row) {
        worksheet_write_string(sheet, row, 0, customerLabels[row - 7], label);
        worksheet_merge_range(sheet, row, 2, row, 4, "", box);
        if (row <= 9) {
            worksheet_write_string(sheet, row, 5, orderLabels[row - 7], label);
            worksheet_merge_range(sheet, row, 6, row, 7, "", box);
        }
    }
    worksheet_merge_range(sheet, 13, 0, 13, 1, "貨品編號", heading);
    worksheet_merge_range(sheet, 13, 2, 13, 6, "貨品名稱", heading);
    worksheet_write_string(sheet, 13, 7, "數量", heading);
    for (lxw_row_t row = 14; row <= 25; ++row) {
        worksheet_merge_range(sheet, row, 0, row, 1, row == 19 ? "OLD-1" : "", line);
        worksheet_merge_range(sheet, row, 2, row, 6, row == 19 ? "舊貨品" : "", line);
        worksheet_write_string(sheet, row, 7, row == 19 ? "99" : "", quantity);
    }
    worksheet_merge_range(sheet, 27, 0, 27, 2, "", label);
    worksheet_write_formula_str(sheet, 27, 0, "=\"共 \"&COUNTA(A15:A26)&\" 項\"", label, "共 1 項");
    worksheet_write_string(sheet, 27, 6, "合計:", label);
    worksheet_write_formula_num(sheet, 27, 7, "=SUM(H15:H26)", quantity, 99);
    worksheet_set_row(sheet, 28, 18, signRow);
    worksheet_write_string(sheet, 29, 5, "簽收:", label);
    worksheet_merge_range(sheet, 29, 6, 29, 7, "", box);

    worksheet_set_paper(sheet, 9);
    worksheet_center_horizontally(sheet);
    worksheet_print_area(sheet, 0, 0, 29, 7);
    worksheet_fit_to_pages(sheet, 1, 0);
    worksheet_write_string(notes, 0, 0, "內部備註 不印出", nullptr);
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
}
