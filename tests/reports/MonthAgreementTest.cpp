#include "billing/AutomaticPayment.h"
#include "billing/CustomerMonth.h"
#include "billing/InvoiceCorrections.h"
#include "billing/InvoiceData.h"
#include "billing/LedgerRun.h"
#include "billing/SlipGeneration.h"
#include "billing/TaxRules.h"
#include "framework/Calendar.h"
#include "framework/Context.h"
#include "print/CsvWriter.h"
#include "reports/GroupSalesList.h"
#include "reports/ProductGrid.h"
#include "reports/ProductSalesSummary.h"
#include "reports/SalesByCustomerList.h"
#include "store/Statement.h"
#include "support/TempStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

// June of a demo year as a new office has it: fiscal 2020 from April, level prices with a
// fraction (67.50, 76.50 ...), food and drink at the reduced rate beside detergent at the
// standard rate, customers taxed per invoice and per line, a registered dealer, three closing
// days, May paid by the automatic run, and one June day retyped on the invoice screen. The
// invoice, the ledger, the automatic payment and the lists each work the month out along
// their own road from the same slips; they must agree to the yen.
class MonthAgreementTest : public ::testing::Test
{
protected:
    static constexpr int Month = 6;

    static NewStoreOptions demo()
    {
        NewStoreOptions o = TempStore::defaultOptions(); // from April, seed 1
        o.year = 2020;
        o.demoCustomers = 150;
        return o;
    }

    void SetUp() override
    {
        Statement q(db(), u"SELECT Code, Sime FROM Tor WHERE TbnCode = 1 ORDER BY Code"_qs);
        while (q.step()) {
            customers.push_back(q.column(0).toInt());
            closingDayOf[customers.back()] = q.column(1).toInt();
        }
        for (const auto &[code, day] : closingDayOf)
            if (std::find(closingDays.begin(), closingDays.end(), day) == closingDays.end())
                closingDays.push_back(day);
        for (int month : {5, Month})
            for (int day : closingDays)
                GenerateSlips(store.ctx, {month, day, 0});
        RunPayments(store.ctx, request(5));
        retypeADay();
    }

    Database &db() { return store.db(); }
    PaymentRequest request(int month) const
    {
        return {YearOfDate(QDate(2020, month, 1), store.ctx.settings), month, 0, 0};
    }
    int office() const { return store.ctx.settings.SalesOfficeCode; }

    // A June day of a customer at a level price with a fraction goes up by one through the
    // invoice screen's writer, and the ledger run posts the month again.
    void retypeADay()
    {
        const Value code = db().scalar(
            u"SELECT MIN(Dud.TorCode) FROM (Dud INNER JOIN Tor ON Tor.Code = Dud.TorCode) INNER JOIN Hin"
            " ON Hin.Code = Dud.HinCode WHERE Dud.Getudo = ? AND Dud.UTanka <> CASE Tor.RCode WHEN 0 THEN Hin.Teika"
            " WHEN 1 THEN Hin.Uri1 WHEN 2 THEN Hin.Uri2 WHEN 3 THEN Hin.Uri3 WHEN 4 THEN Hin.Uri4 ELSE Hin.Uri5 END"_qs,
            {Month});
        ASSERT_FALSE(code.isNull()) << "no June line at a price with a fraction";
        fractionCustomer = code.toInt();
        InvoiceData data;
        GatherInvoiceData(store.ctx, data, fractionCustomer, Month, closingDayOf[fractionCustomer]);
        ASSERT_FALSE(data.rows.empty());
        int day = 0;
        while (data.rows[0].days[day] == 0)
            ++day;
        ASSERT_TRUE(WriteDayQuantity(store.ctx, data, 0, day, data.rows[0].days[day] + 1));
        ActionAfterWork(store.ctx);
    }

    CustomerMonth ledgerMonth(int customer) { return ReadCustomerMonth(db(), customer, office(), Month); }

    // The customer's June in the ledger, added up over the customers `take` admits.
    struct Totals
    {
        Currency sales;
        Currency tax;
    };
    Totals ledgerTotals(const std::function<bool(int customer)> &take)
    {
        Totals t;
        for (int c : customers)
            if (take(c)) {
                const CustomerMonth m = ledgerMonth(c);
                t.sales += m.Gaku;
                t.tax += m.Zeigaku;
            }
        return t;
    }

    // The rows of a list's CSV, the header first.
    std::vector<QStringList> csvOf(const std::function<ListResult(const ListOutput &)> &print)
    {
        const QString path = dir.filePath(u"list.csv"_qs);
        {
            CsvWriter csv(path);
            ListOutput out;
            out.csv = &csv;
            print(out);
            EXPECT_TRUE(csv.commit());
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        std::vector<QStringList> rows;
        for (const QString &line : text.split(u"\r\n"_qs, Qt::SkipEmptyParts)) {
            QStringList fields;
            for (const QString &field : line.split(u"\",\""_qs))
                fields << QString(field).remove(u'"');
            rows.push_back(fields);
        }
        return rows;
    }

    static Currency yenOf(const QString &text) { return Currency::parse(text.isEmpty() ? u"0"_qs : text).value(); }

    TempStore store{demo()};
    QTemporaryDir dir;
    std::vector<int> customers;
    std::map<int, int> closingDayOf;
    std::vector<int> closingDays;
    int fractionCustomer = 0;
};

// What the month must hold for the agreement to mean anything.
TEST_F(MonthAgreementTest, TheMonthHasWhatMakesFiguresDisagree)
{
    EXPECT_TRUE(DealerRegistered(db()));
    EXPECT_EQ(db().scalar(u"SELECT COUNT(DISTINCT Zeiritu) FROM Dud WHERE Getudo = ? AND ZeiFlag = 0"_qs, {Month})
                  .toInt(),
              2);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(DISTINCT Tor.Zeituuchi) FROM Tor INNER JOIN Dud ON Dud.TorCode = Tor.Code"
                          " WHERE Dud.Getudo = ?"_qs,
                          {Month})
                  .toInt(),
              2);
    EXPECT_NE(fractionCustomer, 0);
    EXPECT_GE(closingDays.size(), 2u);
    // Every line is priced in whole yen, the typed day too.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM Dud WHERE UTanka % 10000 <> 0 OR UGaku <> Suu * UTanka"_qs).toInt(),
              0);
}

TEST_F(MonthAgreementTest, EveryInvoiceBillsItsLedgerMonthAndTheAutomaticPaymentPaysIt)
{
    std::map<int, Currency> billed;
    InvoiceReader reader(store.ctx);
    int invoices = 0;
    for (int c : customers) {
        InvoiceData data;
        if (reader.Gather(data, c, Month, closingDayOf[c]))
            continue;
        ++invoices;
        const CustomerMonth m = ledgerMonth(c);
        SCOPED_TRACE(c);
        EXPECT_EQ(data.billed, m.billed());
        EXPECT_EQ(data.carriedOver, m.Zenkaigaku);
        EXPECT_EQ(data.sales, m.Gaku);
        EXPECT_EQ(Currency::fromYen(data.tax), m.Zeigaku);
        for (const InvoiceRow &row : data.rows)
            EXPECT_EQ(row.unitPrice * row.quantityTotal, row.amount) << row.productCode.toStdString();
        billed[c] = data.billed;
    }
    EXPECT_GT(invoices, 100);

    const PaymentResult paid = RunPayments(store.ctx, request(Month));
    EXPECT_EQ(paid.toppedUp + paid.overpaid + paid.otherClosingDay + paid.laterMonthPaid, 0);
    Statement q(db(), u"SELECT SUM(Ngaku) FROM Dny WHERE TorCode = ? AND Getudo = ?"_qs);
    for (const auto &[c, amount] : billed) {
        q.bindAll({c, Month});
        ASSERT_TRUE(q.step());
        EXPECT_EQ(q.column(0).toCurrency(), amount > Currency() ? amount : Currency()) << c;
        q.reset();
    }
    const PaymentResult again = RunPayments(store.ctx, request(Month));
    EXPECT_EQ(again.slips(), 0);
    EXPECT_EQ(again.alreadyPaid, paid.booked);
}

TEST_F(MonthAgreementTest, TheListsAddUpToTheLedgersMonth)
{
    for (int day : closingDays) {
        SCOPED_TRACE(day);
        const Totals ledger = ledgerTotals([&](int c) { return closingDayOf[c] == day; });

        // Sales by customer: customer lines, and each customer's product lines add up to it.
        const auto sales = csvOf([&](const ListOutput &out) { return PrintSalesByCustomer(store.ctx, {Month, day, {}}, out); });
        ASSERT_GT(sales.size(), 1u);
        const qsizetype amount = sales[0].indexOf(u"金額（税抜）"_qs);
        const qsizetype tax = sales[0].indexOf(u"消費税"_qs);
        Totals listed;
        Currency products;
        for (size_t i = 1; i < sales.size(); ++i) {
            if (sales[i][2].isEmpty()) {
                if (i > 1) {
                    EXPECT_EQ(products, Currency()) << "the product lines before line " << i;
                }
                listed.sales += yenOf(sales[i][amount]);
                listed.tax += yenOf(sales[i][tax]);
                products = Currency() - yenOf(sales[i][amount]);
            } else {
                products += yenOf(sales[i][amount]);
            }
        }
        EXPECT_EQ(products, Currency());
        EXPECT_EQ(listed.sales, ledger.sales);
        EXPECT_EQ(listed.tax, ledger.tax);

        // The product grid of the billing month.
        const auto grid = csvOf([&](const ListOutput &out) {
            return PrintProductGrid(store.ctx, {ProductGridPeriod(store.ctx, Month, day), Month, day}, out);
        });
        const qsizetype gridAmount = grid[0].indexOf(u"金額"_qs);
        Currency gridSales;
        for (size_t i = 1; i < grid.size(); ++i)
            gridSales += yenOf(grid[i][gridAmount]);
        EXPECT_EQ(gridSales, ledger.sales);
    }

    const Totals all = ledgerTotals([](int) { return true; });
    for (SalesGroup group : {SalesGroup::District, SalesGroup::Staff}) {
        const auto rows = csvOf([&](const ListOutput &out) { return PrintGroupSales(store.ctx, {group, Month, {}}, out); });
        const QStringList &total = rows.back();
        EXPECT_EQ(total[5], u"<  合  計  >"_qs);
        EXPECT_EQ(yenOf(total[9]), all.sales);
    }
    Currency summed;
    for (const ProductSalesRow &r : ProductSalesRows(store.ctx, {Month, ProductPeriodKind::CompanyPeriod, {}}))
        summed += r.sales;
    EXPECT_EQ(summed, all.sales);
}

} // namespace
