#pragma once

#include "core/prompts.h"

// The real dialogs of the prompts interface, parented to the active window
// and titled with the application's name.
Prompts& widgetPrompts();
