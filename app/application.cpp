/*
 * Keeps an exception that escapes event delivery from ending the program, and builds a dark
 * palette. notify wraps each dispatch and passes any exception to HandleException. HandleException
 * rethrows it to read a std::exception's message, or uses a fixed text for anything else. It then
 * shows the result through ErrorBoxText in the prompts' exception box.
 */
#include "app/application.h"

#include "base/errors.h"
#include "dialogs/prompts.h"

#include <stdexcept>

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Quorvel"));
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        // Returning false reports the event as not handled, and the event loop goes on with the
        // next event.
        return false;
    }
}

void HandleException(std::exception_ptr error)
{
    std::string message;
    try {
        // Rethrowing is the only way to look inside an exception_ptr; the catch clauses below then
        // pick the text by the exception's type.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Unknown error";
    }
    AppPrompts().ShowException(ErrorBoxText(message));
}

QPalette DarkPalette()
{
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x24, 0x24, 0x24);
    const QColor text(0xE6, 0xE6, 0xE6);
    QPalette palette(text, window);  // window text and button text, button, and shades of them
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA0));
    palette.setColor(QPalette::Highlight, QColor(0x2A, 0x5D, 0xB0));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x8A, 0xB4, 0xF8));
    palette.setColor(QPalette::LinkVisited, QColor(0xC5, 0x8A, 0xF9));
    // This must come after the setColor calls above, which set every colour group at once and
    // would otherwise overwrite this grey for disabled text.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return palette;
}
