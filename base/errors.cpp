/*
 * Builds error texts: the thrown index message, and messages for the error box with a period
 * appended.
 */
#include "base/errors.h"

void RaiseListIndexError(long long index)
{
    throw EAppError("List index out of bounds (" + std::to_string(index) + ")");
}

std::string ErrorBoxText(const std::string& message)
{
    // e.g. "(3)" and "Done!" stay as they are; "bad" becomes "bad.".
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}
