/*
 * Throws EAppError with a message naming the out-of-range list index.
 */
#include "inifile/errors.h"

void RaiseListIndexError(long long index)
{
    throw EAppError("List index out of bounds (" + std::to_string(index) + ")");
}
