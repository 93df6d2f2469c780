#pragma once

#include "app/screens/ScreenCatalog.h"

class ScreenServices;

// Everything the main menu can open or run, for this build of the program.
ScreenCatalog BuildScreenCatalog(ScreenServices &services);
