#include "store/DemoData.h"

#include "store/Database.h"
#include "store/StoreInit.h"

void DemoData::fill(Database &, const NewStoreOptions &)
{
}
