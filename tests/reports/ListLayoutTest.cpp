#include "framework/ProductCodes.h"
#include "print/RecordingTarget.h"
#include "print/ReportFonts.h"
#include "reports/CustomerLedgerList.h"
#include "reports/GroupSalesList.h"
#include "reports/ProductGrid.h"
#include "reports/ProductSalesSummary.h"
#include "reports/SalesByCustomerList.h"
#include "support/BillingRows.h"
#include "support/TempStore.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using namespace BillingRows;

namespace {

// The widest texts a field may get: far longer than any list's column, full-width, and one
// that starts with a half-width character so that a cut by bytes falls inside a full-width
// one unless it is made between characters.
QString wide(int characters, bool halfWidthFirst = false)
{
    return (halfWidthFirst ? u"ｱ"_qs : QString()) + QString(characters, QChar(u'鬱'));
}

// One business whose every printed name, address and figure is as wide as it can get: two
// customers with long names and addresses, two products with long names delivered every day
// of June in large quantities at a large price.
class ListLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallReportFontSubstitutes();
        Database &db = store.db();
        db.execute(u"INSERT INTO Cku (Code, Namae) VALUES (99, ?)"_qs, {wide(20)});
        db.execute(u"INSERT INTO Tan (Code, Namae) VALUES (9, ?)"_qs, {wide(20)});
        const QString products[] = {ProductCodeKey(u"4900000000011"_qs), ProductCodeKey(u"4900000000028"_qs)};
        for (int p = 0; p < 2; ++p) {
            addProduct(db, products[p], wide(40, p == 1), yen(99999));
            db.execute(u"UPDATE Hin SET Ryaku = ?, STeika = ? WHERE Code = ?"_qs, {wide(20, p == 1), yen(99999), products[p]});
        }
        addPattern(db, 9999, u"99999999999999"_qs);
        int dno = 1;
        for (int code : {99999, 99998}) {
            addCustomer(db, {.code = code, .closingDay = 31, .staff = 9, .name = wide(40, code == 99998)});
            db.execute(u"UPDATE Tor SET Yubin = ?, Addr1 = ?, Addr2 = ?, Tel = ?, Fax = ? WHERE Code = ?"_qs,
                       {u"999-9999-99999"_qs, wide(40), wide(40, true), u"0999-999-9999-9999"_qs,
                        u"0999-999-9999-9999"_qs, code});
            setRoute(db, code, 99, 99999, 9);
            for (int p = 0; p < 2; ++p) {
                addContract(db, code, p + 1, products[p], 9999, u"2010040120110331"_qs);
                for (int day = 1; day <= 30; ++day)
                    addDelivery(db, dno++, code, QDate(2010, 6, day), products[p], 999, yen(99999), yen(9999));
            }
        }
    }

    TempStore store;
};

struct ListCase
{
    const char *name;
    std::function<ListResult(Context &, const ListOutput &)> print;
};

void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.name;
}

class ListLayoutCaseTest : public ListLayoutTest, public ::testing::WithParamInterface<ListCase>
{
};

INSTANTIATE_TEST_SUITE_P(
    Lists, ListLayoutCaseTest,
    ::testing::Values(
        ListCase{"LedgerList",
                 [](Context &ctx, const ListOutput &o) { return PrintCustomerLedgerList(ctx, LedgerListOrder::Code, o); }},
        ListCase{"SalesByCustomer",
                 [](Context &ctx, const ListOutput &o) { return PrintSalesByCustomer(ctx, {6, 31, QString()}, o); }},
        ListCase{"SalesByDistrict",
                 [](Context &ctx, const ListOutput &o) {
                     return PrintGroupSales(ctx, {SalesGroup::District, 6, QString()}, o);
                 }},
        ListCase{"SalesByStaff",
                 [](Context &ctx, const ListOutput &o) { return PrintGroupSales(ctx, {SalesGroup::Staff, 6, QString()}, o); }},
        ListCase{"ProductSales",
                 [](Context &ctx, const ListOutput &o) {
                     return PrintProductSales(ctx, {6, ProductPeriodKind::CalendarMonth, QString()}, o);
                 }},
        ListCase{"ProductGrid", [](Context &ctx, const ListOutput &o) {
                     return PrintProductGrid(ctx, {ProductGridPrintPeriod(ctx, 6), 6, 20}, o);
                 }}));

// Where a text shows on the page: from its first to its last character that is not a blank,
// measured in its font.
struct Extent
{
    const RecordedItem *item;
    int left, right, top, bottom;
};

// No field of a list prints into its neighbour, however wide the names its fields are given,
// and nothing runs off the page: texts that share a line never share a stretch of it.
TEST_P(ListLayoutCaseTest, NoFieldPrintsIntoItsNeighbour)
{
    RecordingTarget target;
    ListOutput output;
    output.target = &target;
    output.today = QDate(2010, 12, 11);
    ASSERT_GT(GetParam().print(store.ctx, output).pages, 0);

    RecordingTarget measure;
    for (int p = 0; p < target.pages().size(); ++p) {
        const RecordedPage &page = target.pages()[p];
        std::vector<Extent> extents;
        for (const RecordedItem &i : page.items) {
            const QString shown = i.text.trimmed();
            if (i.kind != RecordedItem::Kind::Text || shown.isEmpty())
                continue;
            measure.setFontName(i.fontName);
            measure.setFontSize(i.fontSize);
            const int lead = measure.textWidth(i.text.left(i.text.indexOf(shown.front())));
            const int left = i.x + lead;
            const int right = left + measure.textWidth(shown);
            extents.push_back({&i, left, right, i.y, i.y + measure.textHeight(shown)});
            EXPECT_LE(right, page.width) << "page " << p + 1 << ": off the page: " << i.text.toStdString();
        }
        for (size_t a = 0; a < extents.size(); ++a)
            for (size_t b = a + 1; b < extents.size(); ++b) {
                const Extent &x = extents[a];
                const Extent &y = extents[b];
                const bool sameLine = x.top < y.bottom && y.top < x.bottom;
                const bool sameStretch = x.left < y.right && y.left < x.right;
                EXPECT_FALSE(sameLine && sameStretch)
                    << "page " << p + 1 << ": |" << x.item->text.toStdString() << "| at " << x.item->x << ","
                    << x.item->y << " and |" << y.item->text.toStdString() << "| at " << y.item->x << ","
                    << y.item->y;
            }
    }
}

// The customer ledger cuts a name to its column as the list's widths give it, between
// characters: 30 half-width places, so fifteen full-width characters, or the half-width one
// and fourteen.
TEST_F(ListLayoutTest, TheLedgerListCutsANameBetweenCharacters)
{
    RecordingTarget target;
    ListOutput output;
    output.target = &target;
    ASSERT_GT(PrintCustomerLedgerList(store.ctx, LedgerListOrder::Code, output).pages, 0);
    const RecordedPage &page = target.pages().front();
    EXPECT_TRUE(page.findText(wide(15)));
    EXPECT_TRUE(page.findText(wide(14, true)));
}

} // namespace
