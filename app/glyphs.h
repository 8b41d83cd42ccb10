#pragma once
#include <QIcon>

// Tool bar pictures: from the desktop's icon theme when it has them, otherwise
// our own small drawings, so every button shows a picture on any desktop.
enum class TGlyph {
    RemoveSection,
    DeleteIdent,
    ChangeValue,
    AddFile,
    AddFileNewSection,
    ViewFile,
    Clear,
    Expand,
    Contract,
    Node3D,
    NodeFlat,
    InsertSection,
    InsertIdent,
};

QIcon GlyphIcon(TGlyph glyph);

// The window and application icon: a page of bracketed sections and lines.
QIcon AppIcon();
