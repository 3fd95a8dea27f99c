// Temporary folders for the runtime's tests: the one support library both test suites share.
#ifndef CEF_STANDIN_TESTS_BROWSER_SUPPORT_TEMP_FOLDER_H_
#define CEF_STANDIN_TESTS_BROWSER_SUPPORT_TEMP_FOLDER_H_
#pragma once

#include "tests/support/files.h"

#endif  // CEF_STANDIN_TESTS_BROWSER_SUPPORT_TEMP_FOLDER_H_
