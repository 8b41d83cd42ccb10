#pragma once
#include <QIcon>

// Tool bar pictures: our own small drawings, the same on every desktop.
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
