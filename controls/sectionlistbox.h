#pragma once
// TSectionListBox: a list of sections, each a raised header row with a node
// box, followed while expanded by its sub item rows (word-wrapped text).
//
// The list scrolls by whole rows, as a list box does: the scroll bar's value
// is the number of the top row. Only the rows on screen are measured and
// painted; the wrapped line count of each sub item is measured once per width
// and kept in the model, so a list of 100,000 rows stays fluid.
#include "controls/core/sectionlist.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QPixmap>

class QTextLayout;

enum TActiveSection { asNode, asFull };    // where a press toggles a section
enum TSectionFocus { sfNone, sfDash };     // focus mark of the selected row
enum TScrollStyle { slsNormal };           // the desktop's ordinary scroll bar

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

    // Settings. Defaults: the desktop's palette (base, button, highlight),
    // its default font at 8 point (bold for captions), SectionHeight 18,
    // SectionIndent 14, SubItemHeight 13, SubItemIndent 14, WordWrap on,
    // lnFlat, asFull, sfDash, scroll bar 16 pixels wide.
    QColor Color() const { return color_; }                       // sub item rows and empty area
    void SetColor(const QColor& color);
    QColor SectionColor() const { return sectionColor_; }         // header bars
    void SetSectionColor(const QColor& color);
    QFont SectionFont() const { return sectionFont_; }
    void SetSectionFont(const QFont& font);
    QColor SectionFontColor() const { return sectionFontColor_; } // caption text
    void SetSectionFontColor(const QColor& color);
    int SectionHeight() const { return sectionHeight_; }
    void SetSectionHeight(int height);
    int SectionIndent() const { return sectionIndent_; }
    void SetSectionIndent(int indent);
    int SubItemHeight() const { return subItemHeight_; }          // per text line
    void SetSubItemHeight(int height);
    int SubItemIndent() const { return subItemIndent_; }
    void SetSubItemIndent(int indent);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);
    bool OneExpanded() const { return oneExpanded_; }             // expanding one contracts the others
    void SetOneExpanded(bool one);
    TListNodeType NodeType() const { return nodeType_; }
    void SetNodeType(TListNodeType type);                          // repaints at once, also when unchanged
    TActiveSection ActiveSection() const { return activeSection_; }
    void SetActiveSection(TActiveSection active);
    bool ExpandDisable() const { return expandDisable_; }         // the user may not expand
    void SetExpandDisable(bool disable);
    bool ContractDisable() const { return contractDisable_; }     // the user may not contract
    void SetContractDisable(bool disable);
    TSectionFocus SectionFocus() const { return sectionFocus_; }
    void SetSectionFocus(TSectionFocus focus);
    QColor SelectionColor() const { return selectionColor_; }
    void SetSelectionColor(const QColor& color);
    QColor SelectionTextColor() const { return selectionTextColor_; }
    void SetSelectionTextColor(const QColor& color);
    bool Flat() const { return flat_; }                            // single-line border instead of a sunken one
    void SetFlat(bool flat);
    bool URLAware() const { return urlAware_; }                    // draw and open web addresses as links
    void SetURLAware(bool aware);
    TScrollStyle ScrollStyle() const { return scrollStyle_; }
    void SetScrollStyle(TScrollStyle style);
    int ScrollWidth() const { return scrollWidth_; }
    void SetScrollWidth(int width);
    QPixmap ExpandGlyph() const { return expandGlyph_; }           // lnGlyph: shown on contracted sections
    void SetExpandGlyph(const QPixmap& glyph);
    QPixmap ContractGlyph() const { return contractGlyph_; }       // lnGlyph: shown on expanded sections
    void SetContractGlyph(const QPixmap& glyph);

    // What is on screen, in viewport coordinates.
    int TopRow() const;
    void SetTopRow(int row);
    int RowAt(const QPoint& pos) const;             // -1 outside every row
    QRect RowRect(int row) const;                   // empty when the row is not on screen
    int RowHeight(int row) const;
    void ScrollToRow(int row);                      // the least scrolling that shows the row whole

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
    void SectionListChanged() override;
    void Relayout();
    void UpdateScrollRange();
    void ApplyFrame();
    int TextWidth() const;
    int SubItemLines(int section, int sub) const;
    int ItemHeight(int section, int sub) const;
    bool NextItem(int& section, int& sub) const;
    QString DisplayText(int section, int sub) const;
    int LayoutLines(QTextLayout& layout, const QString& text) const;
    bool IsUrl(const QString& text) const;
    void UserToggle(int section);
    void MoveSelection(int row);
    int PageDownRow(int row) const;
    int PageUpRow(int row) const;
    int LastFullRowFrom(int top) const;
    void PaintHeader(QPainter& painter, const QRect& rect, int section, bool focused) const;
    void PaintNode(QPainter& painter, const QRect& box, const TListSection& section) const;
    void PaintSubItem(QPainter& painter, const QRect& rect, int section, int sub, bool selected, bool focused) const;
    void PaintFocus(QPainter& painter, const QRect& rect, const QColor& color) const;

    TSectionListModel model_;
    QColor color_;
    QColor sectionColor_;
    QFont sectionFont_;
    QColor sectionFontColor_;
    int sectionHeight_ = 18;
    int sectionIndent_ = 14;
    int subItemHeight_ = 13;
    int subItemIndent_ = 14;
    bool wordWrap_ = true;
    bool oneExpanded_ = false;
    TListNodeType nodeType_ = lnFlat;
    TActiveSection activeSection_ = asFull;
    bool expandDisable_ = false;
    bool contractDisable_ = false;
    TSectionFocus sectionFocus_ = sfDash;
    QColor selectionColor_;
    QColor selectionTextColor_;
    bool flat_ = false;
    bool urlAware_ = false;
    TScrollStyle scrollStyle_ = slsNormal;
    int scrollWidth_ = 16;
    QPixmap expandGlyph_;
    QPixmap contractGlyph_;
    QStyle* barStyle_ = nullptr;                    // keeps the scroll bar at ScrollWidth
    mutable int layoutWidth_ = -1;                         // text width the cached line counts belong to
};
