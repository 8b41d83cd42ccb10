#include "controls/sectionlistbox.h"

#include "controls/core/rtfreader.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTextLayout>
#include <QUrl>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// The scroll bar of the list keeps the width the list asks for, whatever the
// desktop style would give it.
class TScrollBarStyle : public QProxyStyle {
public:
    int Width = 16;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_ScrollBarExtent) return Width;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

constexpr int kNodeSize = 8;
constexpr int kNodeLeft = 4;
constexpr int kRightMargin = 2;

}  // namespace

TSectionListBox::TSectionListBox(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    model_.SetObserver(this);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    QFont font = QApplication::font();
    font.setPointSize(8);
    setFont(font);
    sectionFont_ = font;
    sectionFont_.setBold(true);

    const QPalette pal = palette();
    color_ = pal.color(QPalette::Base);
    sectionColor_ = pal.color(QPalette::Button);
    sectionFontColor_ = pal.color(QPalette::WindowText);
    selectionColor_ = pal.color(QPalette::Highlight);
    selectionTextColor_ = pal.color(QPalette::HighlightedText);

    // Every pixel of the viewport is painted by paintEvent.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    barStyle_ = new TScrollBarStyle;
    barStyle_->setParent(verticalScrollBar());
    verticalScrollBar()->setStyle(barStyle_);
    verticalScrollBar()->setSingleStep(1);
    ApplyFrame();
}

TSectionListBox::~TSectionListBox()
{
    model_.SetObserver(nullptr);
}

// ---------------------------------------------------------------------------
// Settings

void TSectionListBox::SetColor(const QColor& color)
{
    color_ = color;
    viewport()->update();
}

void TSectionListBox::SetSectionColor(const QColor& color)
{
    sectionColor_ = color;
    viewport()->update();
}

void TSectionListBox::SetSectionFont(const QFont& font)
{
    sectionFont_ = font;
    viewport()->update();
}

void TSectionListBox::SetSectionFontColor(const QColor& color)
{
    sectionFontColor_ = color;
    viewport()->update();
}

void TSectionListBox::SetSectionHeight(int height)
{
    sectionHeight_ = std::max(1, height);
    Relayout();
}

void TSectionListBox::SetSectionIndent(int indent)
{
    sectionIndent_ = std::max(0, indent);
    viewport()->update();
}

void TSectionListBox::SetSubItemHeight(int height)
{
    subItemHeight_ = std::max(1, height);
    Relayout();
}

void TSectionListBox::SetSubItemIndent(int indent)
{
    subItemIndent_ = std::max(0, indent);
    Relayout();
}

void TSectionListBox::SetWordWrap(bool wrap)
{
    if (wordWrap_ == wrap) return;
    wordWrap_ = wrap;
    model_.InvalidateLineCounts();
    Relayout();
}

void TSectionListBox::SetOneExpanded(bool one)
{
    oneExpanded_ = one;
}

void TSectionListBox::SetNodeType(TListNodeType type)
{
    nodeType_ = type;
    if (model_.UpdateCount() == 0) viewport()->repaint();
}

void TSectionListBox::SetActiveSection(TActiveSection active)
{
    activeSection_ = active;
}

void TSectionListBox::SetExpandDisable(bool disable)
{
    expandDisable_ = disable;
}

void TSectionListBox::SetContractDisable(bool disable)
{
    contractDisable_ = disable;
}

void TSectionListBox::SetSectionFocus(TSectionFocus focus)
{
    sectionFocus_ = focus;
    viewport()->update();
}

void TSectionListBox::SetSelectionColor(const QColor& color)
{
    selectionColor_ = color;
    viewport()->update();
}

void TSectionListBox::SetSelectionTextColor(const QColor& color)
{
    selectionTextColor_ = color;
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

void TSectionListBox::SetURLAware(bool aware)
{
    urlAware_ = aware;
    viewport()->update();
}

void TSectionListBox::SetScrollStyle(TScrollStyle style)
{
    scrollStyle_ = style;
}

void TSectionListBox::SetScrollWidth(int width)
{
    scrollWidth_ = std::max(1, width);
    static_cast<TScrollBarStyle*>(barStyle_)->Width = scrollWidth_;
    verticalScrollBar()->setStyle(barStyle_);
    // Lay the scroll bar and the viewport out again for the new width.
    QEvent change(QEvent::StyleChange);
    QCoreApplication::sendEvent(this, &change);
}

void TSectionListBox::SetExpandGlyph(const QPixmap& glyph)
{
    expandGlyph_ = glyph;
    viewport()->update();
}

void TSectionListBox::SetContractGlyph(const QPixmap& glyph)
{
    contractGlyph_ = glyph;
    viewport()->update();
}

// ---------------------------------------------------------------------------
// Layout

void TSectionListBox::SectionListChanged()
{
    UpdateScrollRange();
    viewport()->update();
}

void TSectionListBox::Relayout()
{
    UpdateScrollRange();
    viewport()->update();
}

int TSectionListBox::TextWidth() const
{
    return std::max(1, viewport()->width() - subItemIndent_ - kRightMargin);
}

QString TSectionListBox::DisplayText(int section, int sub) const
{
    const std::string& raw = model_.Section(section).SubItems[static_cast<std::size_t>(sub)];
    QString text;
    if (raw.find("{\\") != std::string::npos) {
        const std::string plain = RtfToPlainText(raw);
        text = QString::fromLocal8Bit(plain.data(), static_cast<qsizetype>(plain.size()));
    } else {
        text = QString::fromLocal8Bit(raw.data(), static_cast<qsizetype>(raw.size()));
    }
    if (text.contains(QLatin1Char('\r'))) text.remove(QLatin1Char('\r'));
    if (text.contains(QLatin1Char('\n')))
        text.replace(QLatin1Char('\n'), wordWrap_ ? QChar(QChar::LineSeparator) : QChar(QLatin1Char(' ')));
    return text;
}

int TSectionListBox::LayoutLines(QTextLayout& layout, const QString& text) const
{
    layout.setText(text);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(TextWidth());
        ++lines;
    }
    layout.endLayout();
    return std::max(1, lines);
}

int TSectionListBox::SubItemLines(int section, int sub) const
{
    if (!wordWrap_) return 1;
    if (layoutWidth_ != TextWidth()) {
        // The width changed since the counts were taken: measure again, lazily.
        layoutWidth_ = TextWidth();
        model_.InvalidateLineCounts();
    }
    int lines = model_.CachedLineCount(section, sub);
    if (lines > 0) return lines;
    const QString text = DisplayText(section, sub);
    if (!text.contains(QChar(QChar::LineSeparator)) && fontMetrics().horizontalAdvance(text) <= TextWidth()) {
        lines = 1;   // fits on one line: no text layout needed
    } else {
        QTextLayout layout(QString(), font());
        lines = LayoutLines(layout, text);
    }
    model_.StoreLineCount(section, sub, lines);
    return lines;
}

int TSectionListBox::ItemHeight(int section, int sub) const
{
    if (sub < 0) return sectionHeight_;
    return subItemHeight_ * SubItemLines(section, sub);
}

bool TSectionListBox::NextItem(int& section, int& sub) const
{
    const TListSection& current = model_.Section(section);
    if (current.State == lssExpanded && sub + 1 < static_cast<int>(current.SubItems.size())) {
        ++sub;
        return true;
    }
    if (section + 1 >= model_.Count()) return false;
    ++section;
    sub = -1;
    return true;
}

int TSectionListBox::RowHeight(int row) const
{
    int section = 0;
    int sub = 0;
    if (!model_.RowItem(row, section, sub)) return 0;
    return ItemHeight(section, sub);
}

int TSectionListBox::TopRow() const
{
    return verticalScrollBar()->value();
}

void TSectionListBox::SetTopRow(int row)
{
    verticalScrollBar()->setValue(row);
}

// Last row from `top` on that is shown whole; `top` itself when even it is
// taller than the viewport.
int TSectionListBox::LastFullRowFrom(int top) const
{
    int section = 0;
    int sub = 0;
    if (!model_.RowItem(top, section, sub)) return top;
    const int height = viewport()->height();
    int y = 0;
    int row = top;
    int last = top;
    do {
        y += ItemHeight(section, sub);
        if (y > height) break;
        last = row;
        ++row;
    } while (NextItem(section, sub));
    return last;
}

void TSectionListBox::UpdateScrollRange()
{
    if (model_.UpdateCount() > 0) return;
    QScrollBar* bar = verticalScrollBar();
    const int rows = model_.RowCount();
    if (rows == 0) {
        bar->setRange(0, 0);
        return;
    }
    // As many rows as fit whole at the bottom form the last page.
    const int height = viewport()->height();
    int fitting = 0;
    int used = 0;
    for (int row = rows - 1; row >= 0; --row) {
        used += RowHeight(row);
        if (used > height) break;
        ++fitting;
    }
    bar->setRange(0, rows - std::max(1, fitting));
    bar->setPageStep(std::max(1, LastFullRowFrom(bar->value()) - bar->value() + 1));
}

int TSectionListBox::RowAt(const QPoint& pos) const
{
    if (pos.x() < 0 || pos.x() >= viewport()->width() || pos.y() < 0) return -1;
    int section = 0;
    int sub = 0;
    const int top = TopRow();
    if (!model_.RowItem(top, section, sub)) return -1;
    int y = 0;
    int row = top;
    do {
        y += ItemHeight(section, sub);
        if (pos.y() < y) return row;
        if (y >= viewport()->height()) break;
        ++row;
    } while (NextItem(section, sub));
    return -1;
}

QRect TSectionListBox::RowRect(int row) const
{
    const int top = TopRow();
    int section = 0;
    int sub = 0;
    if (row < top || !model_.RowItem(top, section, sub)) return QRect();
    int y = 0;
    for (int r = top; ; ++r) {
        const int height = ItemHeight(section, sub);
        if (r == row) return QRect(0, y, viewport()->width(), height);
        y += height;
        if (y >= viewport()->height() || !NextItem(section, sub)) return QRect();
    }
}

void TSectionListBox::ScrollToRow(int row)
{
    if (row < 0 || row >= model_.RowCount()) return;
    const int top = TopRow();
    if (row < top) {
        SetTopRow(row);
        return;
    }
    if (row <= LastFullRowFrom(top)) return;
    // The row goes to the bottom: the top is the first row from which it fits.
    const int height = viewport()->height();
    int newTop = row;
    int used = RowHeight(row);
    while (newTop > 0) {
        const int above = RowHeight(newTop - 1);
        if (used + above > height) break;
        used += above;
        --newTop;
    }
    SetTopRow(newTop);
}

// ---------------------------------------------------------------------------
// Painting

void TSectionListBox::PaintFocus(QPainter& painter, const QRect& rect, const QColor& color) const
{
    QPen pen(color);
    pen.setWidth(1);
    pen.setDashPattern({1.0, 1.0});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void TSectionListBox::PaintNode(QPainter& painter, const QRect& box, const TListSection& section) const
{
    const bool hasItems = !section.SubItems.empty();
    const bool expanded = section.State == lssExpanded;
    if (nodeType_ == lnGlyph) {
        const QPixmap& glyph = expanded ? contractGlyph_ : expandGlyph_;
        if (!glyph.isNull()) {
            const int y = box.center().y() + 1 - glyph.height() / 2;
            painter.drawPixmap(box.left(), y, glyph);
            return;
        }
    }
    if (nodeType_ == ln3D) {
        if (!hasItems)
            qDrawShadeRect(&painter, box, palette(), true, 1, 0);    // etched
        else
            qDrawWinPanel(&painter, box, palette(), expanded);        // raised, or sunken while expanded
        return;
    }
    // Flat: a black box with plus or minus, a grey empty box without sub items.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(hasItems ? QColor(Qt::black) : QColor(Qt::gray));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (!hasItems) return;
    const int cx = box.left() + 3;
    const int cy = box.top() + 3;
    painter.drawLine(cx - 2, cy, cx + 2, cy);
    if (!expanded) painter.drawLine(cx, cy - 2, cx, cy + 2);
}

void TSectionListBox::PaintHeader(QPainter& painter, const QRect& rect, int section, bool focused) const
{
    const TListSection& item = model_.Section(section);
    painter.fillRect(rect, sectionColor_);
    qDrawShadePanel(&painter, rect, palette(), false, 1);
    const QRect box(rect.left() + kNodeLeft, rect.top() + (rect.height() - kNodeSize) / 2, kNodeSize, kNodeSize);
    PaintNode(painter, box, item);
    painter.setFont(sectionFont_);
    painter.setPen(sectionFontColor_);
    const QRect textRect(rect.left() + sectionIndent_, rect.top(), rect.width() - sectionIndent_ - kRightMargin,
                         rect.height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromLocal8Bit(item.Caption.data(), static_cast<qsizetype>(item.Caption.size())));
    if (focused) PaintFocus(painter, rect, sectionFontColor_);
}

bool TSectionListBox::IsUrl(const QString& text) const
{
    static const char* const prefixes[] = {"http://", "https://", "ftp://", "file://", "mailto:", "www."};
    for (const char* prefix : prefixes)
        if (text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) return true;
    return false;
}

void TSectionListBox::PaintSubItem(QPainter& painter, const QRect& rect, int section, int sub, bool selected,
                                   bool focused) const
{
    painter.fillRect(rect, selected ? selectionColor_ : color_);
    const QString text = DisplayText(section, sub);
    QFont textFont = font();
    QColor textColor = selected ? selectionTextColor_ : palette().color(QPalette::Text);
    if (urlAware_ && IsUrl(text)) {
        textFont.setUnderline(true);
        if (!selected) textColor = palette().color(QPalette::Link);
    }
    painter.setFont(textFont);
    painter.setPen(textColor);
    const int lines = SubItemLines(section, sub);
    if (lines == 1 && !text.contains(QChar(QChar::LineSeparator))) {
        const QFontMetrics metrics(textFont);
        const int baseline = rect.top() + (subItemHeight_ - metrics.height()) / 2 + metrics.ascent();
        painter.drawText(QPoint(rect.left() + subItemIndent_, baseline), text);
    } else {
        QTextLayout layout(QString(), textFont);
        LayoutLines(layout, text);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const qreal y = rect.top() + i * subItemHeight_ + (subItemHeight_ - line.height()) / 2 - line.y();
            line.draw(&painter, QPointF(rect.left() + subItemIndent_, y));
        }
    }
    if (model_.Section(section).Lines == slHorizontal) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    }
    if (focused) PaintFocus(painter, rect, selected ? selectionTextColor_ : textColor);
}

void TSectionListBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect clip = event->rect();
    painter.fillRect(clip, color_);
    // While a bulk change is under way the rows are not drawn.
    if (model_.UpdateCount() > 0) return;
    const int top = TopRow();
    int section = 0;
    int sub = 0;
    if (!model_.RowItem(top, section, sub)) return;
    const int selected = model_.ItemIndex();
    const bool showFocus = hasFocus() && sectionFocus_ == sfDash;
    const int width = viewport()->width();
    const int height = viewport()->height();
    int y = 0;
    int row = top;
    do {
        const int rowHeight = ItemHeight(section, sub);
        const QRect rect(0, y, width, rowHeight);
        if (rect.intersects(clip)) {
            const bool isSelected = row == selected;
            if (sub < 0)
                PaintHeader(painter, rect, section, isSelected && showFocus);
            else
                PaintSubItem(painter, rect, section, sub, isSelected, isSelected && showFocus);
        }
        y += rowHeight;
        ++row;
    } while (y < height && y <= clip.bottom() && NextItem(section, sub));
}

void TSectionListBox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

void TSectionListBox::scrollContentsBy(int, int)
{
    viewport()->update();
}

void TSectionListBox::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        model_.InvalidateLineCounts();
        Relayout();
    } else if (event->type() == QEvent::PaletteChange) {
        viewport()->update();
    }
}

void TSectionListBox::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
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
    if (item.State == lssExpanded) {
        if (!contractDisable_) model_.SetState(section, lssContracted);
        return;
    }
    if (expandDisable_) return;
    if (!oneExpanded_) {
        model_.SetState(section, lssExpanded);
        return;
    }
    TSectionUpdateGuard update(model_);
    for (int i = 0; i < model_.Count(); ++i)
        if (i != section) model_.SetState(i, lssContracted);
    model_.SetState(section, lssExpanded);
}

void TSectionListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    const int row = RowAt(pos);
    int section = 0;
    int sub = 0;
    if (row < 0 || !model_.RowItem(row, section, sub)) return;
    const QRect rect = RowRect(row);
    const QRect box(kNodeLeft, rect.top() + (rect.height() - kNodeSize) / 2, kNodeSize, kNodeSize);
    const bool onNode = box.adjusted(-2, -2, 2, 2).contains(pos);
    QPointer<TSectionListBox> self(this);
    model_.SetItemIndex(row);
    ScrollToRow(row);
    if (sub < 0) {
        if (activeSection_ == asFull || onNode) UserToggle(section);
    } else {
        emit SubItemClick(section, sub);
        if (!self) return;
        if (urlAware_ && section < model_.Count()
            && sub < static_cast<int>(model_.Section(section).SubItems.size())) {
            const QString text = DisplayText(section, sub);
            if (IsUrl(text)) QDesktopServices::openUrl(QUrl::fromUserInput(text));
        }
    }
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

int TSectionListBox::PageDownRow(int row) const
{
    const int rows = model_.RowCount();
    const int top = TopRow();
    const int last = LastFullRowFrom(top);
    if (row >= top && row < last) return last;
    int next = LastFullRowFrom(std::max(row, 0));
    if (next <= row) next = row + 1;
    return std::min(next, rows - 1);
}

int TSectionListBox::PageUpRow(int row) const
{
    const int top = TopRow();
    if (row > top && row <= LastFullRowFrom(top)) return top;
    const int height = viewport()->height();
    int first = row;
    int used = RowHeight(row);
    while (first > 0) {
        const int above = RowHeight(first - 1);
        if (used + above > height) break;
        used += above;
        --first;
    }
    if (first >= row) first = row - 1;
    return std::max(first, 0);
}

void TSectionListBox::MoveSelection(int row)
{
    const int old = model_.ItemIndex();
    if (row != old) model_.SetItemIndex(row);
    ScrollToRow(row);
    if (row != old) emit Click();
}

void TSectionListBox::keyPressEvent(QKeyEvent* event)
{
    const int rows = model_.RowCount();
    const int current = model_.ItemIndex();
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        if (rows > 0) MoveSelection(current < 0 ? 0 : std::max(current - 1, 0));
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        if (rows > 0) MoveSelection(current < 0 ? 0 : std::min(current + 1, rows - 1));
        break;
    case Qt::Key_Home:
        if (rows > 0) MoveSelection(0);
        break;
    case Qt::Key_End:
        if (rows > 0) MoveSelection(rows - 1);
        break;
    case Qt::Key_PageDown:
        if (rows > 0) MoveSelection(PageDownRow(current < 0 ? TopRow() : current));
        break;
    case Qt::Key_PageUp:
        if (rows > 0) MoveSelection(PageUpRow(current < 0 ? TopRow() : current));
        break;
    case Qt::Key_Space: {
        int section = 0;
        int sub = 0;
        if (!model_.RowItem(current, section, sub)) break;
        if (sub < 0)
            UserToggle(section);
        else
            emit SubItemClick(section, sub);
        break;
    }
    case Qt::Key_Insert:
    case Qt::Key_Delete:
        break;   // the list has no insert or delete of its own
    default:
        event->ignore();
        return;
    }
    event->accept();
}
