#pragma once

#include "billing/SlipGeneration.h"
#include "masters/ContractPeriod.h"
