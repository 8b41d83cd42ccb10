/*
 * Checks that RaiseListIndexError throws an EAppError whose message names the index.
 */
#include "base/errors.h"
#include <gtest/gtest.h>

TEST(Errors, ListIndexMessage)
{
    try {
        RaiseListIndexError(3);
        FAIL();
    } catch (const EAppError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (3)");
    }
}
