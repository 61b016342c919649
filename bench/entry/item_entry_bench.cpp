// Times the entry of an item sheet into the purchase-order window, as "匯入"
// runs it, against a real server on loopback: a sheet of one barcode a row
// (default 20,000 rows, each a product of its own) entered into an empty
// order, then the same sheet again into the filled order (every row then
// adds to its line). Prints the seconds of each, and of the barcode
// look-ups alone, the part the server and the network take.
//
//     bench_item_entry [rows]        (runs offscreen without a display)
#include "client/documents/item_actions/barcode_lookup.h"
#include "client/documents/purchase/po_form.h"
#include "client/shell/modules/file_read_wait_box.h"
#include "client/shell/modules/request_wait_box.h"
#include "client/shell/spreadsheet/zelbo_excel.h"
#include "common/widgets/font_aliases.h"
#include "server/handlers/record_handlers.h"
#include "tests/server_support/test_server.h"

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

double secondsOf(const std::function<void()> &work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(const char *what, int rows, double seconds) {
    std::printf("%-44s %8d rows %9.3f s\n", what, rows, seconds);
    std::fflush(stdout);
}

std::string barcodeOf(int row) { return "47" + std::to_string(10000000 + row); }

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    useFontAliases();
    QApplication application(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 20000;

    TestServer server({[](RequestTable &table, zelboDatabase &database) { registerRecordHandlers(table, database); }});
    std::int32_t branch = 0;
    server.withDatabase([&](zelboDatabase &database) {
        Branch north;
        north.name = "北倉";
        branch = insertRecord(database, north);
        for (int row = 1; row <= rows; ++row) {
            Product product;
            product.id = "P" + std::to_string(100000 + row);
            product.name = "貨品" + std::to_string(row);
            product.barcode = barcodeOf(row);
            product.purchaseCost = float(row % 500) / 4;
            product.branchInfos = {{branch, 0, 0}};
            insertRecord(database, product);
        }
    });
    const auto connection = server.login();

    const std::string sheet = (server.folder() / "items.xlsx").string();
    {
        TZelboExcel book;
        book.setCellValue(1, 1, "條碼");
        book.setCellValue(2, 1, "數量");
        for (int row = 1; row <= rows; ++row) {
            book.setCellValue(1, row + 1, barcodeOf(row));
            book.setCellValue(2, row + 1, double(row % 7 + 1));
        }
        if (!book.saveAs(sheet)) {
            std::fprintf(stderr, "cannot write %s\n", sheet.c_str());
            return 1;
        }
    }

    report("barcode look-ups alone", rows, secondsOf([&] {
               for (int row = 1; row <= rows; ++row)
                   lookUpBarcode(*connection, BarcodeLookupKey::Purchase, branch, barcodeOf(row));
           }));

    useRequestWaitBox();
    useFileReadWaitBox();
    TPOForm window(nullptr);
    window.connection = connection.get();
    window.lookupBranch = branch;
    window.resize(900, 640);
    window.show();
    // The message at the end of an import is answered at once.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && !qobject_cast<QProgressDialog *>(modal)) modal->close();
    });
    closer.start(20);

    report("sheet into an empty order", rows, secondsOf([&] { window.importFile(QString::fromStdString(sheet)); }));
    report("the same sheet again (every row adds up)", rows,
           secondsOf([&] { window.importFile(QString::fromStdString(sheet)); }));
    std::printf("%-44s %8d rows, total %s\n", "lines in the order", window.rows() - 1,
                qPrintable(window.totalQuantity->text()));
    return 0;
}
