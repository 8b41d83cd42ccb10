/*
 * Paints every tool bar picture and the application icon with QPainter on transparent pixmaps: 16
 * by 16 for glyphs, 32 by 32 for the icon. Small helpers paint a page, a folder, a pencil and a
 * node box, and a plus, minus or cross mark around a given centre. Draw combines them for each
 * TGlyph, and GlyphIcon wraps the result in a QIcon.
 */
#include "app/glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

void Page(QPainter& p)
{
    p.setPen(QColor(80, 80, 80));
    p.setBrush(Qt::white);
    p.drawRect(2, 1, 10, 13);
    p.setPen(QColor(120, 120, 160));
    // The loop draws three rule lines, at y 4, 7 and 10; the next step, 13, passes 11 and ends it.
    for (int y = 4; y <= 11; y += 3) p.drawLine(4, y, 10, y);
}

void Folder(QPainter& p)
{
    p.setPen(QColor(140, 100, 20));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(1, 4, 12, 9);
    p.drawRect(1, 2, 5, 2);
}

// Each mark is centred on (x, y) and reaches 3 pixels each way with a 2-pixel pen; at (11, 11) it
// covers 8 to 14, the lower right of the picture.
void Plus(QPainter& p, int x, int y)
{
    p.setPen(QPen(QColor(20, 140, 40), 2));
    p.drawLine(x - 3, y, x + 3, y);
    p.drawLine(x, y - 3, x, y + 3);
}

void Minus(QPainter& p, int x, int y)
{
    p.setPen(QPen(QColor(190, 30, 30), 2));
    p.drawLine(x - 3, y, x + 3, y);
}

void Cross(QPainter& p, int x, int y)
{
    p.setPen(QPen(QColor(200, 30, 30), 2));
    p.drawLine(x - 3, y - 3, x + 3, y + 3);
    p.drawLine(x - 3, y + 3, x + 3, y - 3);
}

void Pencil(QPainter& p)
{
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(250, 190, 60));
    QPainterPath path;
    path.moveTo(4, 14);
    path.lineTo(5, 10);
    path.lineTo(13, 2);
    path.lineTo(15, 4);
    path.lineTo(7, 12);
    path.closeSubpath();
    p.drawPath(path);
}

// raised swaps the edge colours. White top and left edges with grey bottom and right ones look
// raised; the reverse looks sunken. Draw uses only the raised form.
void NodeBox(QPainter& p, bool raised)
{
    const QColor light = raised ? Qt::white : QColor(90, 90, 90);
    const QColor dark = raised ? QColor(90, 90, 90) : Qt::white;
    p.fillRect(3, 3, 10, 10, QColor(200, 200, 200));
    p.setPen(light);
    p.drawLine(3, 3, 12, 3);
    p.drawLine(3, 3, 3, 12);
    p.setPen(dark);
    p.drawLine(3, 12, 12, 12);
    p.drawLine(12, 3, 12, 12);
}

QPixmap Draw(TGlyph glyph)
{
    QPixmap pixmap(16, 16);
    // A new QPixmap holds undefined pixels, so it is filled transparent first; otherwise the area
    // left unpainted would not show the button behind.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // With antialiasing off, one-pixel lines and rectangle edges stay on whole pixels at this
    // small size.
    p.setRenderHint(QPainter::Antialiasing, false);
    switch (glyph) {
    case TGlyph::RemoveSection:
        Folder(p);
        Cross(p, 11, 11);
        break;
    case TGlyph::DeleteIdent:
        Page(p);
        Minus(p, 11, 12);
        break;
    case TGlyph::ChangeValue:
        Page(p);
        Pencil(p);
        break;
    // AddFile and InsertIdent share one picture, and so do AddFileNewSection and InsertSection.
    case TGlyph::AddFile:
    case TGlyph::InsertIdent:
        Page(p);
        Plus(p, 11, 11);
        break;
    case TGlyph::AddFileNewSection:
    case TGlyph::InsertSection:
        Folder(p);
        Plus(p, 11, 11);
        break;
    // A magnifier: a lens circle over the page, with a short handle towards the lower right
    // corner.
    case TGlyph::ViewFile:
        Page(p);
        p.setPen(QPen(QColor(30, 60, 150), 2));
        p.setBrush(QColor(200, 220, 255));
        p.drawEllipse(7, 6, 6, 6);
        p.drawLine(12, 12, 14, 14);
        break;
    case TGlyph::Clear:
        p.setPen(QColor(80, 80, 80));
        p.setBrush(QColor(240, 150, 170));
        p.drawRect(2, 8, 8, 5);
        p.setBrush(QColor(120, 160, 230));
        p.drawRect(6, 4, 8, 5);
        break;
    case TGlyph::Expand:
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::white);
        p.drawRect(2, 2, 11, 11);
        Plus(p, 8, 8);
        break;
    case TGlyph::Contract:
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::white);
        p.drawRect(2, 2, 11, 11);
        Minus(p, 8, 8);
        break;
    case TGlyph::Node3D:
        NodeBox(p, true);
        break;
    case TGlyph::NodeFlat:
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(3, 3, 9, 9);
        break;
    }
    return pixmap;
}

}  // namespace

QIcon GlyphIcon(TGlyph glyph)
{
    // Drawn here, never looked up: an icon theme look-up probes the file
    // system for every size of every theme the desktop inherits, and costs
    // more at start than the whole window.
    return QIcon(Draw(glyph));
}

QIcon AppIcon()
{
    // The icon is twice the glyph size. For each block, at y 8 and 19, it draws a bracket pair at
    // x 9 to 11 and 18 to 20, then two grey lines below it.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(5, 2, 22, 28);
    p.setPen(QPen(QColor(30, 80, 170), 2));
    for (int y : {8, 19}) {
        p.drawLine(9, y - 2, 9, y + 2);
        p.drawLine(9, y - 2, 11, y - 2);
        p.drawLine(9, y + 2, 11, y + 2);
        p.drawLine(20, y - 2, 20, y + 2);
        p.drawLine(18, y - 2, 20, y - 2);
        p.drawLine(18, y + 2, 20, y + 2);
    }
    p.setPen(QPen(QColor(120, 120, 120), 1));
    for (int y : {12, 14, 23, 25}) p.drawLine(9, y, 23, y);
    return QIcon(pixmap);
}
