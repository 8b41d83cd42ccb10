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

struct TSectionListLook {
    QFont Font;                   // sub item text
    QFont SectionFont;            // captions
    QPalette Palette;             // 3D bevels, sub item text, links, row rules
    QColor Color;                 // sub item rows
    QColor SectionColor;          // header bars
    QColor SectionFontColor;      // captions
    QColor SelectionColor;        // the selected sub item row
    QColor SelectionTextColor;
    int SectionHeight = 18;
    int SectionIndent = 14;       // caption text from the left edge
    int SubItemHeight = 13;       // per text line
    int SubItemIndent = 14;       // sub item text from the left edge
    TListNodeType NodeType = lnFlat;
    QPixmap ExpandGlyph;          // lnGlyph: shown on contracted sections
    QPixmap ContractGlyph;        // lnGlyph: shown on expanded sections
    bool URLAware = false;        // web addresses underlined in the link colour
    qvbase::TextEncoding Encoding = qvbase::TextEncoding::Utf8;  // of the captions and sub items
};

class TSectionListPainter {
public:
    // The look must outlive the painter.
    explicit TSectionListPainter(const TSectionListLook& look) : look_(look) {}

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
