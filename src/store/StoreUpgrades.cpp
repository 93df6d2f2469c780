#include "store/StoreUpgrades.h"

const std::vector<StoreUpgrade> &StoreUpgrades()
{
    static const std::vector<StoreUpgrade> steps = {
        // Delivery stops (留守止め): no stops, so every contract delivers as before.
        {u"Rusu"_qs, QString(), Value()},
    };
    return steps;
}

int CurrentStoreVersion()
{
    return static_cast<int>(StoreUpgrades().size());
}
