/*
 * Flat tool buttons sit at hand-given x positions in a bar of fixed height. Each TSpeedItem
 * repaints when the pointer enters or leaves, so its glyph turns from grey to coloured under the
 * pointer. AddItem keeps a running shift in shift_: when a caption makes a button wider than
 * btnWidth_, every button added after it moves right by the excess. right_ follows the far edge
 * for sizeHint, so buttons should be added from left to right.
 */
#include "controls/speedbar.h"

#include <QEnterEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

TSpeedItem::TSpeedItem(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(16, 16));
    setAttribute(Qt::WA_Hover);
}

void TSpeedItem::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Grey glyph while the pointer is elsewhere, the coloured one under it.
    if (!underMouse() || !isEnabled()) {
        // The icon's Disabled-mode pixmap serves as the grey glyph, both away from the pointer and
        // while the button is disabled.
        const QPixmap grey = icon().pixmap(iconSize(), QIcon::Disabled);
        option.icon = QIcon(grey);
    }
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

void TSpeedItem::enterEvent(QEnterEvent* event)
{
    // Hover state alone does not repaint this custom painting, so the glyph swap needs an explicit
    // update.
    QToolButton::enterEvent(event);
    update();
}

void TSpeedItem::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    update();
}

TSpeedBar::TSpeedBar(QWidget* parent)
    : QFrame(parent)
{
    setFixedHeight(29);
}

TSpeedItem* TSpeedBar::AddItem(const QString& objectName, int left, const QIcon& glyph, const QString& hint,
                               const QString& caption)
{
    auto* item = new TSpeedItem(this);
    item->setObjectName(objectName);
    item->setIcon(glyph);
    if (!hint.isEmpty()) item->setToolTip(hint);
    if (!caption.isEmpty()) {
        item->setText(caption);
        item->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    } else {
        item->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // An icon-only button has no text, so its hint becomes its accessible name.
        item->setAccessibleName(hint);
    }
    // A caption wider than the button (a larger desktop font) widens it and
    // moves the buttons after it along.
    const int width = std::max(btnWidth_, caption.isEmpty() ? 0 : item->sizeHint().width());
    // For example, with btnWidth_ 24 and a caption needing 60, the button is 60 wide and shift_
    // grows by 36 for later buttons.
    item->setGeometry(left + shift_, btnOffsetVert_, width, btnHeight_);
    shift_ += width - btnWidth_;
    // This is the right edge of the button just placed: at left 100 with no earlier shift, 100 +
    // 36 + 24 = 160.
    right_ = std::max(right_, left + shift_ + btnWidth_);
    updateGeometry();
    return item;
}

QSize TSpeedBar::sizeHint() const
{
    // The width leaves 3 pixels past the rightmost button; the minimum width of 0 lets the bar be
    // squeezed.
    return QSize(right_ + 3, 29);
}

QSize TSpeedBar::minimumSizeHint() const
{
    return QSize(0, 29);
}
