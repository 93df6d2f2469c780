#pragma once

#include "masters/DeliveryStops.h"
#include "print/PB.h"
