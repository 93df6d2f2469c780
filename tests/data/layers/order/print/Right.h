#pragma once

#include "framework/Calendar.h"
#include "store/Currency.h"
