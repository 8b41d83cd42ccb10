/*
 * Draws check-mark and cross glyphs and builds a push button whose kind sets its caption, icon,
 * default or cancel role and modal result. The constructor links the click to closing the button's
 * enclosing QDialog with that result. keyPressEvent turns the bare arrow keys into focus moves and
 * passes every other key to QPushButton.
 */
#include "dialogs/bitbtn.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int GlyphSize = 16;

// bkOK gets a check mark on the 16 x 16 grid, and every other kind gets a cross. The half-pixel
// coordinates put the centre of each stroke on the middle of a pixel.
QPainterPath GlyphShape(TBitBtnKind kind)
{
    QPainterPath path;
    if (kind == bkOK) {
        path.moveTo(2.5, 8.5);
        path.lineTo(6.5, 12.5);
        path.lineTo(13.5, 3.5);
    } else {
        path.moveTo(3.5, 3.5);
        path.lineTo(12.5, 12.5);
        path.moveTo(12.5, 3.5);
        path.lineTo(3.5, 12.5);
    }
    return path;
}

QPixmap DrawGlyph(TBitBtnKind kind, bool enabled)
{
    QPixmap pixmap(GlyphSize, GlyphSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = GlyphShape(kind);
    // Draws the one shape with the given pen colour and width, shifted by offset.
    const auto stroke = [&](const QColor& color, qreal width, QPointF offset) {
        QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPath(shape.translated(offset));
    };
    if (enabled) {
        const QColor color = kind == bkOK ? QColor(0x00, 0x80, 0x00) : QColor(0xC0, 0x00, 0x00);
        // A wide dark stroke under a narrow light one gives a rimmed line, green for OK and red
        // for the cross.
        stroke(color.darker(130), 3.2, {0, 0});
        stroke(color.lighter(125), 1.6, {0, 0});
    } else {
        // An engraved outline: a white shadow under a grey rim with a hollow middle.
        stroke(Qt::white, 3.2, {1, 1});
        stroke(QColor(0x80, 0x80, 0x80), 3.2, {0, 0});
        // In Clear mode the pen's colour does not matter: the narrow stroke erases the pixels
        // under it to transparent and leaves a hollow grey rim.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        stroke(Qt::transparent, 1.2, {0, 0});
    }
    return pixmap;
}

}  // namespace

QIcon TBitBtn::Glyph(TBitBtnKind kind)
{
    // bkCustom gets a null icon and so shows no glyph.
    if (kind == bkCustom) return QIcon();
    // Drawn, never looked up in the icon theme (a look-up probes the file
    // system at length at every start).
    QIcon icon;
    icon.addPixmap(DrawGlyph(kind, true), QIcon::Normal);
    icon.addPixmap(DrawGlyph(kind, false), QIcon::Disabled);
    return icon;
}

TBitBtn::TBitBtn(TBitBtnKind kind, QWidget* parent)
    : QPushButton(parent)
    , kind_(kind)
{
    setAutoDefault(true);  // the default frame follows the focus between buttons
    setIconSize(QSize(GlyphSize, GlyphSize));
    setIcon(Glyph(kind));
    if (kind == bkOK) {
        setText(QStringLiteral("OK"));
        setDefault(true);
        modalResult_ = mrOk;
    } else if (kind == bkCancel) {
        setText(QStringLiteral("Cancel"));
        cancel_ = true;
        modalResult_ = mrCancel;
    }
    // done(modalResult_) makes the dialog's exec return 1 or 2. Buttons with mrNone, and buttons
    // whose window is not a QDialog, do nothing on a click.
    connect(this, &QPushButton::clicked, this, [this] {
        if (modalResult_ == mrNone) return;
        if (auto* dialog = qobject_cast<QDialog*>(window())) dialog->done(modalResult_);
    });
}

void TBitBtn::keyPressEvent(QKeyEvent* event)
{
    // The arrow keys move through the controls like Tab and Shift+Tab.
    if (!(event->modifiers() & ~Qt::KeypadModifier)) {
        // Arrows are taken only with no modifier or the keypad modifier alone, so Shift+Right, for
        // example, goes to QPushButton.
        switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            focusNextChild();
            return;
        case Qt::Key_Left:
        case Qt::Key_Up:
            focusPreviousChild();
            return;
        default:
            break;
        }
    }
    QPushButton::keyPressEvent(event);
}
