/*
 * Draws a list of sections, each a header row followed, when expanded, by its sub item rows, taken
 * from a model that reports its changes to this widget. The vertical scroll bar's value is the top
 * row index rather than a pixel offset. TRowGeometry therefore counts range, page step, hit
 * testing and key targets in rows, using RowHeight for each row. Sub item heights depend on word
 * wrap and on the viewport width, and are cached in the model. That cache is invalidated when
 * fonts, style, encoding, wrap or width change. Presses and keys select rows through PressRow and
 * MoveSelection, which emit SubItemClick and Click; outside a bulk update, SectionListChanged
 * resets the scroll range and tells accessibility.
 */
#include "controls/sectionlistbox.h"

#include "base/qtext.h"
#include "controls/core/rowgeometry.h"
#include "controls/sectionlistaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

// The scroll bar of the list keeps the width the list asks for, whatever the
// desktop style would give it.
class TScrollBarStyle : public QProxyStyle {
public:
    // Set by SetScrollWidth; it replaces the style's scroll bar extent.
    int Width = 16;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_ScrollBarExtent) return Width;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// The keys that move the selection; nothing for any other key.
std::optional<TRowKey> RowKeyOf(int key)
{
    // Left and Right move the selection the same way as Up and Down.
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        return TRowKey::Up;
    case Qt::Key_Down:
    case Qt::Key_Right:
        return TRowKey::Down;
    case Qt::Key_Home:
        return TRowKey::Home;
    case Qt::Key_End:
        return TRowKey::End;
    case Qt::Key_PageUp:
        return TRowKey::PageUp;
    case Qt::Key_PageDown:
        return TRowKey::PageDown;
    default:
        return std::nullopt;
    }
}

}  // namespace

TSectionListBox::TSectionListBox(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // Installed before anything can ask for the list's accessible interface.
    InstallSectionListAccessibility();
    // The observer is cleared in the destructor, so the model does not call back into a list being
    // destroyed.
    model_.SetObserver(this);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    FontsChanged();  // and from here on at every FontChange
    look_.Resolve(colors_, palette());

    // Every pixel of the viewport is painted by paintEvent.
    viewport()->setAutoFillBackground(false);
    // Opaque painting tells Qt not to clear the background before paintEvent.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    barStyle_ = new TScrollBarStyle;
    // Parented to the scroll bar so the style is deleted with it; setStyle alone does not take
    // ownership.
    barStyle_->setParent(verticalScrollBar());
    verticalScrollBar()->setStyle(barStyle_);
    // One step is one row, since the value is a row index.
    verticalScrollBar()->setSingleStep(1);
    ApplyFrame();
}

TSectionListBox::~TSectionListBox()
{
    // Lets an interface that outlives the list answer as an empty tree.
    if (accessible_) accessible_->ListGone();
    model_.SetObserver(nullptr);
}

// ---------------------------------------------------------------------------
// Settings

void TSectionListBox::SetSectionFont(const QFont& font)
{
    // Marks the font as set, so a later FontsChanged keeps it and does not replace it with the
    // bold widget font.
    sectionFontSet_ = true;
    look_.SectionFont = font;
    look_.Measure();
    SectionListChanged();
}

void TSectionListBox::FontsChanged()
{
    look_.Font = font();
    // The default section font is the widget font made bold.
    if (!sectionFontSet_) {
        look_.SectionFont = font();
        look_.SectionFont.setBold(true);
    }
    look_.Measure();
}

TSectionListLook TSectionListBox::ShownLook() const
{
    // A resolved copy, leaving look_ as it is.
    TSectionListLook look = look_;
    look.Resolve(colors_, palette());
    return look;
}

void TSectionListBox::SetWordWrap(bool wrap)
{
    if (wordWrap_ == wrap) return;
    wordWrap_ = wrap;
    // Wrapping changes how many lines each sub item takes, so the cached counts are void.
    model_.InvalidateLineCounts();
    SectionListChanged();
}

void TSectionListBox::SetTextEncoding(qvbase::TextEncoding encoding)
{
    if (look_.Encoding == encoding) return;
    // The displayed texts change with the encoding, and their line counts with them.
    look_.Encoding = encoding;
    model_.InvalidateLineCounts();
    SectionListChanged();
}

void TSectionListBox::SetNodeType(TListNodeType type)
{
    look_.NodeType = type;
    // Repaints at once, except during a bulk update, when paintEvent would draw no rows.
    if (model_.UpdateCount() == 0) viewport()->repaint();
}

void TSectionListBox::SetSectionFocus(TSectionFocus focus)
{
    sectionFocus_ = focus;
    viewport()->update();
}

void TSectionListBox::ApplyFrame()
{
    if (flat_) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    }
}

void TSectionListBox::SetFlat(bool flat)
{
    flat_ = flat;
    ApplyFrame();
}

void TSectionListBox::SetScrollWidth(int width)
{
    // Widths below 1 become 1.
    scrollWidth_ = std::max(1, width);
    static_cast<TScrollBarStyle*>(barStyle_)->Width = scrollWidth_;
    // Setting the style again makes the bar read the new extent.
    verticalScrollBar()->setStyle(barStyle_);
    // Lay the scroll bar and the viewport out again for the new width.
    QEvent change(QEvent::StyleChange);
    QCoreApplication::sendEvent(this, &change);
}

// ---------------------------------------------------------------------------
// Layout

void TSectionListBox::SectionListChanged()
{
    // During a bulk update only a repaint is scheduled; the range and accessibility wait until the
    // update ends.
    if (model_.UpdateCount() == 0) {
        // The scroll range: the top row goes as far as the last page allows;
        // a page is the rows shown whole from the top row.
        QScrollBar* bar = verticalScrollBar();
        const TRowGeometry geometry = Geometry();
        // MaxTopRow is the highest top row that still leaves the last page full.
        bar->setRange(0, geometry.MaxTopRow());
        // The page step is measured from the current top row, since rows can differ in height.
        if (geometry.RowCount() > 0) bar->setPageStep(geometry.PageStep(bar->value()));
        NotifyAccessibility();
    }
    viewport()->update();
}

TRowGeometry TSectionListBox::Geometry() const
{
    // Each call builds the geometry afresh from the current row count, viewport height and row
    // heights.
    return TRowGeometry(model_.RowCount(), viewport()->height(), [this](int row) { return RowHeight(row); });
}

QString TSectionListBox::DisplayText(int section, int sub) const
{
    const std::string raw = model_.SubItemTextAt(section, sub);
    QString text = FromBytes(raw, look_.Encoding);
    // CR is dropped. LF becomes a line separator when wrapping, so the text layout breaks there,
    // and a space otherwise; without wrap, "a\r\nb" shows as "a b".
    if (text.contains(QLatin1Char('\r'))) text.remove(QLatin1Char('\r'));
    if (text.contains(QLatin1Char('\n')))
        text.replace(QLatin1Char('\n'), wordWrap_ ? QChar(QChar::LineSeparator) : QChar(QLatin1Char(' ')));
    return text;
}

int TSectionListBox::SubItemLines(int section, int sub) const
{
    // Without wrap, every sub item takes one line.
    if (!wordWrap_) return 1;
    const TSectionListPainter painter = Painter();
    const int textWidth = painter.TextWidth(viewport()->width());
    if (layoutWidth_ != textWidth) {
        // The width changed since the counts were taken: measure again, lazily.
        layoutWidth_ = textWidth;
        model_.InvalidateLineCounts();
    }
    int lines = model_.CachedLineCount(section, sub);
    // A cached count of zero or less means the item has not been measured yet.
    if (lines > 0) return lines;
    lines = painter.LineCount(DisplayText(section, sub), viewport()->width());
    // The measured count is stored, so each sub item is laid out once per width.
    model_.StoreLineCount(section, sub, lines);
    return lines;
}

int TSectionListBox::RowHeight(int row) const
{
    int section = 0;
    int sub = 0;
    if (!model_.RowItem(row, section, sub)) return 0;
    // A header has a fixed height; a sub item takes one line height per line, so 3 lines at 16
    // pixels give 48.
    if (sub < 0) return look_.SectionRowHeight();
    return look_.LineHeight() * SubItemLines(section, sub);
}

int TSectionListBox::TopRow() const
{
    return verticalScrollBar()->value();
}

void TSectionListBox::SetTopRow(int row)
{
    verticalScrollBar()->setValue(row);
}

int TSectionListBox::RowAt(const QPoint& pos) const
{
    // Points left or right of the viewport hit no row.
    if (pos.x() < 0 || pos.x() >= viewport()->width()) return -1;
    return Geometry().RowAt(TopRow(), pos.y());
}

QRect TSectionListBox::RowRect(int row) const
{
    const int y = Geometry().RowY(TopRow(), row);
    // A negative y means the row is not on screen, and an empty rect is returned; accessibility
    // reads that as offscreen.
    if (y < 0) return QRect();
    return QRect(0, y, viewport()->width(), RowHeight(row));
}

void TSectionListBox::ScrollToRow(int row)
{
    const int top = TopRow();
    // TopRowShowing returns the nearest top row that brings the row into view, and the current one
    // if it is already shown.
    const int newTop = Geometry().TopRowShowing(top, row);
    if (newTop != top) SetTopRow(newTop);
}

// ---------------------------------------------------------------------------
// Painting

void TSectionListBox::paintEvent(QPaintEvent* event)
{
    look_.Resolve(colors_, palette());  // in the colour group of the widget's present state
    QPainter painter(viewport());
    const QRect clip = event->rect();
    // The whole clip is filled first because the viewport is painted opaque.
    painter.fillRect(clip, look_.Color);
    // While a bulk change is under way the rows are not drawn.
    if (model_.UpdateCount() > 0) return;
    const TSectionListPainter rows = Painter();
    const int selected = model_.ItemIndex();
    // The focus dash appears only in sfDash mode and only while the list has the focus.
    const bool showFocus = hasFocus() && sectionFocus_ == sfDash;
    const int width = viewport()->width();
    Geometry().ForEachRowOnScreen(TopRow(), [&](int row, int y, int height) {
        const QRect rect(0, y, width, height);
        if (rect.intersects(clip)) {
            int section = 0;
            int sub = 0;
            model_.RowItem(row, section, sub);
            const TListSection& item = model_.Section(section);
            const bool isSelected = row == selected;
            if (sub < 0)
                rows.PaintHeader(painter, rect, item, isSelected && showFocus);
            else
                rows.PaintSubItem(painter, rect, DisplayText(section, sub), SubItemLines(section, sub), item.Lines,
                                  isSelected, isSelected && showFocus);
        }
        // Returning false stops the walk once a row reaches past the bottom of the clip.
        return y + height <= clip.bottom();
    });
    // The focus shows also where no row is selected to carry it.
    if (hasFocus() && (selected < 0 || model_.RowCount() == 0))
        TSectionListPainter::PaintFocus(painter, viewport()->rect(), palette().color(QPalette::Text));
}

void TSectionListBox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes how many rows a page holds, and a new width can change wrapped line
    // counts.
    SectionListChanged();
}

// Scrolling moves by whole rows of differing heights, so the viewport is redrawn rather than
// scrolled by pixels.
void TSectionListBox::scrollContentsBy(int, int)
{
    viewport()->update();
}

void TSectionListBox::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // A style change can change fonts and metrics too, so it is handled like a font change.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        FontsChanged();
        model_.InvalidateLineCounts();
        SectionListChanged();
    } else if (event->type() == QEvent::PaletteChange) {
        viewport()->update();
    }
}

void TSectionListBox::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Tells assistive technology that the selected row now has the focus.
    NotifySelectedRow(true);
    viewport()->update();
}

void TSectionListBox::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// ---------------------------------------------------------------------------
// Input

void TSectionListBox::UserToggle(int section)
{
    const TListSection& item = model_.Section(section);
    // An expanded section contracts unless contractDisable_ forbids it; it never expands again
    // here.
    if (item.State == lssExpanded) {
        if (!contractDisable_) model_.SetState(section, lssContracted);
        return;
    }
    if (expandDisable_) return;
    if (!oneExpanded_) {
        model_.SetState(section, lssExpanded);
        return;
    }
    // The guard makes the contractions and the expansion one bulk update, so the list is laid out
    // and redrawn once.
    TSectionUpdateGuard update(model_);
    for (int i = 0; i < model_.Count(); ++i)
        if (i != section) model_.SetState(i, lssContracted);
    model_.SetState(section, lssExpanded);
}

void TSectionListBox::mousePressEvent(QMouseEvent* event)
{
    // Only the left button selects; other buttons do nothing.
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    const int row = RowAt(pos);
    int section = 0;
    int sub = 0;
    if (row < 0 || !model_.RowItem(row, section, sub)) return;
    // The node box is widened by 2 pixels on each side to make it easier to hit.
    const bool onNode = TSectionListPainter::NodeBox(RowRect(row)).adjusted(-2, -2, 2, 2).contains(pos);
    PressRow(row, onNode);
}

void TSectionListBox::PressRow(int row, bool onNode)
{
    int section = 0;
    int sub = 0;
    if (!model_.RowItem(row, section, sub)) return;
    // A SubItemClick handler may delete the list; the guard notices this before the list is used
    // again.
    QPointer<TSectionListBox> self(this);
    // The row is selected and scrolled into view before any toggle or signal.
    model_.SetItemIndex(row);
    ScrollToRow(row);
    if (sub < 0) {
        // With asFull a press anywhere on a header toggles it; otherwise only a press on the node
        // box does.
        if (activeSection_ == asFull || onNode) UserToggle(section);
    } else {
        emit SubItemClick(section, sub);
        if (!self) return;
        // The bounds are checked again because a SubItemClick handler may have changed the model.
        if (look_.URLAware && section < model_.Count() &&
            sub < static_cast<int>(model_.Section(section).SubItems.size())) {
            const QString text = DisplayText(section, sub);
            // Only sub item text that the painter treats as a URL is opened, and only when the
            // list is URL aware.
            if (TSectionListPainter::IsUrl(text)) QDesktopServices::openUrl(QUrl::fromUserInput(text));
        }
    }
    // Click is emitted after every press that maps to an item, header or sub item.
    emit Click();
}

void TSectionListBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Everything happens on the press.
    event->accept();
}

void TSectionListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press of a double click has done all there is to do.
    event->accept();
}

void TSectionListBox::MoveSelection(int row)
{
    const int old = model_.ItemIndex();
    if (row != old) model_.SetItemIndex(row);
    // Scrolls even when the row is already selected, so a key brings a selected row back into
    // view.
    ScrollToRow(row);
    // No signals are sent when the selection stays put, for example Down on the last row.
    if (row == old) return;
    // Moving onto a row with the keys selects it as a click does.
    QPointer<TSectionListBox> self(this);
    int section = 0;
    int sub = 0;
    // A header row gets Click but is not toggled; only Space or a press toggles it.
    if (model_.RowItem(row, section, sub) && sub >= 0) {
        emit SubItemClick(section, sub);
        if (!self) return;
    }
    emit Click();
}

void TSectionListBox::keyPressEvent(QKeyEvent* event)
{
    if (const std::optional<TRowKey> key = RowKeyOf(event->key())) {
        // KeyTarget returns a negative row when the key has no target, for example in an empty
        // list.
        const int row = Geometry().KeyTarget(*key, TopRow(), model_.ItemIndex());
        if (row >= 0) MoveSelection(row);
    } else if (event->key() == Qt::Key_Space) {
        int section = 0;
        int sub = 0;
        // With no selected row, Space does nothing.
        if (model_.RowItem(model_.ItemIndex(), section, sub)) {
            if (sub < 0)
                UserToggle(section);
            else
                emit SubItemClick(section, sub);
        }
    } else if (event->key() != Qt::Key_Insert && event->key() != Qt::Key_Delete) {
        // Insert and Delete are taken and do nothing: the list has no insert
        // or delete of its own.
        event->ignore();
        return;
    }
    // Movement and Space keys are accepted even when they changed nothing, so they do not reach
    // the parent.
    event->accept();
}
