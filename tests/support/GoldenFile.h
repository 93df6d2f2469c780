#pragma once

#include <QString>
#include <gtest/gtest.h>

// Compares a produced text with the expected file of a golden case. On a difference the
// produced text is written beside the temporary folder's copy (the message names it) so it
// can be diffed. With RONDO_UPDATE_GOLDEN=1 in the environment the expected file is
// rewritten instead; review the change before committing it.
::testing::AssertionResult MatchesGoldenFile(const QString &actual, const QString &expectedPath);
