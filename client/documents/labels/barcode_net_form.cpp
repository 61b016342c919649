/*
 * A Qt dialog for designing a sheet of barcode labels, with the settings on the left and a
 * PagePreview on the right. A BarcodeSetup record and the boxes trade values through showSetup and
 * getSetup, which walk the same box-to-field pairs from millimetreBoxes. refreshClick builds the
 * preview: beginPreview clears the page and sets the paper and barcode type, then drawLabel draws
 * each cell through Barcode1 and the three text styles. Printing copies the pages the preview last
 * built, so a preview must come first. storeSetup writes back only after loadStoredSetup has
 * filled storedSetup_ from the connection.
 */
#include "client/documents/labels/barcode_net_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "client/documents/label_sheet/label_grid.h"
#include "client/documents/label_sheet/label_numbers.h"
#include "client/documents/labels/label_setup_check.h"
#include "client/documents/label_sheet/label_symbology.h"
#include "client/documents/label_requests/label_requests.h"
#include "client/documents/labels/barcode_picture.h"
#include "client/documents/labels/label_help.h"
#include "client/documents/labels/page_barcode_canvas.h"
#include "client/shell/modules/doubtful_save.h"
#include "client/shell/print/page_preview.h"
#include "client/shell/print/page_renderer.h"
#include "client/shell/print/paper_sizes.h"
#include "common/barcode/barcode_error.h"
#include "common/core/number_text.h"
#include "common/records/label_font.h"
#include "client/shell/modules/request_guard.h"
#include "common/protocol/protocol_codes.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/dialogs.h"

namespace {

// Minimum width of the barcode box and the three text-line boxes.
constexpr int barcodeNameWidth = 190;
// Background of the paper height and width boxes while a standard paper fixes their values (see
// pageSizeChange).
const QColor readOnlyColor(192, 192, 192);

// The first-line text of a new designer: a company name to show the place.
const char *const sampleCompanyName = "快樂文具有限公司";

// The constructor seeds barcodeStyle_ and the three text styles with these until showSetup loads
// the setup's fonts and colours.
LabelFont barcodeFallback() { return {.faceName = "Arial", .height = -11}; }
LabelFont stringFallback(std::int32_t weight, std::uint8_t charSet) {
    return {.faceName = "細明體", .height = -11, .weight = weight, .charSet = charSet};
}

std::string textOf(const QLineEdit *box) { return box->text().toStdString(); }

// What a number box is called in messages.
QString nameOf(const QLineEdit *box) { return box->property("fieldName").toString(); }

// strictFloat does the parsing. Its NumberConversionError becomes a LabelBoxError that names the
// box by its fieldName property and quotes the text. getSetup, refreshClick and printActionExecute
// catch that error and show it.
double millimetres(const QLineEdit *box) {
    try {
        return strictFloat(textOf(box));
    } catch (const NumberConversionError &) {
        throw LabelBoxError(QString("%1 '%2' 不是數字.").arg(nameOf(box), box->text()).toStdString());
    }
}

// The default range is the int16 range because getSetup stores the results in 16-bit fields. Text
// that does not parse and a value out of range raise the same error: "40000" is refused because it
// is above 32767. printActionExecute passes 1 as lowest, so "0" copies is refused.
int wholeNumber(const QLineEdit *box, int lowest = std::numeric_limits<std::int16_t>::min(),
                int highest = std::numeric_limits<std::int16_t>::max()) {
    try {
        const std::int32_t value = strictInt(textOf(box));
        if (value >= lowest && value <= highest) return value;
    } catch (const NumberConversionError &) {
    }
    throw LabelBoxError(QString("%1 '%2' 不是有效的數字.").arg(nameOf(box), box->text()).toStdString());
}

void setNumber(QLineEdit *box, double value) { box->setText(QString::fromStdString(plainNumberText(value))); }

// The fieldName property is what nameOf reads when a message has to name this box.
QLineEdit *numberBox(QWidget *parent, const char *name, const char *fieldName, int width = 60) {
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setProperty("fieldName", QString(fieldName));
    box->setFixedWidth(width);
    return box;
}

QPushButton *plainButton(QWidget *parent, const char *name, const QString &text) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    // With autoDefault off, a focused button does not become the default button and take Enter
    // away from keyPressEvent.
    button->setAutoDefault(false);
    return button;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text) {
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

// "橫距: [h]  直距: [v]" in one grid row from column 1.
void addDistanceRow(QGridLayout *grid, int gridRow, QLineEdit *h, QLineEdit *v) {
    // The row starts at column 1 and spans two columns, so it sits under the box and buttons of
    // the row above.
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel("橫距:"));
    line->addWidget(h);
    line->addSpacing(8);
    line->addWidget(new QLabel("直距:"));
    line->addWidget(v);
    line->addWidget(new QLabel("(mm)"));
    line->addStretch();
    grid->addLayout(line, gridRow, 1, 1, 2);
}

// "caption [box]  caption [box] unit" in one grid row.
void addBoxPair(QGridLayout *grid, int gridRow, const char *firstCaption, QWidget *first, const char *secondCaption,
                QWidget *second, const char *unit = nullptr) {
    grid->addWidget(new QLabel(firstCaption), gridRow, 0);
    grid->addWidget(first, gridRow, 1);
    grid->addWidget(new QLabel(secondCaption), gridRow, 2);
    grid->addWidget(second, gridRow, 3);
    if (unit) grid->addWidget(new QLabel(unit), gridRow, 4);
}

}  // namespace

// The first text line starts bold (weight 700) and the other two at weight 400. The third uses a
// character set other than big5CharSet.
TBarcodeNetForm::TBarcodeNetForm(QWidget *owner)
    : QDialog(owner),
      barcodeStyle_(barcodeFallback()),
      string1Style_(stringFallback(700, big5CharSet)),
      string2Style_(stringFallback(400, big5CharSet)),
      string3Style_(stringFallback(400, 1)) {
    setObjectName("TBarcodeNetForm");
    setWindowTitle("條碼設定");
    buildControls();

    // Printing and colour picking go through these function members instead of calling the dialogs
    // directly. printActionExecute and chooseTextColor call them.
    choosePrinter = [this](QPrinter &printer) { return QPrintDialog(&printer, this).exec() == QDialog::Accepted; };
    chooseColor = [this](const QColor &current) { return QColorDialog::getColor(current, this, "顏色"); };

    // Starting state of the drawing object. drawLabel sets left and top again for every label,
    // beginPreview sets the height, and applyBarcodeType replaces this type from the list's
    // choice.
    Barcode1.SetModul(1);
    Barcode1.SetRatio(2);
    Barcode1.SetShowTextPosition(TShowTextPosition::stpBottomCenter);
    Barcode1.SetLeft(0);
    Barcode1.SetTop(0);
    Barcode1.SetHeight(100);
    Barcode1.SetAngle(0);
    Barcode1.SetTyp(TBarcodeType::bcCode128B);

    // showSetup below replaces this barcode text with the default setup's. The three text lines
    // keep these samples, because showSetup never sets their text.
    barcode->setText("ZELBO-");
    string1->setText(sampleCompanyName);
    string2->setText("產品: 條碼");
    string3->setText("價錢: HK $500");
    showSetup(defaultBarcodeSetup());
    // Needed because setting the paper index in code does not emit activated. This fills the
    // height and width for the default paper and sets their read-only state.
    pageSizeChange();
    fitToScreen();
}

void TBarcodeNetForm::fitToScreen() {
    // Keeps the preferred size unless the screen is smaller. On an available area of 1366 x 728
    // the dialog becomes 1180 x 728.
    QSize size(1180, 780);
    if (const QScreen *shown = owner() ? owner()->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(shown->availableSize());
    resize(size);
    centreOnScreen(this, owner());
}

void TBarcodeNetForm::buildControls() {
    auto *settings = new QVBoxLayout;

    auto *barcodeGroup = new QGroupBox("條碼", this);
    auto *barcodeGrid = new QGridLayout(barcodeGroup);
    barcode = new QLineEdit(barcodeGroup);
    barcode->setObjectName("barcode");
    barcode->setMinimumWidth(barcodeNameWidth);
    fontButton = plainButton(barcodeGroup, "fontButton", "字型");
    barcodeColorButton = plainButton(barcodeGroup, "barcodeColorButton", "顏色");
    saveBarcodeButton = plainButton(barcodeGroup, "saveBarcodeButton", "儲存");
    barcodeGrid->addWidget(new QLabel("條碼:"), 0, 0);
    barcodeGrid->addWidget(barcode, 0, 1);
    auto *barcodeButtons = new QHBoxLayout;
    barcodeButtons->addWidget(fontButton);
    barcodeButtons->addWidget(barcodeColorButton);
    barcodeButtons->addWidget(saveBarcodeButton);
    barcodeGrid->addLayout(barcodeButtons, 0, 2);
    height = new QSpinBox(barcodeGroup);
    height->setObjectName("height");
    // The barcode height in millimetres is kept between 1 and 1000.
    height->setRange(1, 1000);
    auto *heightLine = new QHBoxLayout;
    heightLine->addWidget(height);
    heightLine->addWidget(new QLabel("(mm)"));
    heightLine->addStretch();
    barcodeGrid->addWidget(new QLabel("高度:"), 1, 0);
    barcodeGrid->addLayout(heightLine, 1, 1);
    code = new QComboBox(barcodeGroup);
    code->setObjectName("code");
    // Items are added in list order, so the combo index is the symbology index that
    // labelSymbologyType and BarcodeSetup::code use.
    for (const std::string &name : labelSymbologyNames()) code->addItem(QString::fromStdString(name));
    display = checkBox(barcodeGroup, "display", "文字顯示");
    barcodeGrid->addWidget(new QLabel("形式:"), 2, 0);
    barcodeGrid->addWidget(code, 2, 1);
    barcodeGrid->addWidget(display, 2, 2);
    horizontal = numberBox(barcodeGroup, "horizontal", "條碼橫距");
    vertical = numberBox(barcodeGroup, "vertical", "條碼直距");
    addDistanceRow(barcodeGrid, 3, horizontal, vertical);
    settings->addWidget(barcodeGroup);

    auto *stringGroup = new QGroupBox("字串", this);
    auto *stringGrid = new QGridLayout(stringGroup);
    const char *captions[3] = {"字串一:", "字串二:", "字串三:"};
    // Pointers to the member pointers let one loop create each line's widgets and store them in
    // string1..string3 and their buttons and boxes.
    QLineEdit **boxes[3] = {&string1, &string2, &string3};
    QPushButton **fontButtons[3] = {&string1F, &string2F, &string3F};
    QPushButton **colorButtons[3] = {&string1ColorButton, &string2ColorButton, &string3ColorButton};
    const char *colorNames[3] = {"string1ColorButton", "string2ColorButton", "string3ColorButton"};
    QLineEdit **hs[3] = {&string1H, &string2H, &string3H};
    QLineEdit **vs[3] = {&string1V, &string2V, &string3V};
    const char *names[3][4] = {{"string1", "string1F", "string1H", "string1V"},
                               {"string2", "string2F", "string2H", "string2V"},
                               {"string3", "string3F", "string3H", "string3V"}};
    const char *fieldNames[3][2] = {{"字串一橫距", "字串一直距"}, {"字串二橫距", "字串二直距"}, {"字串三橫距", "字串三直距"}};
    for (int i = 0; i < 3; ++i) {
        *boxes[i] = new QLineEdit(stringGroup);
        (*boxes[i])->setObjectName(names[i][0]);
        (*boxes[i])->setMinimumWidth(barcodeNameWidth);
        *fontButtons[i] = plainButton(stringGroup, names[i][1], "字型");
        *colorButtons[i] = plainButton(stringGroup, colorNames[i], "顏色");
        *hs[i] = numberBox(stringGroup, names[i][2], fieldNames[i][0]);
        *vs[i] = numberBox(stringGroup, names[i][3], fieldNames[i][1]);
        // Each text line takes two grid rows: 2i for the box and its buttons, 2i+1 for its
        // distances. Line three uses rows 4 and 5.
        stringGrid->addWidget(new QLabel(captions[i]), 2 * i, 0);
        stringGrid->addWidget(*boxes[i], 2 * i, 1);
        auto *styleButtons = new QHBoxLayout;
        styleButtons->addWidget(*fontButtons[i]);
        styleButtons->addWidget(*colorButtons[i]);
        stringGrid->addLayout(styleButtons, 2 * i, 2);
        addDistanceRow(stringGrid, 2 * i + 1, *hs[i], *vs[i]);
    }
    settings->addWidget(stringGroup);

    auto *paperGroup = new QGroupBox("紙張", this);
    auto *paperGrid = new QGridLayout(paperGroup);
    pageSize = new QComboBox(paperGroup);
    pageSize->setObjectName("pageSize");
    // The paper index is what paperMillimetres, PaperA4 and PaperCustom are compared against, so
    // the list order must match theirs.
    pageSize->addItems(paperNames());
    pageNo = numberBox(paperGroup, "pageNo", "列印頁數");
    addBoxPair(paperGrid, 0, "紙張:", pageSize, "列印頁數:", pageNo);
    pageHeight = numberBox(paperGroup, "pageHeight", "紙張高度");
    pageWidth = numberBox(paperGroup, "pageWidth", "紙張寬度");
    addBoxPair(paperGrid, 1, "高度:", pageHeight, "寬度:", pageWidth, "(mm)");
    top = numberBox(paperGroup, "top", "上邊界");
    bottom = numberBox(paperGroup, "bottom", "下邊界");
    left = numberBox(paperGroup, "left", "左邊界");
    right = numberBox(paperGroup, "right", "右邊界");
    addBoxPair(paperGrid, 2, "上 (mm)", top, "下 (mm)", bottom);
    addBoxPair(paperGrid, 3, "左(mm)", left, "右(mm)", right);
    // An empty stretching column 5 keeps the caption and box pairs packed to the left.
    paperGrid->setColumnStretch(5, 1);
    settings->addWidget(paperGroup);

    auto *cellGroup = new QGroupBox("標籤", this);
    auto *cellGrid = new QGridLayout(cellGroup);
    cellHeight = numberBox(cellGroup, "cellHeight", "標籤高度");
    cellWidth = numberBox(cellGroup, "cellWidth", "標籤寬度");
    col = numberBox(cellGroup, "col", "列");
    row = numberBox(cellGroup, "row", "行");
    addBoxPair(cellGrid, 0, "高度:", cellHeight, "寬度:", cellWidth, "(mm)");
    addBoxPair(cellGrid, 1, "列:", col, "行:", row);
    printBarcode = checkBox(cellGroup, "printBarcode", "列印條碼");
    printString = checkBox(cellGroup, "printString", "列印字串");
    cellGrid->addWidget(printBarcode, 2, 0, 1, 2);
    cellGrid->addWidget(printString, 2, 2, 1, 2);
    cellGrid->setColumnStretch(5, 1);
    settings->addWidget(cellGroup);
    settings->addStretch();

    auto *previewSide = new QVBoxLayout;
    auto *previewBar = new QHBoxLayout;
    refreshButton = plainButton(this, "refresh", "預覽");
    zoomIn = plainButton(this, "zoomIn", "放大");
    zoomOut = plainButton(this, "zoomOut", "縮小");
    previewBar->addWidget(refreshButton);
    previewBar->addWidget(zoomIn);
    previewBar->addWidget(zoomOut);
    auto *hint = new QLabel("提示: 更改在左邊的設定, 然後按[預覽]鈕制預覽, 最後按[列印]鈕列印條碼.", this);
    hint->setWordWrap(true);
    previewBar->addWidget(hint, 1);
    previewSide->addLayout(previewBar);
    GmPreview1 = new PagePreview(this);
    GmPreview1->setObjectName("GmPreview1");
    GmPreview1->setZoom(60);
    previewSide->addWidget(GmPreview1, 1);

    printAction = makeDialogAction(this, "printAction", "列印 F10", Qt::Key_F10);
    cancelAction = makeDialogAction(this, "cancelAction", "關閉 Esc", Qt::Key_Escape);
    helpAction = makeDialogAction(this, "helpAction", "說明 F1", Qt::Key_F1);
    printButton = makeActionButton(this, "printButton", printAction);
    cancelButton = makeActionButton(this, "cancelButton", cancelAction);
    helpButton = makeActionButton(this, "helpButton", helpAction);
    auto *actionBar = new QHBoxLayout;
    actionBar->addStretch();
    for (QPushButton *button : {printButton, cancelButton, helpButton}) {
        // No default button: Enter is the designer's own key (keyPressEvent).
        button->setAutoDefault(false);
        button->setMinimumSize(110, 36);
        actionBar->addWidget(button);
    }
    previewSide->addLayout(actionBar);

    auto *main = new QHBoxLayout(this);
    main->addLayout(settings);
    main->addLayout(previewSide, 1);

    connect(refreshButton, &QPushButton::clicked, this, &TBarcodeNetForm::refreshClick);
    connect(zoomIn, &QPushButton::clicked, this, &TBarcodeNetForm::zoomInClick);
    connect(zoomOut, &QPushButton::clicked, this, &TBarcodeNetForm::zoomOutClick);
    // activated is emitted only when the user picks an item. Setting the index in showSetup
    // therefore runs neither pageSizeChange nor codeChange.
    connect(pageSize, &QComboBox::activated, this, &TBarcodeNetForm::pageSizeChange);
    connect(code, &QComboBox::activated, this, &TBarcodeNetForm::codeChange);
    connect(saveBarcodeButton, &QPushButton::clicked, this, &TBarcodeNetForm::saveBarcodeButtonClick);
    connect(fontButton, &QPushButton::clicked, this, &TBarcodeNetForm::fontButtonClick);
    connect(string1F, &QPushButton::clicked, this, &TBarcodeNetForm::string1FClick);
    connect(string2F, &QPushButton::clicked, this, &TBarcodeNetForm::string2FClick);
    connect(string3F, &QPushButton::clicked, this, &TBarcodeNetForm::string3FClick);
    connect(barcodeColorButton, &QPushButton::clicked, this, &TBarcodeNetForm::barcodeColorButtonClick);
    connect(string1ColorButton, &QPushButton::clicked, this, &TBarcodeNetForm::string1ColorButtonClick);
    connect(string2ColorButton, &QPushButton::clicked, this, &TBarcodeNetForm::string2ColorButtonClick);
    connect(string3ColorButton, &QPushButton::clicked, this, &TBarcodeNetForm::string3ColorButtonClick);
    // All three boxes run displayClick, which reads only display. printBarcode and printString
    // take effect when drawLabel reads them.
    for (QCheckBox *box : {display, printBarcode, printString})
        connect(box, &QCheckBox::clicked, this, &TBarcodeNetForm::displayClick);
    connect(printAction, &QAction::triggered, this, &TBarcodeNetForm::printActionExecute);
    connect(cancelAction, &QAction::triggered, this, &TBarcodeNetForm::cancelActionExecute);
    connect(helpAction, &QAction::triggered, this, &TBarcodeNetForm::helpActionExecute);
    // Help is offered only if the help page file exists when the dialog is built.
    helpAction->setEnabled(QFileInfo::exists(labelHelpPage()));
}

// One list drives both showSetup and getSetup: each pair is a box and a pointer to its
// BarcodeSetup member. A new millimetre field needs only an entry here to be shown and read.
std::vector<TBarcodeNetForm::MillimetreBox> TBarcodeNetForm::millimetreBoxes() const {
    return {
        {horizontal, &BarcodeSetup::horizontal}, {vertical, &BarcodeSetup::vertical},
        {string1H, &BarcodeSetup::string1H},     {string1V, &BarcodeSetup::string1V},
        {string2H, &BarcodeSetup::string2H},     {string2V, &BarcodeSetup::string2V},
        {string3H, &BarcodeSetup::string3H},     {string3V, &BarcodeSetup::string3V},
        {pageHeight, &BarcodeSetup::pageHeight}, {pageWidth, &BarcodeSetup::pageWidth},
        {top, &BarcodeSetup::top},               {left, &BarcodeSetup::left},
        {right, &BarcodeSetup::right},           {bottom, &BarcodeSetup::bottom},
        {cellHeight, &BarcodeSetup::cellHeight}, {cellWidth, &BarcodeSetup::cellWidth},
    };
}

// The box itself shows the style's font and text colour, so each line previews how it will print.
void TBarcodeNetForm::applyStyle(const LabelTextStyle &style, QLineEdit *box) {
    box->setFont(style.font());
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, style.color());
    box->setPalette(palette);
}

void TBarcodeNetForm::showSetup(const BarcodeSetup &s) {
    barcode->setText(QString::fromStdString(s.barcode));
    barcodeStyle_.load(s.barcodeFont, s.barcodeColor);
    applyStyle(barcodeStyle_, barcode);
    Barcode1.SetShowTextFont(toBarcodeFont(barcodeStyle_.font(), barcodeStyle_.color()));
    height->setValue(s.height);
    // A symbology or paper outside the lists shows the first symbology and A4.
    code->setCurrentIndex(labelSymbologyType(s.code) ? s.code : 0);
    display->setChecked(s.display);
    // setChecked does not emit clicked, so Barcode1's show-text option is brought in line here by
    // hand.
    displayClick();
    // s.*m.field reads the member that the pair points to.
    for (const MillimetreBox &m : millimetreBoxes()) setNumber(m.box, s.*m.field);
    string1Style_.load(s.string1Font, s.string1Color);
    applyStyle(string1Style_, string1);
    string2Style_.load(s.string2Font, s.string2Color);
    applyStyle(string2Style_, string2);
    string3Style_.load(s.string3Font, s.string3Color);
    applyStyle(string3Style_, string3);
    pageSize->setCurrentIndex(s.pageSize >= 0 && s.pageSize <= PaperCustom ? s.pageSize : PaperA4);
    pageNo->setText(QString::number(s.pageNo));
    col->setText(QString::number(s.col));
    row->setText(QString::number(s.row));
    printBarcode->setChecked(s.printBarcode);
    printString->setChecked(s.printString);
}

// Works on a copy and assigns back only after every number box has parsed, so a failed read leaves
// s as it was. The first bad box stops the read, and its message is shown.
bool TBarcodeNetForm::getSetup(BarcodeSetup &s) {
    BarcodeSetup read = s;
    try {
        for (const MillimetreBox &m : millimetreBoxes()) read.*m.field = millimetres(m.box);
        // wholeNumber's default range is the int16 range, so these casts keep the value unchanged.
        read.pageNo = static_cast<std::int16_t>(wholeNumber(pageNo));
        read.col = static_cast<std::int16_t>(wholeNumber(col));
        read.row = static_cast<std::int16_t>(wholeNumber(row));
    } catch (const LabelBoxError &error) {
        messageBox(QString::fromStdString(error.what()), this);
        return false;
    }
    read.barcode = textOf(barcode);
    read.barcodeFont = barcodeStyle_.fontBytes();
    read.barcodeColor = barcodeStyle_.colorValue();
    read.height = static_cast<std::int16_t>(height->value());
    // The index fits int8 because the list holds labelSymbologyCount (8) entries.
    read.code = static_cast<std::int8_t>(code->currentIndex());
    read.display = display->isChecked();
    read.pageSize = static_cast<std::int8_t>(pageSize->currentIndex());
    read.string1Font = string1Style_.fontBytes();
    read.string1Color = string1Style_.colorValue();
    read.string2Font = string2Style_.fontBytes();
    read.string2Color = string2Style_.colorValue();
    read.string3Font = string3Style_.fontBytes();
    read.string3Color = string3Style_.colorValue();
    read.printBarcode = printBarcode->isChecked();
    read.printString = printString->isChecked();
    s = read;
    return true;
}

// An index outside the list, such as -1 when nothing is chosen, leaves Barcode1's previous type.
void TBarcodeNetForm::applyBarcodeType() {
    if (const auto type = labelSymbologyType(code->currentIndex())) Barcode1.SetTyp(*type);
}

// Draws the label in one cell. The barcode and the three text lines are placed at their own
// offsets from the cell corner that cellCorner derives from the margins and cell size. It returns
// false only when the barcode text is refused. A box that is not a number throws LabelBoxError for
// refreshClick to catch.
bool TBarcodeNetForm::drawLabel(int column, int rowIndex) {
    // The margins and cell size are parsed again for every label drawn.
    const SheetLayout layout{millimetres(left), millimetres(top), millimetres(cellWidth),
                             millimetres(cellHeight)};
    const CellCorner corner = cellCorner(layout, column, rowIndex);
    PageDocument &page = GmPreview1->document();
    if (printBarcode->isChecked()) {
        const PreparedBarcode prepared = prepareLabelBarcode(Barcode1.Typ(), textOf(barcode));
        if (!prepared.accepted) {
            messageBox(QString::fromStdString(prepared.message), this);
            // The box is cleared after the message, so later previews stop again with the
            // empty-text refusal until a code is typed.
            barcode->clear();
            return false;
        }
        // The prepared text, with any check digit, is what gets drawn; the box keeps what the user
        // typed.
        Barcode1.SetText(prepared.text);
        // horizontal and vertical are offsets inside the cell. For example, a 5 mm offset in a
        // cell whose corner is 20 mm across lands at 25 mm.
        Barcode1.SetLeft(wholePixels(millimetres(horizontal) + corner.x));
        Barcode1.SetTop(wholePixels(millimetres(vertical) + corner.y));
        PageBarcodeCanvas canvas(page);
        try {
            Barcode1.DrawBarcode(canvas);
        } catch (const BarcodeError &) {
            // A code the symbology cannot encode: the label keeps its text lines.
        }
    }
    if (printString->isChecked()) {
        // One table holds each line's box, offsets and style, so a single loop draws all three
        // lines, empty ones included.
        const struct {
            QLineEdit *box, *h, *v;
            const LabelTextStyle &style;
        } lines[] = {
            {string1, string1H, string1V, string1Style_},
            {string2, string2H, string2V, string2Style_},
            {string3, string3H, string3V, string3Style_},
        };
        for (const auto &line : lines) {
            const QPointF at(millimetresToPixels(millimetres(line.h) + corner.x),
                             millimetresToPixels(millimetres(line.v) + corner.y));
            page.addText(at, line.box->text(), line.style.font(), Qt::AlignLeft | Qt::AlignTop, line.style.color());
        }
    }
    return true;
}

// Clears the preview document and sets Barcode1's height and type. A standard paper sets its size
// in portrait and returns. A custom paper is read from the height and width boxes, and a size of
// zero or less in either box raises LabelBoxError.
void TBarcodeNetForm::beginPreview() {
    Barcode1.SetHeight(wholePixels(height->value()));
    applyBarcodeType();
    const int paper = pageSize->currentIndex();
    PageDocument &document = GmPreview1->document();
    document.clear();
    if (const std::optional<QSizeF> standard = paperMillimetres(paper)) {
        document.setPaperSize(*standard);
        document.setOrientation(QPageLayout::Portrait);
        return;
    }
    const double width = millimetres(pageWidth);
    const double paperHeight = millimetres(pageHeight);
    if (width <= 0 || paperHeight <= 0) throw LabelBoxError("紙張大小錯誤.");
    // A custom sheet wider than high is a landscape one.
    const bool landscape = width > paperHeight;
    // The size is always passed short side first, with the orientation carrying the turn: a custom
    // 297 wide by 210 high becomes 210 x 297 landscape.
    document.setPaperSize(landscape ? QSizeF(paperHeight, width) : QSizeF(width, paperHeight));
    document.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// True as soon as any page holds a draw operation. An empty or never-built preview gives false,
// which printActionExecute turns into a request to preview first.
bool TBarcodeNetForm::hasLabels() const {
    const PageDocument &document = GmPreview1->document();
    for (int i = 0; i < document.pageCount(); ++i)
        if (!document.page(i).ops.empty()) return true;
    return false;
}

// Rows are the outer loop and columns the inner one, so labels fill left to right, then top to
// bottom. It returns true only when every cell was drawn. After a LabelBoxError, the preview still
// shows whatever was drawn before the error, and the method returns false.
bool TBarcodeNetForm::refreshClick() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool complete = false;
    try {
        beginPreview();
        const int rows = wholeNumber(row);
        const int columns = wholeNumber(col);
        if (!sheetCellsInRange(columns, rows)) throw LabelBoxError("行列數量錯誤.");
        // Set before the loops so they run. It turns false and stops both loops at the first label
        // that drawLabel refuses.
        complete = true;
        for (int r = 0; r < rows && complete; ++r)
            for (int c = 0; c < columns && complete; ++c) complete = drawLabel(c, r);
    } catch (const LabelBoxError &error) {
        // The cursor is restored before the modal message, so the message does not appear under a
        // wait cursor.
        QApplication::restoreOverrideCursor();
        GmPreview1->refresh();
        messageBox(QString::fromStdString(error.what()), this);
        return false;
    }
    GmPreview1->refresh();
    QApplication::restoreOverrideCursor();
    return complete;
}

// A standard paper writes its size into the boxes and makes them read-only on a grey background.
// The custom paper keeps the last values, editable on white.
void TBarcodeNetForm::pageSizeChange() {
    const std::optional<QSizeF> paper = paperMillimetres(pageSize->currentIndex());
    if (paper) {
        setNumber(pageHeight, paper->height());
        setNumber(pageWidth, paper->width());
    }
    for (QLineEdit *box : {pageHeight, pageWidth}) {
        box->setReadOnly(paper.has_value());
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, paper ? readOnlyColor : QColor(Qt::white));
        box->setPalette(palette);
    }
}

// Prints the pages the preview last built. Box changes made after that preview are not printed
// until the next refreshClick.
bool TBarcodeNetForm::printActionExecute() {
    if (!hasLabels()) {
        messageBox("沒有可列印的標籤, 請先按[預覽]鈕.", this);
        return false;
    }
    int copies = 0;
    try {
        copies = wholeNumber(pageNo, 1);
    } catch (const LabelBoxError &error) {
        messageBox(QString::fromStdString(error.what()), this);
        return false;
    }
    const PageDocument &sheet = GmPreview1->document();
    // Multiplied in long long so the page count times copies cannot overflow int. For example, 3
    // pages with 20 copies gives 60, which is compared with pagesAskedAbout before asking.
    const long long sheets = static_cast<long long>(sheet.pageCount()) * copies;
    if (sheets > pagesAskedAbout && !yesNoBox(QString("共要列印 %1 頁標籤, 是否繼續?").arg(sheets), this))
        return false;
    // The sheet `copies` times over, printed as one job.
    PageDocument run;
    run.setPaperSize(sheet.paper().portraitMillimetres);
    run.setOrientation(sheet.paper().orientation);
    for (int copy = 0; copy < copies; ++copy)
        for (int i = 0; i < sheet.pageCount(); ++i) {
            // A new page starts before every page except the first. With 2 sheet pages and 3
            // copies, the run holds 6 pages in the order 1,2,1,2,1,2.
            if (copy > 0 || i > 0) run.newPage();
            for (const DrawOp &op : sheet.page(i).ops) run.add(op);
        }
    QPrinter printer(QPrinter::HighResolution);
    if (!choosePrinter(printer)) return false;
    // Pages 0 to pageCount()-1 cover the whole run.
    if (!paintPages(printer, run, 0, run.pageCount() - 1)) {
        messageBox("不能列印.", this);
        return false;
    }
    return true;
}

void TBarcodeNetForm::saveBarcodeButtonClick() {
    QFileDialog dialog(this, "儲存條碼", QString(), "點陣圖 (*.bmp)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("bmp");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().first();
    // The text goes to Barcode1 as typed, without prepareLabelBarcode. saveBarcodePicture returns
    // an empty string on success; otherwise its text is shown as the message.
    Barcode1.SetText(textOf(barcode));
    const QString problem = saveBarcodePicture(Barcode1, path);
    messageBox(problem.isEmpty() ? QString("條碼已儲存到 %1.").arg(path) : problem, this);
}

// A cancelled dialog changes nothing. When setFont refuses the font, the style and the box keep
// the old one.
void TBarcodeNetForm::chooseFont(LabelTextStyle &style, QLineEdit *box) {
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, style.font(), this, "字型");
    if (!chosen) return;
    if (!style.setFont(font)) {
        messageBox(QString("字型 %1 不能儲存, 請選擇其他字型.").arg(font.family()), this);
        return;
    }
    applyStyle(style, box);
}

void TBarcodeNetForm::fontButtonClick() {
    chooseFont(barcodeStyle_, barcode);
    // Rebuilt so the text printed under the next drawn barcode uses the new font.
    Barcode1.SetShowTextFont(toBarcodeFont(barcodeStyle_.font(), barcodeStyle_.color()));
}

void TBarcodeNetForm::string1FClick() { chooseFont(string1Style_, string1); }
void TBarcodeNetForm::string2FClick() { chooseFont(string2Style_, string2); }
void TBarcodeNetForm::string3FClick() { chooseFont(string3Style_, string3); }

void TBarcodeNetForm::chooseTextColor(LabelTextStyle &style, QLineEdit *box) {
    const QColor chosen = chooseColor(style.color());
    // An invalid colour also comes back when the dialog is closed without a choice, which leaves
    // the style as it was.
    if (!chosen.isValid()) return;  // the dialog was cancelled
    style.setColor(chosen);
    applyStyle(style, box);
}

void TBarcodeNetForm::barcodeColorButtonClick() {
    chooseTextColor(barcodeStyle_, barcode);
    // Barcode1's text font also carries the colour, so it is rebuilt after a colour change as
    // well.
    Barcode1.SetShowTextFont(toBarcodeFont(barcodeStyle_.font(), barcodeStyle_.color()));
}

void TBarcodeNetForm::string1ColorButtonClick() { chooseTextColor(string1Style_, string1); }
void TBarcodeNetForm::string2ColorButtonClick() { chooseTextColor(string2Style_, string2); }
void TBarcodeNetForm::string3ColorButtonClick() { chooseTextColor(string3Style_, string3); }

// Enter previews, and focus moves to the next control only when every label was drawn. Every other
// key goes to QDialog.
void TBarcodeNetForm::keyPressEvent(QKeyEvent *event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    if (refreshClick()) focusNextChild();
}

void TBarcodeNetForm::displayClick() {
    Barcode1.SetShowText(display->isChecked() ? TBarcodeOption::bcoCode : TBarcodeOption::bcoNone);
}

void TBarcodeNetForm::zoomInClick() { GmPreview1->setZoom(GmPreview1->zoom() + zoomStep); }

void TBarcodeNetForm::zoomOutClick() {
    // Zooming out happens only while the zoom is above zoomStep, so it never reaches zero. With a
    // step of 10 at zoom 10, nothing changes.
    if (GmPreview1->zoom() > zoomStep) GmPreview1->setZoom(GmPreview1->zoom() - zoomStep);
}

void TBarcodeNetForm::codeChange() {
    // Only a switch to a digit-only symbology (index firstNumericSymbology or higher) is checked.
    // Text holding any non-digit is then cleared and focused for retyping.
    if (code->currentIndex() < firstNumericSymbology || allDigits(textOf(barcode))) return;
    messageBox("條碼的首字串必須是數字.", this);
    barcode->clear();
    barcode->setFocus();
}

void TBarcodeNetForm::cancelActionExecute() { reject(); }

void TBarcodeNetForm::helpActionExecute() { openLabelHelp(); }

// Returns false with no message of its own when there is no connection or runRequests fails. Reads
// the stored setup, remembers it in storedSetup_ for storeSetup, shows it, and previews it
// straight away.
bool TBarcodeNetForm::loadStoredSetup() {
    std::optional<BarcodeSetup> stored;
    if (!connection || !runRequests(this, [&] { stored = getBarcodeSetup(*connection); })) return false;
    if (!stored) {
        messageBox("不能讀取條碼設定.", this);
        return false;
    }
    storedSetup_ = stored;
    showSetup(*stored);
    refreshClick();
    return true;
}

// Does nothing until loadStoredSetup has succeeded. It then sends the form's values on top of the
// stored record, after checking the column and row counts with sheetCellsInRange.
bool TBarcodeNetForm::storeSetup() {
    if (!connection || !storedSetup_) return false;
    BarcodeSetup setup = *storedSetup_;  // keeps the version and oid read
    if (!getSetup(setup)) return false;
    if (!sheetCellsInRange(setup.col, setup.row)) {
        messageBox("行列數量錯誤, 不能更改.", this);
        return false;
    }
    std::int32_t status = Refused;
    // A change whose reply was lost is asked about by its mark.
    DoubtfulSave saving(this, *connection, recordDoubtTexts());
    const SaveStep step = saving.save([&] { status = updateBarcodeSetup(*connection, setup); });
    // foundStored counts as saved whatever status holds. again returns false with no message here.
    if (step == SaveStep::foundStored) return true;
    if (step == SaveStep::again) return false;
    if (status == Ok) return true;
    // VersionMismatch gets its own message; any other refusal gets the general one.
    messageBox(status == VersionMismatch ? "這記錄已有其他使用者更改了, 不能更改." : "不能更改.", this);
    return false;
}
