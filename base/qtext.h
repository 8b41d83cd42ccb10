#pragma once
// Text at the widget boundary: the engine's bytes as the QString a widget
// shows, and a widget's QString as bytes for the engine.
#include <QString>

#include <string>
#include <string_view>

QString FromBytes(std::string_view bytes);
std::string ToBytes(const QString& text);
