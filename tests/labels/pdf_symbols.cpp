/*
 * Turns a printed label run into text a test can compare. A printer callback writes the PDF;
 * pdfinfo counts its pages, pdftoppm renders one page as a grey PNG at pdfDotsPerInch, and zbarimg
 * decodes a separate picture of each cell cut from that page. The cuts use cellCorner and the
 * sheet layout, so they match the printed cells only if the layout is the one the run printed
 * with.
 */
#include "tests/labels/pdf_symbols.h"

#include <QTemporaryDir>

#include "tests/tools/tool_runner.h"

std::string missingPdfTools() {
    if (!toolAvailable("pdftoppm")) return "pdftoppm (poppler-utils) is not installed";
    if (!toolAvailable("zbarimg")) return "zbarimg (zbar-tools) is not installed";
    return {};
}

std::function<bool(QPrinter &)> printToPdf(const QString &path) {
    return [path](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    };
}

int pdfPageCount(const QString &pdf) {
    const std::string info = runTool({"pdfinfo", pdf.toStdString()}).output;
    const auto line = info.find("Pages:");
    // The offset 6 skips "Pages:"; stoi skips the blanks before the number. Without that line the
    // result is 0.
    return line == std::string::npos ? 0 : std::stoi(info.substr(line + 6));
}

QImage renderPdfPage(const QString &pdf, int page) {
    QTemporaryDir folder;
    const QString file = folder.filePath("page");
    const std::string number = std::to_string(page);
    runTool({"pdftoppm", "-r", std::to_string(pdfDotsPerInch), "-gray", "-png", "-singlefile", "-f", number, "-l",
             number, pdf.toStdString(), file.toStdString()});
    // With -singlefile, pdftoppm adds ".png" to the given name; the image is loaded before the
    // temporary folder is removed.
    return QImage(file + ".png");
}

std::vector<std::string> decodeCells(const QImage &page, const SheetLayout &layout, int columns, int rows) {
    QTemporaryDir folder;
    // Millimetres to dots at 300 per inch, truncated: 25.4 mm gives 300 dots.
    const auto dots = [](double mm) { return static_cast<int>(mm * pdfDotsPerInch / 25.4); };
    // One zbarimg run over every cell's picture; its XML names each source.
    std::vector<std::string> command = {"zbarimg", "--quiet", "--xml", "--nodbus"};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const CellCorner corner = cellCorner(layout, c, r);
            const QString file = folder.filePath(QString("cell%1.png").arg(r * columns + c));
            page.copy(dots(corner.x), dots(corner.y), dots(layout.cellWidth), dots(layout.cellHeight)).save(file);
            command.push_back(file.toStdString());
        }
    const std::string xml = runTool(command).output;
    std::vector<std::string> decoded;
    // Each <source> element is sliced up to the next one, and all of its CDATA texts are joined
    // with "|"; a source with no symbol yields "". The offset 9 is the length of "<![CDATA[". The
    // result keeps the order of the sources in the XML.
    for (std::size_t source = xml.find("<source"); source != std::string::npos;) {
        const std::size_t next = xml.find("<source", source + 1);
        const std::string part = xml.substr(source, next == std::string::npos ? std::string::npos : next - source);
        std::string text;
        for (std::size_t data = part.find("<![CDATA["); data != std::string::npos;
             data = part.find("<![CDATA[", data + 1)) {
            if (!text.empty()) text += "|";
            text += part.substr(data + 9, part.find("]]>", data) - data - 9);
        }
        decoded.push_back(text);
        source = next;
    }
    return decoded;
}
