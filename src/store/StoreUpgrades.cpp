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
        // Lines made before the rate was kept on them: Null, filled below.
        {u"Dud"_qs, u"Zeiritu"_qs, Value()},
        {u"TempUri"_qs, u"Zeiritu"_qs, Value()},
        // They were taxed at the company's standard rate: it is written into them once, so a
        // later change of the company's rate leaves their months as they were billed.
        {u"Dud"_qs, u"Zeiritu"_qs, Value(), u"Com.Zeiritu"_qs},
        // Direct debit: no consignor, no collecting account and no customer account, so no
        // customer is debited until the office types them in.
        {u"Com"_qs, u"FkItaku"_qs, u" "_qs},
        {u"Com"_qs, u"FkItakuMei"_qs, u" "_qs},
        {u"Com"_qs, u"FkGinko"_qs, u" "_qs},
        {u"Com"_qs, u"FkGinkoMei"_qs, u" "_qs},
        {u"Com"_qs, u"FkShiten"_qs, u" "_qs},
        {u"Com"_qs, u"FkShitenMei"_qs, u" "_qs},
        {u"Com"_qs, u"FkShurui"_qs, 0},
        {u"Com"_qs, u"FkKoza"_qs, u" "_qs},
        {u"Tor"_qs, u"FkGinko"_qs, u" "_qs},
        {u"Tor"_qs, u"FkGinkoMei"_qs, u" "_qs},
        {u"Tor"_qs, u"FkShiten"_qs, u" "_qs},
        {u"Tor"_qs, u"FkShitenMei"_qs, u" "_qs},
        {u"Tor"_qs, u"FkShurui"_qs, 0},
        {u"Tor"_qs, u"FkKoza"_qs, u" "_qs},
        {u"Tor"_qs, u"FkMeigi"_qs, u" "_qs},
        {u"Tor"_qs, u"FkKokyaku"_qs, u" "_qs},
        // One-off day changes (臨時変更): none, so every contract delivers as before.
        {u"Rinji"_qs, QString(), Value()},
    };
    return steps;
}

int CurrentStoreVersion()
{
    return static_cast<int>(StoreUpgrades().size());
}
