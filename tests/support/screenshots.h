#pragma once

#include <QString>

// Where a test's pictures go: screenshots/ in the build tree, screenshots/server/
// against the server, and below that a folder named after the platform when
// it is a real display (screenshots/xcb/ under Xvfb). Made when missing.
QString screenshotFolder();
