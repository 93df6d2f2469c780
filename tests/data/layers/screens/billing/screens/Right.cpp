#include "billing/screens/Daityo_frm.h"
#include "framework/screens/EntryForm.h"
