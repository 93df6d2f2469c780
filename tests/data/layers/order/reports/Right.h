#pragma once

#include "billing/CustomerLedger.h"
#include "print/PB.h"
