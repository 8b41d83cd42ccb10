#pragma once
// TSectionListBox: a list of sections, each a raised header row with a node
// box, followed while expanded by its sub item rows (word-wrapped text).
//
// The list scrolls by whole rows, as a list box does: the scroll bar's value
// is the number of the top row. Only the rows on screen are measured and
// painted; the wrapped line count of each sub item is measured once per width
// and kept in the model, so a list of 100,000 rows stays fluid.
//
// Assistive technology sees the list as a tree with one item per row (see
// sectionlistaccessible.h): named by the row's text as shown, with its
// selection and, for a header, its expanded state.
#include "controls/core/sectionlist.h"
#include "controls/sectionlistpainter.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QPixmap>

#include <algorithm>
#include <cstdint>

class TRowGeometry;
class TSectionListAccessible;

enum TActiveSection { asNode, asFull };  // where a press toggles a section
enum TSectionFocus { sfNone, sfDash };   // focus mark of the selected row

class TSectionListBox : public QAbstractScrollArea, private TSectionListObserver {
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(QColor SectionColor READ SectionColor WRITE SetSectionColor)
    Q_PROPERTY(QFont SectionFont READ SectionFont WRITE SetSectionFont)
    Q_PROPERTY(QColor SectionFontColor READ SectionFontColor WRITE SetSectionFontColor)
    Q_PROPERTY(int SectionHeight READ SectionHeight WRITE SetSectionHeight)
    Q_PROPERTY(int SectionIndent READ SectionIndent WRITE SetSectionIndent)
    Q_PROPERTY(int SubItemHeight READ SubItemHeight WRITE SetSubItemHeight)
    Q_PROPERTY(int SubItemIndent READ SubItemIndent WRITE SetSubItemIndent)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(bool OneExpanded READ OneExpanded WRITE SetOneExpanded)
    Q_PROPERTY(bool ExpandDisable READ ExpandDisable WRITE SetExpandDisable)
    Q_PROPERTY(bool ContractDisable READ ContractDisable WRITE SetContractDisable)
    Q_PROPERTY(QColor SelectionColor READ SelectionColor WRITE SetSelectionColor)
    Q_PROPERTY(QColor SelectionTextColor READ SelectionTextColor WRITE SetSelectionTextColor)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(bool URLAware READ URLAware WRITE SetURLAware)
    Q_PROPERTY(int ScrollWidth READ ScrollWidth WRITE SetScrollWidth)

public:
    explicit TSectionListBox(QWidget* parent = nullptr);
    ~TSectionListBox() override;

    TSectionListModel& Sections() { return model_; }
    const TSectionListModel& Sections() const { return model_; }

    // Settings. Defaults: the desktop's palette (base, button, highlight) and
    // font (bold for captions), SectionHeight 18, SectionIndent 14,
    // SubItemHeight 13, SubItemIndent 14, WordWrap on, lnFlat, asFull,
    // sfDash, scroll bar 16 pixels wide.
    //
    // Colours: an invalid colour (the default) follows the palette. The
    // colours set are shown while the palette is light; with a dark palette
    // the list shows the palette's colours (TSectionListColors). A text colour
    // that would not reach 4.5:1 on its background is shown black or white.
    // ShownLook tells what is on screen.
    QColor Color() const { return colors_.Color; }  // sub item rows and empty area
    void SetColor(const QColor& color) { Recolor(&TSectionListColors::Color, color); }
    QColor SectionColor() const { return colors_.SectionColor; }  // header bars
    void SetSectionColor(const QColor& color) { Recolor(&TSectionListColors::SectionColor, color); }
    // The caption font: the list's font in bold until one is set.
    QFont SectionFont() const { return look_.SectionFont; }
    void SetSectionFont(const QFont& font);
    QColor SectionFontColor() const { return colors_.SectionFontColor; }  // caption text
    void SetSectionFontColor(const QColor& color) { Recolor(&TSectionListColors::SectionFontColor, color); }
    QColor TextColor() const { return colors_.TextColor; }  // sub item text
    void SetTextColor(const QColor& color) { Recolor(&TSectionListColors::TextColor, color); }
    QColor RuleColor() const { return colors_.RuleColor; }  // the line under a sub item row
    void SetRuleColor(const QColor& color) { Recolor(&TSectionListColors::RuleColor, color); }
    // Row heights: the heights set are the least; a font taller than they
    // allow makes the rows as high as its metrics need (its height plus a
    // margin), so no glyph is clipped. RowHeight tells the height shown.
    int SectionHeight() const { return look_.SectionHeight; }
    void SetSectionHeight(int height) { Reshape(&TSectionListLook::SectionHeight, std::max(1, height)); }
    int SectionIndent() const { return look_.SectionIndent; }
    void SetSectionIndent(int indent) { Restyle(&TSectionListLook::SectionIndent, std::max(0, indent)); }
    int SubItemHeight() const { return look_.SubItemHeight; }  // per text line
    void SetSubItemHeight(int height) { Reshape(&TSectionListLook::SubItemHeight, std::max(1, height)); }
    int SubItemIndent() const { return look_.SubItemIndent; }
    void SetSubItemIndent(int indent) { Reshape(&TSectionListLook::SubItemIndent, std::max(0, indent)); }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);
    bool OneExpanded() const { return oneExpanded_; }  // expanding one contracts the others
    void SetOneExpanded(bool one) { oneExpanded_ = one; }
    TListNodeType NodeType() const { return look_.NodeType; }
    void SetNodeType(TListNodeType type);  // repaints at once, also when unchanged
    TActiveSection ActiveSection() const { return activeSection_; }
    void SetActiveSection(TActiveSection active) { activeSection_ = active; }
    bool ExpandDisable() const { return expandDisable_; }  // the user may not expand
    void SetExpandDisable(bool disable) { expandDisable_ = disable; }
    bool ContractDisable() const { return contractDisable_; }  // the user may not contract
    void SetContractDisable(bool disable) { contractDisable_ = disable; }
    TSectionFocus SectionFocus() const { return sectionFocus_; }
    void SetSectionFocus(TSectionFocus focus);
    QColor SelectionColor() const { return colors_.SelectionColor; }
    void SetSelectionColor(const QColor& color) { Recolor(&TSectionListColors::SelectionColor, color); }
    QColor SelectionTextColor() const { return colors_.SelectionTextColor; }
    void SetSelectionTextColor(const QColor& color) { Recolor(&TSectionListColors::SelectionTextColor, color); }
    bool Flat() const { return flat_; }  // single-line border instead of a sunken one
    void SetFlat(bool flat);
    bool URLAware() const { return look_.URLAware; }  // draw and open web addresses as links
    void SetURLAware(bool aware) { Restyle(&TSectionListLook::URLAware, aware); }
    // How the bytes of captions and sub items read: UTF-8 unless told.
    qvbase::TextEncoding TextEncoding() const { return look_.Encoding; }
    void SetTextEncoding(qvbase::TextEncoding encoding);
    int ScrollWidth() const { return scrollWidth_; }
    void SetScrollWidth(int width);
    QPixmap ExpandGlyph() const { return look_.ExpandGlyph; }  // lnGlyph: shown on contracted sections
    void SetExpandGlyph(const QPixmap& glyph) { Restyle(&TSectionListLook::ExpandGlyph, glyph); }
    QPixmap ContractGlyph() const { return look_.ContractGlyph; }  // lnGlyph: shown on expanded sections
    void SetContractGlyph(const QPixmap& glyph) { Restyle(&TSectionListLook::ContractGlyph, glyph); }

    // What is on screen, in viewport coordinates.
    int TopRow() const;
    void SetTopRow(int row);
    int RowAt(const QPoint& pos) const;  // -1 outside every row
    QRect RowRect(int row) const;        // empty when the row is not on screen
    int RowHeight(int row) const;
    void ScrollToRow(int row);  // the least scrolling that shows the row whole
    // The row's text as shown: the caption of a header, the sub item text of
    // a sub item row (line breaks as the row shows them); "" outside the list.
    QString RowText(int row) const;
    // The fonts, heights and colours the list paints with now, for the
    // present palette.
    TSectionListLook ShownLook() const;

signals:
    void Click();
    void SubItemClick(int sectionidx, int subitemidx);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TSectionListAccessible;
    friend class TSectionRowAccessible;

    // Stores a colour setting, and repaints.
    void Recolor(QColor TSectionListColors::*setting, const QColor& value)
    {
        colors_.*setting = value;
        viewport()->update();
    }
    // Stores a setting that changes no row height, and repaints.
    template <class T> void Restyle(T TSectionListLook::*setting, const T& value)
    {
        look_.*setting = value;
        viewport()->update();
    }
    // Stores a setting that changes row heights, and lays out again.
    void Reshape(int TSectionListLook::*setting, int value)
    {
        look_.*setting = value;
        look_.Measure();
        SectionListChanged();
    }
    void SectionListChanged() override;  // lays out and repaints
    void ApplyFrame();
    TRowGeometry Geometry() const;
    TSectionListPainter Painter() const { return TSectionListPainter(look_); }
    int SubItemLines(int section, int sub) const;
    QString DisplayText(int section, int sub) const;
    void UserToggle(int section);
    void MoveSelection(int row);
    // What a press of the left button in `row` does; onNode: on its node box.
    void PressRow(int row, bool onNode);
    void FontsChanged();
    // Tells assistive technology what changed since it was last told: rows
    // (a reorder of the list's children) and the selection (the row).
    void NotifyAccessibility();
    void NotifySelectedRow(bool focus);

    TSectionListModel model_;
    TSectionListLook look_;                         // fonts, heights; colours resolved at each paint
    TSectionListColors colors_;                     // the colours asked for
    bool sectionFontSet_ = false;                   // else the caption font follows the list's font
    TSectionListAccessible* accessible_ = nullptr;  // its interface, once assistive technology asked
    std::uint64_t accessibleRevision_ = 0;          // what assistive technology was last told
    int accessibleSelected_ = -1;
    bool wordWrap_ = true;
    bool oneExpanded_ = false;
    TActiveSection activeSection_ = asFull;
    bool expandDisable_ = false;
    bool contractDisable_ = false;
    TSectionFocus sectionFocus_ = sfDash;
    bool flat_ = false;
    int scrollWidth_ = 16;
    QStyle* barStyle_ = nullptr;    // keeps the scroll bar at ScrollWidth
    mutable int layoutWidth_ = -1;  // text width the cached line counts belong to
};
