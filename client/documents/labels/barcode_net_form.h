#pragma once
// TBarcodeNetForm ("條碼設定"), the label designer: shows the label settings
// record in its controls, previews a sheet of identical labels, prints the
// sheet a number of times, saves the barcode as a picture and hands the
// edited settings back. The purchase-order labels use it unseen to lay out
// and print their labels.
#include <QDialog>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "client/documents/labels/label_style.h"
#include "client/shell/modules/module_window.h"
#include "common/barcode/barcode.h"
#include "common/records/settings_records.h"

// The label settings a box of the designer could not be read into.
class LabelBoxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PagePreview;
class PageDocument;
class QAction;
class QCheckBox;
class QKeyEvent;
class QComboBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QSpinBox;

class TBarcodeNetForm : public QDialog, public ModuleWindow {
    Q_OBJECT
public:
    // A sheet run of more pages than this asks before it prints.
    static constexpr int pagesAskedAbout = 50;
    static constexpr int zoomStep = 10;

    explicit TBarcodeNetForm(QWidget *owner);

    void showSetup(const BarcodeSetup &setup);
    // Reads the controls into every field but version and oid. A box that
    // holds no number (or one out of its field's range) is named in a message
    // and leaves the record as it was: false.
    bool getSetup(BarcodeSetup &setup);

    // Draws one label of the current texts into the preview's current page.
    // False when the barcode fails its symbology's digit test (message shown,
    // barcode box emptied) or a box holds no number (that error is raised).
    bool drawLabel(int column, int row);

    // Takes the bar height and symbology of the controls and clears the
    // preview onto the chosen paper. Raises LabelBoxError.
    void beginPreview();

    // Opened as a module window: the connection is the opener's, lent.
    QDialog &window() override { return *this; }
    void setConnection(WWWconnection *lent) override { connection = lent; }
    // Reads the stored label settings and shows them with a fresh preview.
    // False (message shown) when they could not be read.
    void refresh() override { loadStoredSetup(); }
    bool loadStoredSetup();
    // Stores the settings of the controls over the record last read; false
    // (message shown, nothing sent) when a box holds no number or the sheet
    // has no rows or columns, and when the server refuses.
    bool storeSetup();

    WWWconnection *connection = nullptr;

    // True when the preview holds something to print.
    bool hasLabels() const;

    // Sets up the printer (by default the print dialog; tests print to PDF).
    std::function<bool(QPrinter &)> choosePrinter;
    // Picks a text colour (by default the colour dialog); invalid: cancelled.
    std::function<QColor(const QColor &current)> chooseColor;

    QLineEdit *barcode, *string1, *string2, *string3;
    QSpinBox *height;
    QComboBox *code, *pageSize;
    QCheckBox *display, *printBarcode, *printString;
    QLineEdit *horizontal, *vertical, *string1H, *string1V, *string2H, *string2V, *string3H, *string3V;
    QLineEdit *pageHeight, *pageWidth, *pageNo, *top, *bottom, *left, *right, *cellHeight, *cellWidth, *col, *row;
    QPushButton *fontButton, *saveBarcodeButton, *string1F, *string2F, *string3F;
    // The colour of each text beside its font button ("顏色").
    QPushButton *barcodeColorButton, *string1ColorButton, *string2ColorButton, *string3ColorButton;
    QPushButton *refreshButton, *zoomIn, *zoomOut;  // objectName "refresh": the button "預覽"
    QPushButton *printButton, *cancelButton, *helpButton;
    PagePreview *GmPreview1;
    QAction *printAction, *cancelAction, *helpAction;
    TBarcode Barcode1;

public slots:
    // Builds the preview of one sheet; false when it stopped short.
    bool refreshClick();
    void pageSizeChange();
    void saveBarcodeButtonClick();
    void fontButtonClick();
    void displayClick();
    void zoomInClick();
    void zoomOutClick();
    void codeChange();
    void string1FClick();
    void string2FClick();
    void string3FClick();
    void barcodeColorButtonClick();
    void string1ColorButtonClick();
    void string2ColorButtonClick();
    void string3ColorButtonClick();
    // Prints the preview `pageNo` times; false when nothing was printed.
    bool printActionExecute();
    void cancelActionExecute();
    void helpActionExecute();

protected:
    // Enter never prints: it rebuilds the preview and moves on to the next box.
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct MillimetreBox {
        QLineEdit *box;
        double BarcodeSetup::*field;
    };
    // The boxes of the record's millimetre fields.
    std::vector<MillimetreBox> millimetreBoxes() const;
    void buildControls();
    void fitToScreen();
    QWidget *owner() const { return parentWidget(); }
    void chooseFont(LabelTextStyle &style, QLineEdit *box);
    void chooseTextColor(LabelTextStyle &style, QLineEdit *box);
    void applyStyle(const LabelTextStyle &style, QLineEdit *box);
    void applyBarcodeType();

    std::optional<BarcodeSetup> storedSetup_;
    LabelTextStyle barcodeStyle_;
    LabelTextStyle string1Style_;
    LabelTextStyle string2Style_;
    LabelTextStyle string3Style_;
};

