#pragma once
// Text at the widget boundary: the engine's bytes as the QString a widget
// shows, and a widget's QString as bytes for the engine, in the encoding of
// the file the bytes belong to (UTF-8 for UTF-8 and UTF-16 files, the file's
// own bytes for Windows-1252 files).
#include "base/textcodec.h"

#include <QString>

#include <string>
#include <string_view>

QString FromBytes(std::string_view bytes, qvbase::TextEncoding encoding = qvbase::TextEncoding::Utf8);
// UTF-8 of the text.
std::string ToBytes(const QString& text);
