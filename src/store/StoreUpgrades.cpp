#include "store/StoreUpgrades.h"

const std::vector<StoreUpgrade> &StoreUpgrades()
{
    static const std::vector<StoreUpgrade> steps = {
        // Delivery stops (留守止め): no stops, so every contract delivers as before.
        {u"Rusu"_qs, QString(), Value()},
        // Tax rates: every product at the standard rate, so the reduced rate (8 %, as a new
        // store has it) applies to nothing yet; no registration number.
        {u"Com"_qs, u"KeigenZeiritu"_qs, Currency::fromYen(8)},
        {u"Com"_qs, u"TorokuNo"_qs, u" "_qs},
        {u"Hin"_qs, u"Keigen"_qs, 0},
        // Lines made before the rate was kept on them: Null, which every reader takes for the
        // company's standard rate, as they were taxed.
        {u"Dud"_qs, u"Zeiritu"_qs, Value()},
        {u"TempUri"_qs, u"Zeiritu"_qs, Value()},
    };
    return steps;
}

int CurrentStoreVersion()
{
    return static_cast<int>(StoreUpgrades().size());
}
