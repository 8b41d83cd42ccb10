#pragma once
// The application object. An error that leaves an event handler ends up here:
// it is shown in the application's error box and the event loop goes on.
#include <QApplication>
#include <QPalette>
#include <exception>

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// A dark palette for the Fusion style. QUORVEL_PALETTE=dark in the
// environment starts the program with the Fusion style and this palette, to
// look at the program in a dark desktop's colours.
QPalette DarkPalette();

// Shows the error of the current catch block through the application's error box.
void HandleException(std::exception_ptr error);

// Runs one handler; an error it raises is shown by HandleException. Every
// signal-driven handler of the program is connected through this.
template <typename F> void RunHandler(F&& handler)
{
    try {
        handler();
    } catch (...) {
        HandleException(std::current_exception());
    }
}
