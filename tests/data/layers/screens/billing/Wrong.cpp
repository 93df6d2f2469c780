#include "billing/Wrong.h"

#include "billing/screens/Daityo_frm.h"
#include "framework/Calendar.h"
