/*
 * Resolves the colours and line heights a section list paints with, measures wrapped sub item
 * text, and draws header and sub item rows one at a time. Resolve runs before painting: on a light
 * palette it keeps each valid colour asked for, otherwise it takes the palette role, and each text
 * colour is then checked against the background it lands on. Measure sets the font-derived floors
 * that the row heights never go below. LineCount and PaintSubItem both go through LayoutLines, so
 * the lines counted and the lines drawn wrap with the same mode and width.
 */
#include "controls/sectionlistpainter.h"

#include "base/qtext.h"
#include "controls/core/contrast.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <qdrawutil.h>

#include <algorithm>

namespace {

constexpr int kNodeSize = 8;
constexpr int kNodeLeft = 4;
constexpr int kRightMargin = 2;
constexpr int kSectionMargin = 4;  // bevel and room above and below a caption
constexpr int kLineMargin = 2;     // room between two sub item text lines
constexpr double kRuleMix = 0.45;  // a rule in the palette's colours: this much of the text colour

qvcontrast::TRgb Rgb(const QColor& color)
{
    return {color.red(), color.green(), color.blue()};
}

QColor ToQColor(qvcontrast::TRgb rgb)
{
    return QColor(rgb.r, rgb.g, rgb.b);
}

QColor ReadableOn(const QColor& text, const QColor& background)
{
    return ToQColor(qvcontrast::ReadableOn(Rgb(text), Rgb(background)));
}

}  // namespace

// Lightness is HSL lightness on 0..255, so a window colour of exactly 128 counts as dark.
bool IsLightPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() > 128;
}

void TSectionListLook::Measure()
{
    // SectionRowHeight and LineHeight take the larger of these floors and the heights set; a font
    // 16 pixels high gives caption rows of at least 20 and sub item lines of at least 18.
    SectionFloor = QFontMetrics(SectionFont).height() + kSectionMargin;
    LineFloor = QFontMetrics(Font).height() + kLineMargin;
}

void TSectionListLook::Resolve(const TSectionListColors& wanted, const QPalette& palette)
{
    Palette = palette;
    const bool light = IsLightPalette(palette);
    // A set colour wins only while the palette is light and the colour is valid, so on a dark
    // palette every colour set is ignored.
    auto pick = [&](const QColor& set, QPalette::ColorRole role) {
        return light && set.isValid() ? set : palette.color(role);
    };
    Color = pick(wanted.Color, QPalette::Base);
    SectionColor = pick(wanted.SectionColor, QPalette::Button);
    SelectionColor = pick(wanted.SelectionColor, QPalette::Highlight);
    // Backgrounds are resolved first because each text colour is checked against its resolved
    // background, so the order of these lines matters.
    SectionFontColor = ReadableOn(pick(wanted.SectionFontColor, QPalette::ButtonText), SectionColor);
    SelectionTextColor = ReadableOn(pick(wanted.SelectionTextColor, QPalette::HighlightedText), SelectionColor);
    TextColor = ReadableOn(pick(wanted.TextColor, QPalette::Text), Color);
    // The link colour has no setting and always starts from the palette's Link role.
    LinkColor = ReadableOn(palette.color(QPalette::Link), Color);
    // A rule colour that is set is kept as is, with no contrast check; otherwise it lies between
    // the row colour and the text colour, kRuleMix of the way towards the text, so it must come
    // after TextColor.
    RuleColor = light && wanted.RuleColor.isValid() ? wanted.RuleColor
                                                    : ToQColor(qvcontrast::Mix(Rgb(Color), Rgb(TextColor), kRuleMix));
}

QRect TSectionListPainter::NodeBox(const QRect& row)
{
    // For example, a row 18 high whose top is 0 gets a box at y (18 - 8) / 2 = 5, 4 pixels in from
    // the left.
    return QRect(row.left() + kNodeLeft, row.top() + (row.height() - kNodeSize) / 2, kNodeSize, kNodeSize);
}

bool TSectionListPainter::IsUrl(const QString& text)
{
    // Matching is by prefix only and ignores case: an address later in the text, or after leading
    // spaces, is not a link.
    static const char* const prefixes[] = {"http://", "https://", "ftp://", "file://", "mailto:", "www."};
    for (const char* prefix : prefixes)
        if (text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) return true;
    return false;
}

int TSectionListPainter::TextWidth(int rowWidth) const
{
    // For example, a row 200 wide with indent 14 wraps at 200 - 14 - 2 = 184; the floor of 1 keeps
    // a very narrow row laid out.
    return std::max(1, rowWidth - look_.SubItemIndent - kRightMargin);
}

int TSectionListPainter::LayoutLines(QTextLayout& layout, const QString& text, int width) const
{
    layout.setText(text);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    // Lines are created until the layout runs out of text, each at the wrap width; empty text
    // still counts as one line.
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return std::max(1, lines);
}

int TSectionListPainter::LineCount(const QString& text, int rowWidth) const
{
    const int width = TextWidth(rowWidth);
    // Fits on one line: no text layout needed.
    if (!text.contains(QChar(QChar::LineSeparator)) && QFontMetrics(look_.Font).horizontalAdvance(text) <= width)
        return 1;
    QTextLayout layout(QString(), look_.Font);
    return LayoutLines(layout, text, width);
}

void TSectionListPainter::PaintFocus(QPainter& painter, const QRect& rect, const QColor& color)
{
    QPen pen(color);
    pen.setWidth(1);
    // A 1-on, 1-off dash gives a dotted line; the rectangle shrinks by one so its right and bottom
    // edges stay inside the row.
    pen.setDashPattern({1.0, 1.0});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void TSectionListPainter::PaintNode(QPainter& painter, const QRect& box, const TListSection& section) const
{
    const bool hasItems = !section.SubItems.empty();
    const bool expanded = section.State == lssExpanded;
    if (look_.NodeType == lnGlyph) {
        // With lnGlyph but no pixmap for the state, drawing falls through to the flat box below.
        const QPixmap& glyph = expanded ? look_.ContractGlyph : look_.ExpandGlyph;
        if (!glyph.isNull()) {
            const int y = box.center().y() + 1 - glyph.height() / 2;
            painter.drawPixmap(box.left(), y, glyph);
            return;
        }
    }
    if (look_.NodeType == ln3D) {
        // A section with no sub items gets an etched box; otherwise a panel that is raised, or
        // sunken while expanded.
        if (!hasItems)
            qDrawShadeRect(&painter, box, look_.Palette, true, 1, 0);  // etched
        else
            qDrawWinPanel(&painter, box, look_.Palette, expanded);  // raised, or sunken while expanded
        return;
    }
    // Flat: a box with plus or minus in the caption colour, a dimmer empty box
    // without sub items.
    painter.setBrush(Qt::NoBrush);
    // Without sub items the box is drawn halfway between the bar colour and the caption colour.
    painter.setPen(hasItems ? look_.SectionFontColor
                            : ToQColor(qvcontrast::Mix(Rgb(look_.SectionColor), Rgb(look_.SectionFontColor), 0.5)));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (!hasItems) return;
    // In the 8-pixel box the minus runs from left+1 to left+5 at top+3; the vertical stroke that
    // makes a plus is added only while contracted.
    const int cx = box.left() + 3;
    const int cy = box.top() + 3;
    painter.drawLine(cx - 2, cy, cx + 2, cy);
    if (!expanded) painter.drawLine(cx, cy - 2, cx, cy + 2);
}

void TSectionListPainter::PaintHeader(QPainter& painter, const QRect& rect, const TListSection& section,
                                      bool focused) const
{
    painter.fillRect(rect, look_.SectionColor);
    qDrawShadePanel(&painter, rect, look_.Palette, false, 1);
    PaintNode(painter, NodeBox(rect), section);
    painter.setFont(look_.SectionFont);
    painter.setPen(look_.SectionFontColor);
    const QRect textRect(rect.left() + look_.SectionIndent, rect.top(),
                         rect.width() - look_.SectionIndent - kRightMargin, rect.height());
    // The caption bytes are decoded with the look's encoding at every paint.
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     FromBytes(section.Caption, look_.Encoding));
    if (focused) PaintFocus(painter, rect, look_.SectionFontColor);
}

void TSectionListPainter::PaintSubItem(QPainter& painter, const QRect& rect, const QString& text, int lines,
                                       TSectionLines rule, bool selected, bool focused) const
{
    painter.fillRect(rect, selected ? look_.SelectionColor : look_.Color);
    QFont textFont = look_.Font;
    QColor textColor = selected ? look_.SelectionTextColor : look_.TextColor;
    if (look_.URLAware && IsUrl(text)) {
        textFont.setUnderline(true);
        // A selected link keeps the selection text colour, which was checked against the selection
        // colour.
        if (!selected) textColor = look_.LinkColor;
    }
    painter.setFont(textFont);
    painter.setPen(textColor);
    const int lineHeight = look_.LineHeight();
    const int left = rect.left() + look_.SubItemIndent;
    if (lines == 1 && !text.contains(QChar(QChar::LineSeparator))) {
        const QFontMetrics metrics(textFont);
        // The font height is centred in one line: with lineHeight 13, font height 11 and ascent 9,
        // the baseline is at top + 1 + 9.
        const int baseline = rect.top() + (lineHeight - metrics.height()) / 2 + metrics.ascent();
        painter.drawText(QPoint(left, baseline), text);
    } else {
        QTextLayout layout(QString(), textFont);
        // The lines drawn are the layout's own; the `lines` argument only chooses between the two
        // paths.
        LayoutLines(layout, text, TextWidth(rect.width()));
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // Each line is centred in its own slot of lineHeight; the third line's slot starts at
            // top + 2 * lineHeight.
            const qreal y = rect.top() + i * lineHeight + (lineHeight - line.height()) / 2 - line.y();
            line.draw(&painter, QPointF(left, y));
        }
    }
    if (rule == slHorizontal) {
        painter.setPen(look_.RuleColor);
        // The rule lies on the row's own bottom pixel row, so it is painted over the fill.
        painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    }
    // An unselected link's focus mark takes the link colour, because textColor was switched to it
    // above.
    if (focused) PaintFocus(painter, rect, selected ? look_.SelectionTextColor : textColor);
}
