#pragma once

#include "framework/Context.h"
#include "store/Database.h"
