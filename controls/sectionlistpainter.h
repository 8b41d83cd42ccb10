#pragma once
// TSectionListPainter: draws the rows of a section list, one at a time, into a
// rectangle of a QPainter, and measures the wrapped sub item texts the row
// heights are made of. It holds no state of its own: everything it draws with
// comes from a TSectionListLook.
#include "base/textcodec.h"
#include "controls/core/sectionlist.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;
class QTextLayout;

// The colours a list is asked to show. An invalid colour follows the palette.
// The colours set are a look for a light desktop: they are shown while the
// palette is light (IsLightPalette); with a dark palette every colour comes
// from the palette, so that a light look never lands on a dark desktop.
struct TSectionListColors {
    QColor Color;               // sub item rows: Base
    QColor SectionColor;        // header bars: Button
    QColor SectionFontColor;    // captions: ButtonText
    QColor SelectionColor;      // the selected sub item row: Highlight
    QColor SelectionTextColor;  // HighlightedText
    QColor TextColor;           // sub item text: Text
    QColor RuleColor;           // the line under a row: between Base and Text
};

// A palette is light when its window colour is (HSL lightness above 128).
bool IsLightPalette(const QPalette& palette);

struct TSectionListLook {
    QFont Font;         // sub item text
    QFont SectionFont;  // captions
    QPalette Palette;   // 3D bevels
    // The colours shown, from Resolve: every text colour reaches 4.5:1 on the
    // background it is drawn on.
    QColor Color;             // sub item rows
    QColor SectionColor;      // header bars
    QColor SectionFontColor;  // captions
    QColor SelectionColor;    // the selected sub item row
    QColor SelectionTextColor;
    QColor TextColor;        // sub item text
    QColor LinkColor;        // web addresses
    QColor RuleColor;        // the line under a sub item row
    int SectionHeight = 18;  // at least; see SectionRowHeight
    int SectionIndent = 14;  // caption text from the left edge
    int SubItemHeight = 13;  // per text line, at least; see LineHeight
    int SubItemIndent = 14;  // sub item text from the left edge
    int SectionFloor = 0;    // from the fonts' metrics; see Measure
    int LineFloor = 0;
    TListNodeType NodeType = lnFlat;
    QPixmap ExpandGlyph;                                         // lnGlyph: shown on contracted sections
    QPixmap ContractGlyph;                                       // lnGlyph: shown on expanded sections
    bool URLAware = false;                                       // web addresses underlined in the link colour
    qvbase::TextEncoding Encoding = qvbase::TextEncoding::Utf8;  // of the captions and sub items

    // The height of a header row and of a sub item text line: the height set,
    // or more when the font needs it, so that no glyph is clipped.
    int SectionRowHeight() const { return SectionHeight > SectionFloor ? SectionHeight : SectionFloor; }
    int LineHeight() const { return SubItemHeight > LineFloor ? SubItemHeight : LineFloor; }
    // Takes the line heights the fonts need: their height plus a margin.
    void Measure();
    // Takes the palette and the colours to show from `wanted` and `palette`.
    void Resolve(const TSectionListColors& wanted, const QPalette& palette);
};

class TSectionListPainter {
public:
    // The look must outlive the painter.
    explicit TSectionListPainter(const TSectionListLook& look)
        : look_(look)
    {
    }

    // The node box of a header row; a press near it toggles the section.
    static QRect NodeBox(const QRect& row);
    static bool IsUrl(const QString& text);

    // Width the sub item text wraps at in a row rowWidth wide, at least 1.
    int TextWidth(int rowWidth) const;
    // Lines a sub item text takes in a row rowWidth wide, at least 1. Line
    // separators (U+2028) break lines; the text wraps at word boundaries, or
    // anywhere in a word longer than the width.
    int LineCount(const QString& text, int rowWidth) const;

    // A raised header bar with the node box and the caption.
    void PaintHeader(QPainter& painter, const QRect& rect, const TListSection& section, bool focused) const;
    // One sub item row; lines is its LineCount, rule draws a line under it.
    void PaintSubItem(QPainter& painter, const QRect& rect, const QString& text, int lines, TSectionLines rule,
                      bool selected, bool focused) const;
    void PaintNode(QPainter& painter, const QRect& box, const TListSection& section) const;
    // The dotted focus mark along the inside of a row.
    static void PaintFocus(QPainter& painter, const QRect& rect, const QColor& color);

private:
    int LayoutLines(QTextLayout& layout, const QString& text, int width) const;

    const TSectionListLook& look_;
};
