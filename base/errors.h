#pragma once
// The one error type of Quorvel. Its message is what the user sees: the
// application's error handler shows it in a message box.
#include <stdexcept>
#include <string>

class EAppError : public std::runtime_error {
public:
    explicit EAppError(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

// "List index out of bounds (%d)"
[[noreturn]] void RaiseListIndexError(long long index);

// The text the application's error box shows for an error message: the message
// with "." appended when it is not empty and its last character sorts after ".".
std::string ErrorBoxText(const std::string& message);
