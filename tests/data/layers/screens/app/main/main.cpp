#include "app/screens/StartUp.h"
