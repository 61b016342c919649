#include "client/shell/print/form_printer.h"

#include "client/shell/controls/check_list_box.h"
#include "client/shell/controls/shape_widget.h"
#include "client/shell/grid/string_grid_view.h"
#include "client/shell/print/grid_printer.h"
#include "client/shell/print/page_renderer.h"
#include "client/shell/print/page_scaling.h"
#include "client/shell/print/text_fit.h"
#include "client/shell/print/text_lines.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const QColor silver(192, 192, 192);
constexpr int checkListBoxSize = 15;

// Where the control sits on the page.
struct Place {
    double L, T, W, H;

    Place(const QWidget &control, int x, int y)
        : L(x + control.x()), T(y + control.y()), W(control.width()), H(control.height())
    {
    }
};

int fontPixelHeight(const QFont &font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return int(std::lround(font.pointSizeF() * pixelsPerInch / 72.0));
}

void text(PageDocument &document, double x, double y, const QString &text, const QFont &font,
          int horizontal = Qt::AlignLeft, QColor color = Qt::black)
{
    document.addText(QPointF(x, y), text, font, horizontal | Qt::AlignTop, color);
}

// A control's text kept inside its box, as a grid cell keeps it: a number,
// or a text the screen shows whole (a caption), drawn smaller rather than
// lose a character; a longer text (a long name in an edit) cut at its end.
// The text starts `inset` pixels right of the control's left edge (a check
// box's mark takes that room), ends at its right edge or is centred in what
// is left.
void boxedText(PageDocument &document, const Place &at, const QString &shown, const QFont &font,
               Qt::Alignment horizontal, double inset = 0, QColor color = Qt::black)
{
    const double width = std::max(at.W - inset, 0.0);
    const bool shownWhole = QFontMetricsF(font).horizontalAdvance(shown) <= width;
    const FittedText fitted = fitToWidth(shown, font, width, shownWhole || isNumberText(shown));
    double x = at.L + inset;
    if (horizontal & Qt::AlignRight)
        x = at.L + at.W;
    else if (horizontal & Qt::AlignHCenter)
        x = at.L + inset + width / 2;
    text(document, x, at.T + fitted.drop, fitted.text, fitted.font, int(horizontal & Qt::AlignHorizontal_Mask), color);
}

void tick(PageDocument &document, QPointF from, QPointF corner, QPointF to)
{
    document.addLine(from, corner);
    document.addLine(corner, to);
}

// Grey text is a hint the window shows, not data.
bool isHintColour(const QColor &colour)
{
    return colour == QColor(128, 128, 128) || colour == QColor(Qt::gray);
}

QString labelText(const QLabel &label)
{
    QString shown = label.text();
    if (label.textFormat() == Qt::RichText ||
        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(shown)))
        shown = QTextDocumentFragment::fromHtml(shown).toPlainText();
    if (label.buddy())
        shown.remove(QRegularExpression("&(?!&)"));
    return shown;
}

void printImage(PageDocument &document, const QLabel &label, const Place &at)
{
    const QImage image = label.pixmap().toImage();
    double scale = 1;
    if (label.hasScaledContents())
        scale = std::min(at.W / image.width(), at.H / image.height());
    document.addImage(QRectF(at.L, at.T, image.width() * scale, image.height() * scale), image);
}

void printLabel(PageDocument &document, const QLabel &label, const Place &at)
{
    if (!label.pixmap().isNull()) {
        printImage(document, label, at);
        return;
    }
    const QString shown = labelText(label);
    const QColor colour = label.palette().color(QPalette::WindowText);
    if (shown.isEmpty() || isHintColour(colour))
        return;
    Qt::Alignment horizontal = label.alignment() & Qt::AlignHorizontal_Mask;
    if (!(horizontal & (Qt::AlignRight | Qt::AlignHCenter)))
        horizontal = Qt::AlignLeft;
    boxedText(document, at, shown, label.font(), horizontal, 0, colour);
}

void printEdit(PageDocument &document, const QLineEdit &edit, const Place &at)
{
    if (edit.echoMode() != QLineEdit::Normal)
        return;  // a password never goes on paper
    boxedText(document, at, edit.text(), edit.font(), edit.alignment() & Qt::AlignRight ? Qt::AlignRight : Qt::AlignLeft);
}

void printCheckBox(PageDocument &document, const QCheckBox &box, const Place &at)
{
    boxedText(document, at, box.text(), box.font(), Qt::AlignLeft, 20);
    document.addRect(QRectF(QPointF(at.L - 10, at.T), QPointF(at.L + 10, at.T + 20)), QPen(Qt::black));
    if (box.isChecked())
        tick(document, {at.L - 7, at.T + 7}, {at.L - 3, at.T + 17}, {at.L + 7, at.T + 3});
}

void printRadioButton(PageDocument &document, const QRadioButton &button, const Place &at)
{
    boxedText(document, at, button.text(), button.font(), Qt::AlignLeft, 23);
    document.addEllipse(QRectF(QPointF(at.L + 3, at.T + 3), QPointF(at.L + 17, at.T + 17)), QPen(Qt::black));
    if (button.isChecked())
        document.addEllipse(QRectF(QPointF(at.L + 7, at.T + 7), QPointF(at.L + 13, at.T + 13)), QPen(Qt::black),
                            QBrush(Qt::black));
}

// The memo's lines as it shows them: each paragraph wrapped to the width
// of the memo's text area, as the control wraps it on the screen.
QStringList shownLines(const QString &text, const QFont &font, double width, bool wraps)
{
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        if (!wraps || paragraph.isEmpty()) {
            lines.append(paragraph);
            continue;
        }
        lines.append(wrappedLines(paragraph, font, width));
    }
    return lines;
}

// Room the memo's frame and document margins take from its width.
constexpr int memoTextInset = 10;

// Lines one below the other from `top`, each `pitch` below the one before;
// a line that would reach the page's foot (the page number) starts a new
// page, where the text goes on at memoFollowingPageTop + pitch as it comes
// out on paper. The first line goes where it is told unless `firstMayMove`
// (and it starts below where a following page's text would).
class LineFlow {
public:
    LineFlow(PageDocument &document, double top, bool firstMayMove = false)
        : document(document), next(top), firstMayMove(firstMayMove)
    {
    }

    void place(double x, const QString &line, const QFont &font, int pitch)
    {
        double top = next;
        const double followingTop = document.sheetY(memoFollowingPageTop + pitch * document.paperScale());
        const bool mayMove = placed || (firstMayMove && top > followingTop);
        if (mayMove && top + pageFontMetrics(font).height() > pageFoot(document)) {
            document.newPage();
            top = followingTop;
        }
        text(document, x, top, line, font);
        placed = true;
        next = top + pitch;
    }

    // Where the next line would start, on the document's current page.
    double bottom() const { return next; }

private:
    PageDocument &document;
    double next;
    bool firstMayMove;
    bool placed = false;
};

// A form's text never comes out on paper smaller than this, however much a
// wide window is scaled down.
constexpr double readablePoints = 6;

double pointsOnPaper(const QFont &font, const PageDocument &document)
{
    return fontPixelHeight(font) * 72.0 / pixelsPerInch * document.paperScale();
}

QFont readableOnPaper(const QFont &font, const PageDocument &document)
{
    if (pointsOnPaper(font, document) >= readablePoints)
        return font;
    QFont larger = font;
    larger.setPointSizeF(readablePoints / document.paperScale());
    return larger;
}

// A memo's lines as they print: at a readable size, each paragraph wrapped
// again to the width of the memo's text area at that size, as the control
// wraps it on the screen.
struct MemoText {
    QStringList lines;
    QFont font;
    int pitch;
};

template <typename Memo>
MemoText memoText(const Memo &memo, int pitchGap, const PageDocument &document)
{
    const QFont font = readableOnPaper(memo.font(), document);
    const bool wraps = memo.lineWrapMode() != Memo::NoWrap;
    return {shownLines(memo.toPlainText(), font, memo.width() - memoTextInset, wraps), font,
            fontPixelHeight(font) + pitchGap};
}

MemoText memoText(const QWidget &memo, const PageDocument &document)
{
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(&memo))
        return memoText(*plain, 3, document);
    return memoText(static_cast<const QTextEdit &>(memo), 0, document);
}

void printMemoLines(LineFlow &flow, const MemoText &memo, double x)
{
    for (const QString &line : memo.lines)
        flow.place(x, line, memo.font, memo.pitch);
}

void printMemo(PageDocument &document, const QWidget &memo, const Place &at, int y)
{
    LineFlow flow(document, y + memo.y());
    printMemoLines(flow, memoText(memo, document), at.L);
}

void printCheckList(PageDocument &document, const CheckListBox &list, const Place &at)
{
    document.addRect(QRectF(at.L, at.T, at.W, at.H), QPen(silver));
    const int columns = std::max(list.columns(), 1);
    const double columnWidth = at.W / columns;
    // Never closer than the 15-pixel boxes, so that small fonts do not stack them.
    const int pitch = std::max(fontPixelHeight(list.font()) + 2, checkListBoxSize + 2);
    const int perColumn = (list.count() + columns - 1) / columns;
    for (int item = 0; item < list.count(); ++item) {
        const int column = item / perColumn;
        const double left = at.L + columnWidth * column;
        const double t = 1 + (item % perColumn) * pitch;
        text(document, left + 30, at.T + t, list.item(item)->text(), list.font());
        document.addRect(QRectF(QPointF(left + 5, at.T + t), QPointF(left + 5 + checkListBoxSize, at.T + t + checkListBoxSize)),
                         QPen(Qt::black));
        if (list.isChecked(item))
            tick(document, {left + 6, at.T + t + 5}, {left + 10, at.T + t + 15}, {left + 16, at.T + t + 1});
    }
}

void printShape(PageDocument &document, const ShapeWidget &shape, const Place &at)
{
    const QRectF box(at.L, at.T, at.W, at.H);
    switch (shape.kind()) {
    case ShapeWidget::Rectangle:
    case ShapeWidget::Square:
    case ShapeWidget::RoundSquare:
        if (at.H == 1)
            document.addLine(box.topLeft(), box.topRight(), shape.pen());
        else
            document.addRect(box, shape.pen(), shape.brush());
        break;
    case ShapeWidget::RoundRect:
        document.addRect(box, shape.pen(), shape.brush(), 5);
        break;
    case ShapeWidget::Ellipse:
    case ShapeWidget::Circle:
        document.addEllipse(box, shape.pen(), shape.brush());
        break;
    }
}

// A group box's or panel's caption over its frame line, one blank each side.
void printCaption(PageDocument &document, const QString &caption, const QFont &font, const Place &at)
{
    if (caption.isEmpty())
        return;
    TextOp op;
    op.box = QRectF(at.L + 20, at.T - 7, 0, 0);
    op.text = QLatin1Char(' ') + caption + QLatin1Char(' ');
    op.font = font;
    op.background = Qt::white;
    document.add(op);
}

bool isClass(const QWidget &control, const char *name)
{
    return qstrcmp(control.metaObject()->className(), name) == 0;
}

// A plain frame: a line when it is one, else its border when it has one.
void printFrame(PageDocument &document, const QFrame &frame, const Place &at)
{
    const QPen pen(silver);
    if (frame.frameShape() == QFrame::HLine)
        document.addLine({at.L, at.T + at.H / 2}, {at.L + at.W, at.T + at.H / 2}, pen);
    else if (frame.frameShape() == QFrame::VLine)
        document.addLine({at.L + at.W / 2, at.T}, {at.L + at.W / 2, at.T + at.H}, pen);
    else if (frame.frameShape() != QFrame::NoFrame)
        document.addRect(QRectF(at.L, at.T, at.W, at.H), pen);
}

bool isGrid(const QWidget &control)
{
    return qobject_cast<const StringGridView *>(&control) || qobject_cast<const QTableWidget *>(&control);
}

// Buttons have no printed form: they take no room on paper.
bool takesRoomOnPaper(const QWidget &control)
{
    const auto *button = qobject_cast<const QAbstractButton *>(&control);
    return !button || qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button);
}

int bottomOf(const QWidget &control)
{
    return control.y() + control.height();
}

bool isMemo(const QWidget &control)
{
    return qobject_cast<const QPlainTextEdit *>(&control) || qobject_cast<const QTextEdit *>(&control);
}

// Where the room a control needs on its page ends: a memo needs its first
// line there (it runs on over further pages), anything else all of itself.
int roomBottom(const QWidget &control)
{
    return isMemo(control) ? control.y() + fontPixelHeight(control.font()) + 3 : bottomOf(control);
}

// The visible controls a plain panel holds (a field with its button), left to right.
std::vector<const QWidget *> panelControls(const QWidget &panel)
{
    std::vector<const QWidget *> controls;
    for (QObject *child : panel.children())
        if (auto *control = qobject_cast<QWidget *>(child); control && !control->isWindow() && !control->isHidden())
            controls.push_back(control);
    std::stable_sort(controls.begin(), controls.end(),
                     [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
    return controls;
}

// The text a control shows, for a form printed as text; empty for one that
// shows none on paper (a hint, a password).
QString shownText(const QWidget &control)
{
    if (const auto *label = qobject_cast<const QLabel *>(&control))
        return isHintColour(label->palette().color(QPalette::WindowText)) ? QString() : labelText(*label);
    if (const auto *edit = qobject_cast<const QLineEdit *>(&control))
        return edit->echoMode() == QLineEdit::Normal ? edit->text() : QString();
    if (const auto *combo = qobject_cast<const QComboBox *>(&control))
        return combo->currentText();
    if (const auto *date = qobject_cast<const QDateTimeEdit *>(&control))
        return date->text();
    if (isClass(control, "QWidget")) {
        QStringList words;
        for (const QWidget *inside : panelControls(control))
            if (const QString shown = shownText(*inside).trimmed(); !shown.isEmpty())
                words << shown;
        return words.join(QLatin1Char(' '));
    }
    return {};
}

// Controls whose whole printed form is their text; a plain panel is one
// when all it holds is.
bool printsOnlyText(const QWidget &control)
{
    if (const auto *label = qobject_cast<const QLabel *>(&control))
        return label->pixmap().isNull();
    if (isClass(control, "QWidget")) {
        const std::vector<const QWidget *> inside = panelControls(control);
        return std::all_of(inside.begin(), inside.end(),
                           [](const QWidget *held) { return !takesRoomOnPaper(*held) || printsOnlyText(*held); });
    }
    return qobject_cast<const QLineEdit *>(&control) || qobject_cast<const QComboBox *>(&control) ||
           qobject_cast<const QDateTimeEdit *>(&control);
}

// A band is text when all it shows is text (labels, edits, memos): when its
// fields would come out on paper smaller than readable (a wide window on
// narrow paper), it is printed as lines of readable text instead of as the
// window looks. Bands with controls drawn otherwise (marks, pictures,
// frames) keep the window's look.
bool printsAsText(const std::vector<const QWidget *> &band, const PageDocument &document)
{
    bool unreadable = false;
    for (const QWidget *control : band) {
        if (!takesRoomOnPaper(*control))
            continue;
        // A memo's lines print readable either way; a status bar's key hints not at all.
        if (isMemo(*control) || qobject_cast<const QStatusBar *>(control))
            continue;
        if (!printsOnlyText(*control))
            return false;
        if (pointsOnPaper(control->font(), document) < readablePoints && !shownText(*control).isEmpty())
            unreadable = true;
    }
    return unreadable;
}

// A grid or table through the grid printer at a readable size: where the
// sheet's scale would shrink its text below that, it is laid on a sheet of
// its own, as much smaller as its text must grow, and placed back enlarged,
// so that the grid printer fits its columns (in parts, on a narrow paper) to
// the paper as it comes out. Returns the y below its last row on `sheet`.
double printReadableGrid(FormPrintContext &context, const QWidget &grid, int x, int y)
{
    PageDocument &sheet = context.document;
    const auto print = [&](PageDocument &target, int gridX, int gridY) {
        return qobject_cast<const QTableWidget *>(&grid)
                   ? context.printTable(target, gridX, gridY, static_cast<const QTableWidget &>(grid))
                   : context.printGrid(target, gridX, gridY, static_cast<const StringGridView &>(grid));
    };
    const double points = pointsOnPaper(grid.font(), sheet);
    if (points >= readablePoints || points <= 0)
        return print(sheet, x, y);
    const double enlarge = readablePoints / points;
    const QPointF origin = sheet.paperOrigin();
    PageDocument gridSheet = enlargedSheet(sheet, origin, enlarge);
    gridSheet.setPaperScale(sheet.paperScale() * enlarge, origin);
    const auto onGridSheet = [&](double at, double from) { return int(std::lround(from + (at - from) / enlarge)); };
    const double below = print(gridSheet, onGridSheet(x, origin.x()), onGridSheet(y, origin.y()));
    placeScaled(sheet, gridSheet, origin, enlarge);
    return origin.y() + (below - origin.y()) * enlarge;
}

// Prints a window's controls band by band: a band is what lies from one
// grid's bottom to the next grid's bottom on the screen, printed at one
// vertical offset from its place there; each grid moves the offset by as much
// as it runs longer or shorter on paper than on the screen.
class FormFlow {
public:
    // `width`: the window's, the width its text is wrapped to when printed as
    // text; `left`: where its leftmost control starts.
    FormFlow(FormPrintContext &context, int x, int y, int width, int left)
        : context(context), x(x), y(y), windowWidth(width), windowLeft(left)
    {
    }

    // What lies below a grid follows it; when it would run past the page's
    // foot it starts the next page instead. Within a band, a row of controls
    // that would reach the foot (a header taller than a short paper) starts
    // the next page.
    void printBand(const std::vector<const QWidget *> &band, bool followsGrid)
    {
        if (printsAsText(band, context.document)) {
            printBandAsText(band);
            return;
        }
        if (followsGrid)
            keepOnPage(band);
        int rowBottom = std::numeric_limits<int>::min();
        for (std::size_t index = 0; index < band.size(); ++index) {
            const QWidget &control = *band[index];
            if (takesRoomOnPaper(control) && control.y() >= rowBottom) {
                rowBottom = rowEnd(band, index);
                keepRowOnPage(control.y(), rowBottom);
            }
            printFormControl(context, control, x, y + int(std::lround(shift)));
        }
    }

    void printGrid(const QWidget &grid)
    {
        const int top = y + int(std::lround(shift)) + grid.y();
        const double below = printReadableGrid(context, grid, x + grid.x(), top);
        shift = below - (y + bottomOf(grid));
    }

private:
    // Each row of controls (those whose extents on the screen overlap) as
    // one line "label value ...", read left to right, at a readable size and
    // wrapped to the window's width; a memo's lines where it lies among
    // them. What follows the band follows its last line.
    void printBandAsText(const std::vector<const QWidget *> &band)
    {
        int left = std::numeric_limits<int>::max();
        int top = std::numeric_limits<int>::max();
        int bottom = std::numeric_limits<int>::min();
        for (const QWidget *control : band)
            if (takesRoomOnPaper(*control)) {
                left = std::min(left, control->x());
                top = std::min(top, control->y());
                bottom = std::max(bottom, bottomOf(*control));
            }
        // A band set far to the right (the totals) reads from the window's
        // left margin instead, across its width.
        if (windowWidth - 2 * left < windowWidth / 2)
            left = windowLeft;
        PageDocument &document = context.document;
        LineFlow flow(document, y + shift + top, true);
        const double width = std::max(windowWidth - 2.0 * left, 1.0);
        std::vector<const QWidget *> row;
        int rowBottom = std::numeric_limits<int>::min();
        const auto printRow = [&] {
            std::stable_sort(row.begin(), row.end(), [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
            QStringList words;
            for (const QWidget *control : row)
                if (const QString shown = shownText(*control).trimmed(); !shown.isEmpty())
                    words << shown;
            if (!words.isEmpty()) {
                const QFont font = readableOnPaper(row.front()->font(), document);
                for (const QString &line : wrappedLines(words.join(QLatin1Char(' ')), font, width))
                    flow.place(x + left, line, font, fontPixelHeight(font) + 3);
            }
            row.clear();
            rowBottom = std::numeric_limits<int>::min();
        };
        for (const QWidget *control : band) {
            if (!takesRoomOnPaper(*control))
                continue;
            if (isMemo(*control)) {
                printRow();
                printMemoLines(flow, memoText(*control, document), x + control->x());
                continue;
            }
            if (!row.empty() && control->y() >= rowBottom)
                printRow();
            row.push_back(control);
            rowBottom = std::max(rowBottom, bottomOf(*control));
        }
        printRow();
        shift = flow.bottom() - (y + bottom);
    }

    // The bottom of the row that starts with band[first]: the controls that
    // follow while they start above the bottom of those before them.
    static int rowEnd(const std::vector<const QWidget *> &band, std::size_t first)
    {
        int bottom = roomBottom(*band[first]);
        for (std::size_t index = first + 1; index < band.size(); ++index)
            if (takesRoomOnPaper(*band[index]) && band[index]->y() < bottom)
                bottom = std::max(bottom, roomBottom(*band[index]));
        return bottom;
    }

    void keepRowOnPage(int top, int bottom)
    {
        PageDocument &document = context.document;
        const double followingTop = pageTop(document, gridFollowingPageTopMillimetres);
        if (y + shift + bottom <= pageFoot(document) || y + shift + top <= followingTop)
            return;
        document.newPage();
        shift = followingTop - (y + top);
    }

    void keepOnPage(const std::vector<const QWidget *> &band)
    {
        int top = std::numeric_limits<int>::max();
        int bottom = std::numeric_limits<int>::min();
        for (const QWidget *control : band)
            if (takesRoomOnPaper(*control)) {
                top = std::min(top, control->y());
                bottom = std::max(bottom, bottomOf(*control));
            }
        if (top > bottom)
            return;
        PageDocument &document = context.document;
        if (y + shift + bottom <= pageFoot(document))
            return;
        document.newPage();
        shift = pageTop(document, gridFollowingPageTopMillimetres) - (y + top);
    }

    FormPrintContext &context;
    int x;
    int y;
    int windowWidth;
    int windowLeft;
    double shift = 0;  // page y minus screen y of the band being printed
};

} // namespace

void printFormControls(FormPrintContext &context, const QWidget &window, int x, int y)
{
    if (QLayout *layout = window.layout())
        layout->activate();
    std::vector<const QWidget *> controls;
    std::vector<const QWidget *> grids;
    for (QObject *child : window.children())
        if (auto *control = qobject_cast<QWidget *>(child); control && !control->isWindow() && !control->isHidden())
            (isGrid(*control) ? grids : controls).push_back(control);
    std::stable_sort(grids.begin(), grids.end(), [](const QWidget *a, const QWidget *b) { return a->y() < b->y(); });
    // A memo may run onto further pages: what starts beside it (its label)
    // is printed first, on the page the memo starts on; what lies below it
    // follows it.
    const auto startsAt = [](const QWidget *control) { return isMemo(*control) ? bottomOf(*control) : control->y(); };
    std::stable_sort(controls.begin(), controls.end(),
                     [&](const QWidget *a, const QWidget *b) { return startsAt(a) < startsAt(b); });

    int left = window.width();
    for (const QWidget *control : controls)
        if (takesRoomOnPaper(*control))
            left = std::min(left, control->x());
    FormFlow flow(context, x, y, window.width(), std::max(left, 0));
    int bandTop = std::numeric_limits<int>::min();
    for (std::size_t index = 0; index <= grids.size(); ++index) {
        const bool last = index == grids.size();
        const int bandEnd = last ? std::numeric_limits<int>::max() : bottomOf(*grids[index]);
        std::vector<const QWidget *> band;
        for (const QWidget *control : controls)
            if (control->y() >= bandTop && control->y() < bandEnd)
                band.push_back(control);
        flow.printBand(band, index > 0);
        if (last)
            break;
        flow.printGrid(*grids[index]);
        bandTop = bandEnd;
    }
}

void printFormControl(FormPrintContext &context, const QWidget &control, int x, int y)
{
    if (control.isHidden())
        return;
    PageDocument &document = context.document;
    const Place at(control, x, y);
    if (const auto *label = qobject_cast<const QLabel *>(&control))
        printLabel(document, *label, at);
    else if (const auto *edit = qobject_cast<const QLineEdit *>(&control))
        printEdit(document, *edit, at);
    else if (const auto *combo = qobject_cast<const QComboBox *>(&control))
        boxedText(document, at, combo->currentText(), combo->font(), Qt::AlignLeft);
    else if (const auto *date = qobject_cast<const QDateTimeEdit *>(&control))
        boxedText(document, at, date->text(), date->font(), Qt::AlignLeft);
    else if (const auto *box = qobject_cast<const QCheckBox *>(&control))
        printCheckBox(document, *box, at);
    else if (const auto *radio = qobject_cast<const QRadioButton *>(&control))
        printRadioButton(document, *radio, at);
    else if (isMemo(control))
        printMemo(document, control, at, y);
    else if (isGrid(control))
        printReadableGrid(context, control, int(at.L), int(at.T));
    else if (const auto *list = qobject_cast<const CheckListBox *>(&control))
        printCheckList(document, *list, at);
    else if (const auto *shape = qobject_cast<const ShapeWidget *>(&control))
        printShape(document, *shape, at);
    else if (const auto *group = qobject_cast<const QGroupBox *>(&control)) {
        document.addRect(QRectF(at.L, at.T, at.W, at.H), QPen(silver));
        printCaption(document, group->title(), group->font(), at);
        printFormControls(context, control, int(at.L), int(at.T));
    } else if (isClass(control, "QFrame")) {
        printFrame(document, static_cast<const QFrame &>(control), at);
        printFormControls(context, control, int(at.L), int(at.T));
    } else if (isClass(control, "QWidget"))
        printFormControls(context, control, int(at.L), int(at.T));
}
