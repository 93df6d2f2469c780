/*
 * Fills a newly created store with a demo business that the seed of the options makes
 * reproducible. It writes company details, districts, staff, categories, units, products with five
 * rates and their prices, delivery patterns, customers with contract lines, a standard-rate
 * product when the year has reduced rates, and delivery stops. fill does all of this in one
 * transaction and commits only at the end. The steps keep a fixed order because later ones read
 * earlier results: contract lines take the product codes, the standard-rate step reads the
 * contract lines, and the stops use each customer's first product.
 */
#include "store/DemoData.h"

#include "store/Currency.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/StoreInit.h"
#include "store/Transaction.h"

#include <QDate>
#include <QRandomGenerator>

#include <algorithm>

namespace {

// A name in kanji with its kana reading; s() turns each UTF-16 literal into a QString.
struct Name
{
    const char16_t *kanji;
    const char16_t *kana; // half-width katakana, as the old kana fields hold
};

// Surnames and given names are drawn at random per customer; the kana of the full name is cut to
// ten characters when stored.
const Name kSurnames[] = {
    {u"佐藤", u"ｻﾄｳ"},     {u"鈴木", u"ｽｽﾞｷ"},   {u"高橋", u"ﾀｶﾊｼ"},   {u"田中", u"ﾀﾅｶ"},   {u"伊藤", u"ｲﾄｳ"},
    {u"渡辺", u"ﾜﾀﾅﾍﾞ"},   {u"山本", u"ﾔﾏﾓﾄ"},   {u"中村", u"ﾅｶﾑﾗ"},   {u"小林", u"ｺﾊﾞﾔｼ"}, {u"加藤", u"ｶﾄｳ"},
    {u"吉田", u"ﾖｼﾀﾞ"},    {u"山田", u"ﾔﾏﾀﾞ"},   {u"佐々木", u"ｻｻｷ"},  {u"山口", u"ﾔﾏｸﾞﾁ"}, {u"松本", u"ﾏﾂﾓﾄ"},
    {u"井上", u"ｲﾉｳｴ"},    {u"木村", u"ｷﾑﾗ"},    {u"林", u"ﾊﾔｼ"},      {u"斎藤", u"ｻｲﾄｳ"},  {u"清水", u"ｼﾐｽﾞ"},
    {u"山崎", u"ﾔﾏｻﾞｷ"},   {u"森", u"ﾓﾘ"},       {u"池田", u"ｲｹﾀﾞ"},   {u"橋本", u"ﾊｼﾓﾄ"},  {u"阿部", u"ｱﾍﾞ"},
    {u"石川", u"ｲｼｶﾜ"},    {u"前田", u"ﾏｴﾀﾞ"},   {u"藤田", u"ﾌｼﾞﾀ"},   {u"岡田", u"ｵｶﾀﾞ"},  {u"後藤", u"ｺﾞﾄｳ"},
};
const Name kGivenNames[] = {
    {u"太郎", u"ﾀﾛｳ"}, {u"花子", u"ﾊﾅｺ"}, {u"一郎", u"ｲﾁﾛｳ"}, {u"幸子", u"ｻﾁｺ"}, {u"健", u"ｹﾝ"},
    {u"恵子", u"ｹｲｺ"}, {u"誠", u"ﾏｺﾄ"},   {u"洋子", u"ﾖｳｺ"},   {u"博", u"ﾋﾛｼ"},   {u"和子", u"ｶｽﾞｺ"},
    {u"茂", u"ｼｹﾞﾙ"},  {u"久美子", u"ｸﾐｺ"}, {u"進", u"ｽｽﾑ"}, {u"節子", u"ｾﾂｺ"}, {u"翔", u"ｼｮｳ"},
    {u"美咲", u"ﾐｻｷ"}, {u"大輔", u"ﾀﾞｲｽｹ"}, {u"直美", u"ﾅｵﾐ"}, {u"浩二", u"ｺｳｼﾞ"}, {u"由美", u"ﾕﾐ"},
};
// District codes are the index plus one; each district has its own route sequence and postal code.
const Name kDistricts[] = {
    {u"東町", u"ﾋｶﾞｼﾏﾁ"}, {u"西町", u"ﾆｼﾏﾁ"}, {u"南町", u"ﾐﾅﾐﾏﾁ"},   {u"北町", u"ｷﾀﾏﾁ"},
    {u"本町", u"ﾎﾝﾁｮｳ"},  {u"桜台", u"ｻｸﾗﾀﾞｲ"}, {u"緑ヶ丘", u"ﾐﾄﾞﾘｶﾞｵｶ"}, {u"駅前", u"ｴｷﾏｴ"},
};
// Staff codes are the index plus one; the short name is the part before the space, and a
// district's customers go to staff district % 5 + 1.
const Name kStaff[] = {
    {u"小川 正", u"ｵｶﾞﾜ"}, {u"岩田 修", u"ｲﾜﾀ"}, {u"村上 明美", u"ﾑﾗｶﾐ"}, {u"原 勉", u"ﾊﾗ"}, {u"野口 久", u"ﾉｸﾞﾁ"},
};

// A product's fixed data; its list price is in whole yen, and its code comes from its index
// through articleNumber.
struct Product
{
    const char16_t *name;
    const char16_t *shortName;
    const char16_t *kana;
    int unit; // Tni code
    int listPrice;
};
const Product kProducts[] = {
    {u"特選牛乳 180ml", u"特選牛乳", u"ﾄｸｾﾝｷﾞｭｳﾆｭｳ", 1, 80},
    {u"低脂肪乳 180ml", u"低脂肪乳", u"ﾃｲｼﾎﾞｳﾆｭｳ", 1, 75},
    {u"カルシウム牛乳 180ml", u"カルシウム", u"ｶﾙｼｳﾑ", 1, 85},
    {u"コーヒー牛乳 180ml", u"コーヒー", u"ｺｰﾋｰｷﾞｭｳﾆｭｳ", 1, 85},
    {u"特濃牛乳 900ml", u"特濃900", u"ﾄｸﾉｳ", 3, 260},
    {u"のむヨーグルト 100ml", u"のむヨーグ", u"ﾉﾑﾖｰｸﾞﾙﾄ", 1, 70},
    {u"プレーンヨーグルト 400g", u"プレーン", u"ﾌﾟﾚｰﾝ", 2, 300},
    {u"ブルーベリーヨーグルト", u"ブルーベリ", u"ﾌﾞﾙｰﾍﾞﾘｰ", 2, 95},
    {u"ヨーグルト3連", u"ヨーグ3連", u"ﾖｰｸﾞﾙﾄ3ﾚﾝ", 3, 250},
    {u"オレンジジュース 200ml", u"オレンジ", u"ｵﾚﾝｼﾞ", 1, 90},
    {u"りんごジュース 200ml", u"りんご", u"ﾘﾝｺﾞ", 1, 90},
    {u"乳酸菌飲料 65ml", u"乳酸菌", u"ﾆｭｳｻﾝｷﾝ", 1, 40},
};

// Weekly quantities, Sunday first, two characters a day; all different.
const char16_t *const kPatterns[] = {
    u"01010101010101", // every day
    u"00010101010101", // Monday to Saturday
    u"00010000010000", // Monday and Thursday
    u"00000100000100", // Tuesday and Friday
    u"00010001000100", // Monday, Wednesday, Friday
    u"00000100010001", // Tuesday, Thursday, Saturday
    u"00020202020200", // two, Monday to Friday
    u"00020000020000", // two, Monday and Thursday
    u"02020202020202", // two every day
    u"00000001000001", // Wednesday and Saturday
};

// Rates in percent: each product stores them as Kake1..Kake5 and the prices list × rate / 100 as
// Uri1..Uri5.
const int kRates[5] = {100, 95, 90, 85, 80};
// The closing days a customer's Sime is drawn from.
const int kClosingDays[3] = {15, 20, 31};

// A 13-digit article number with its check digit, from a 12-digit stem.
QString articleNumber(qint64 stem)
{
    // Weights alternate 1 and 3 from the left over the twelve digits; the outer % 10 turns a sum
    // ending in 0 into check digit 0 rather than 10. For stem 490000000001, 4 + 9×3 + 1×3 = 34, so
    // the check digit is 6 and the code is 4900000000016.
    const QString digits = QString::number(stem).rightJustified(12, u'0');
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digits[i].digitValue() * (i % 2 ? 3 : 1);
    return digits + QString::number((10 - sum % 10) % 10);
}

QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The business of a year with two rates: a registered company, food and drink at the reduced
// rate, and detergent at the standard rate on Mondays for every fourth customer with a free
// contract line. It draws nothing from the generator, so the rest of the business stays as
// the seed makes it.
void addStandardRateBusiness(Database &db, int productCount)
{
    // Every product written so far becomes reduced-rate; the detergent row inserted below carries
    // Keigen 0, the standard rate.
    db.execute(u"UPDATE Com SET TorokuNo = ?"_qs, {DemoData::registrationNumber()});
    db.execute(u"UPDATE Hin SET Keigen = 1"_qs);
    // With the twelve demo products this stem is one past the last product's stem, so the
    // detergent gets a code of its own.
    const QString detergent = articleNumber(490000000001LL + productCount);
    const Currency list = Currency::fromYen(250);
    const Currency hundred = Currency::fromYen(100);
    std::vector<Value> v{detergent, u"台所用洗剤"_qs, u"洗剤"_qs, u"ｾﾝｻﾞｲ"_qs, 2, list};
    for (int r : kRates)
        v.push_back(Currency::fromYen(r));
    for (int r : kRates)
        v.push_back(list.multipliedBy(Currency::fromYen(r)).dividedBy(hundred));
    v.push_back(Currency::fromYen(180));
    v.push_back(0);
    db.execute(u"INSERT INTO Hin (Code, Namae, Ryaku, Kana, TniCode, Teika, Kake1, Kake2, Kake3, Kake4, Kake5,"
               " Uri1, Uri2, Uri3, Uri4, Uri5, STeika, Keigen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
               " ?, ?)"_qs,
               v);
    // A Monday-only pattern is reused when one exists, and a code of 0 counts as not found. None
    // of the ten demo patterns is Monday-only, so with them a new code, the largest plus one (11),
    // is added.
    const int pattern = db.scalar(u"SELECT Code FROM Pat WHERE KohaiType = '00010000000000'"_qs).toInt();
    const int monday = pattern != 0 ? pattern : db.scalar(u"SELECT MAX(Code) FROM Pat"_qs).toInt() + 1;
    if (pattern == 0)
        db.execute(u"INSERT INTO Pat (Code, KohaiType) VALUES (?, '00010000000000')"_qs, {monday});
    // One row per customer with its highest line number, in code order.
    Statement customers = db.prepare(u"SELECT TorCode, MAX(TorNo) FROM PatTor GROUP BY TorCode ORDER BY TorCode"_qs);
    Statement line = db.prepare(
        u"INSERT INTO PatTor (TorCode, TorNo, HinCode, ZeiFlag, PatCode, Keiyaku) VALUES (?, ?, ?, 0, ?, ' ')"_qs);
    while (customers.step()) {
        const int code = customers.column(0).toInt();
        const int last = customers.column(1).toInt();
        // Only customers 1, 5, 9, … get the detergent, and only while they have fewer than five
        // lines, so the new line number last + 1 never passes five.
        if (code % 4 != 1 || last >= 5)
            continue;
        line.bindAll({code, last + 1, detergent, monday});
        line.run();
        line.reset();
    }
}

} // namespace

// Judged by the first day of the year's starting month against a fixed cutoff; the start month
// alone decides.
bool DemoData::hasReducedRates(const NewStoreOptions &o)
{
    return QDate(o.year, o.startMonth, 1) >= QDate(2019, 10, 1);
}

void DemoData::fill(Database &db, const NewStoreOptions &o)
{
    // The seed fixes every draw below, so the same options give the same store; any added or
    // reordered draw shifts all later values.
    QRandomGenerator rng(o.seed);
    // commit() is reached only after every step, so a throw anywhere skips it.
    Transaction tx(db);

    // The company name is set only when the options left it blank; the other company fields are
    // always overwritten.
    if (o.company.trimmed().isEmpty())
        db.execute(u"UPDATE Com SET Kaisya = ?"_qs, {u"みどり牛乳販売店"_qs});
    db.execute(u"UPDATE Com SET Tenmei = ?, Ryaku = ?, Tel = ?, Fax = ?, Yubin = ?, Addr1 = ?, Bank1 = ?,"
               " Mise1 = ?, shurui1 = 1, koza1 = ?"_qs,
               {u"みどり牛乳"_qs, u"みどり"_qs, u"012-345-6789"_qs, u"012-345-6790"_qs, u"123-4567"_qs,
                u"みどり市本町1-1-1"_qs, u"みどり銀行"_qs, u"本町支店"_qs, u"1234567"_qs});

    const int districtCount = static_cast<int>(std::size(kDistricts));
    const int staffCount = static_cast<int>(std::size(kStaff));
    // Districts get codes 1 to 8 in table order, with kana cut to ten characters.
    for (int i = 0; i < districtCount; ++i)
        db.execute(u"INSERT INTO Cku (Code, kana, Namae, Ryaku) VALUES (?, ?, ?, ?)"_qs,
                   {i + 1, s(kDistricts[i].kana).left(10), s(kDistricts[i].kanji), s(kDistricts[i].kanji)});
    for (int i = 0; i < staffCount; ++i)
        db.execute(u"INSERT INTO Tan (Code, kana, Namae, Ryaku, TanLevel) VALUES (?, ?, ?, ?, ?)"_qs,
                   {i + 1, s(kStaff[i].kana), s(kStaff[i].kanji), s(kStaff[i].kanji).section(u' ', 0, 0), 1});
    // Two categories; every customer below is bound to category 1.
    db.execute(u"INSERT INTO Chi (Code, kana, Namae, Ryaku) VALUES (1, ?, ?, ?), (2, ?, ?, ?)"_qs,
               {u"ｲｯﾊﾟﾝ"_qs, u"一般"_qs, u"一般"_qs, u"ﾃｲｷ"_qs, u"定期"_qs, u"定期"_qs});
    // Unit codes 1 to 3 are the values Product.unit uses.
    db.execute(u"INSERT INTO Tni (Code, Namae) VALUES (1, ?), (2, ?), (3, ?)"_qs,
               {u"本"_qs, u"個"_qs, u"パック"_qs});

    // Products: list price, five rates and the prices they give (kept to four places).
    QStringList productCodes;
    {
        // One prepared insert is bound, run and reset for each product; the reset readies it for
        // the next binding.
        Statement ins = db.prepare(
            u"INSERT INTO Hin (Code, Namae, Ryaku, Kana, TniCode, Teika, Kake1, Kake2, Kake3, Kake4, Kake5,"
            " Uri1, Uri2, Uri3, Uri4, Uri5, STeika) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_qs);
        const Currency hundred = Currency::fromYen(100);
        for (int i = 0; i < static_cast<int>(std::size(kProducts)); ++i) {
            const Product &p = kProducts[i];
            const QString code = articleNumber(490000000001LL + i);
            productCodes << code;
            const Currency list = Currency::fromYen(p.listPrice);
            std::vector<Value> v{code, s(p.name), s(p.shortName), s(p.kana).left(10), p.unit, list};
            for (int r : kRates)
                v.push_back(Currency::fromYen(r));
            for (int r : kRates)
                v.push_back(list.multipliedBy(Currency::fromYen(r)).dividedBy(hundred));
            // STeika is 65% of the list price, rounded half to even to whole yen: 75 gives 48.75,
            // which becomes 49, and 90 gives 58.5, which becomes 58.
            v.push_back(list.multipliedBy(Currency::fromYen(65)).dividedBy(hundred).roundedToPlaces(0));
            ins.bindAll(v);
            ins.run();
            ins.reset();
        }
    }

    const int patternCount = static_cast<int>(std::size(kPatterns));
    // Pattern codes 1 to 10 in table order; each contract line draws one of them.
    for (int i = 0; i < patternCount; ++i)
        db.execute(u"INSERT INTO Pat (Code, KohaiType) VALUES (?, ?)"_qs, {i + 1, s(kPatterns[i])});

    // Customers, each with one to five contract lines; no debit account (blank, as the customer
    // screen saves one).
    Statement tor = db.prepare(
        u"INSERT INTO Tor (Code, TbnCode, kana, Namae, Ryaku, Tenmei, Yubin, Addr1, Addr2, Tel, Fax, Ttantou,"
        " ChiCode, KeishoCode, CkuCode, Seikyu, TanCode, Zeituuchi, HsuType, Hsu, Shicode, RCode, Sime, KTuki,"
        " KHi, UMax, BankCode, FkGinko, FkGinkoMei, FkShiten, FkShitenMei, FkShurui, FkKoza, FkMeigi, FkKokyaku)"
        " VALUES (?, 1, ?, ?, ?, ' ', ?, ?, ?, ?, ' ', ' ', ?, 1, ?, ?, ?, ?, 1, 1, ?, ?, ?,"
        " 2, 10, 0, 1, ' ', ' ', ' ', ' ', 0, ' ', ' ', ' ')"_qs);
    Statement line = db.prepare(
        u"INSERT INTO PatTor (TorCode, TorNo, HinCode, ZeiFlag, PatCode, Keiyaku) VALUES (?, ?, ?, 0, ?, ?)"_qs);
    std::vector<QString> firstProducts; // each customer's first contract product, for the demo stops
    // The next route number per district, stepped by 10 in customer order (10, 20, …) and bound to
    // Seikyu.
    std::vector<int> lastRoute(districtCount, 0);
    const QDate fiscalStart(o.year, o.startMonth, 1);
    const int surnameCount = static_cast<int>(std::size(kSurnames));
    const int givenCount = static_cast<int>(std::size(kGivenNames));
    // Customer codes run from 1 to demoCustomers with no gaps, which the stops loop and
    // firstProducts[code - 1] rely on.
    for (int code = 1; code <= o.demoCustomers; ++code) {
        const Name &sur = kSurnames[rng.bounded(surnameCount)];
        const Name &given = kGivenNames[rng.bounded(givenCount)];
        const int district = static_cast<int>(rng.bounded(districtCount));
        const int route = (lastRoute[district] += 10);
        // About one customer in ten gets Zeituuchi 2.
        const int zeituuchi = rng.bounded(10) == 0 ? 2 : 1;
        const int shicode = rng.bounded(4) == 0 ? 3 : 1; // collected, some by transfer
        // bounded(lo, hi) excludes hi, so the address numbers run 1–5, 1–29 and 1–19.
        const QString address = s(kDistricts[district].kanji) + u"%1-%2-%3"_qs.arg(rng.bounded(1, 6))
                                                                   .arg(rng.bounded(1, 30))
                                                                   .arg(rng.bounded(1, 20));
        // The items of a braced list are evaluated left to right, so these draws happen in a fixed
        // order and the seed reproduces each row. The postal code's last four digits are 4500 plus
        // ten per district index.
        tor.bindAll({code, (s(sur.kana) + u' ' + s(given.kana)).left(10), s(sur.kanji) + u' ' + s(given.kanji),
                     s(sur.kanji), u"123-%1"_qs.arg(4500 + district * 10, 4, 10, QChar(u'0')),
                     u"みどり市"_qs + address, rng.bounded(5) == 0 ? u"みどり荘%1号"_qs.arg(rng.bounded(101, 310)) : u" "_qs,
                     u"012-3%1-%2"_qs.arg(district).arg(rng.bounded(10000), 4, 10, QChar(u'0')), 1, district + 1,
                     route, district % staffCount + 1, zeituuchi, shicode, static_cast<int>(rng.bounded(6)),
                     kClosingDays[rng.bounded(3)]});
        tor.run();
        tor.reset();

        // One to five lines; takeAt removes each chosen product from the copy, so a customer never
        // gets the same product twice, and twelve products always suffice.
        const int lines = static_cast<int>(rng.bounded(1, 6));
        QStringList products = productCodes;
        for (int k = 1; k <= lines; ++k) {
            const QString product = products.takeAt(static_cast<int>(rng.bounded(products.size())));
            QString keiyaku = u" "_qs;
            // About one line in four gets a contract period. It starts on the first of one of the
            // year's first six months, lasts three to twelve months and ends the day before. Both
            // dates are stored as yyyyMMdd side by side in sixteen characters.
            if (rng.bounded(4) == 0) {
                const QDate start = fiscalStart.addMonths(static_cast<int>(rng.bounded(6)));
                const QDate end = start.addMonths(static_cast<int>(rng.bounded(3, 13))).addDays(-1);
                keiyaku = start.toString(u"yyyyMMdd"_qs) + end.toString(u"yyyyMMdd"_qs);
            }
            // Every customer has at least one line, so firstProducts gets exactly one entry per
            // customer, in code order.
            if (k == 1)
                firstProducts.push_back(product);
            line.bindAll({code, k, product, static_cast<int>(rng.bounded(patternCount)) + 1, keiyaku});
            line.run();
            line.reset();
        }
    }

    // Runs after the customers so that it finds their contract lines, and before the stops.
    if (hasReducedRates(o))
        addStandardRateBusiness(db, static_cast<int>(std::size(kProducts)));

    // A few delivery stops (留守止め) in the fifth month of the year (August for an April
    // start): every product for a summer trip, or one product for a week. They draw nothing
    // from the generator, so the rest of the business stays as the seed makes it.
    Statement stop = db.prepare(u"INSERT INTO Rusu (TorCode, SDate, EDate, HinCode, Biko) VALUES (?, ?, ?, ?, ?)"_qs);
    // Four months after the start is the fifth month; days 3 to 21 exist in every month.
    const QDate stopMonth = fiscalStart.addMonths(4);
    for (int code = 1; code <= o.demoCustomers; ++code) {
        // Customers 3, 23, 43, … stop all products (blank HinCode) from the 3rd to the 10th;
        // customers 11, 31, 51, … stop their first product from the 15th to the 21st.
        if (code % 20 == 3)
            stop.bindAll({code, QDate(stopMonth.year(), stopMonth.month(), 3), QDate(stopMonth.year(), stopMonth.month(), 10),
                          u" "_qs, u"帰省"_qs});
        else if (code % 20 == 11)
            stop.bindAll({code, QDate(stopMonth.year(), stopMonth.month(), 15),
                          QDate(stopMonth.year(), stopMonth.month(), 21), firstProducts[code - 1], u"旅行"_qs});
        else
            continue;
        // Reached only after one of the two bindings, since every other customer continues above.
        stop.run();
        stop.reset();
    }
    tx.commit();
}
