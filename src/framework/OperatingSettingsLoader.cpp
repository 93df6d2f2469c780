/*
 * Fills the context's operating settings from the year database: the first Com row, the
 * lowest-coded Eig office, and zSysFunc codes 1, 2 and 123. The settings are reset before each
 * read, so a missing row leaves defaults rather than values from an earlier store. When zSysFunc
 * has any rows, codes 21 and 23 are added if absent. NextSalesOffice cycles the current office
 * through the Eig rows in code order.
 */
#include "framework/OperatingSettingsLoader.h"

#include "framework/Context.h"
#include "framework/TypedNumbers.h"
#include "store/Normalisers.h"
#include "store/Statement.h"

namespace {

// The numeric value of the first n characters of a trimmed yyyymmdd text.
int leadingNumber(const Value &v, int n)
{
    // For example, " 20240401" with n = 6 is trimmed and cut to "202404" before it is converted.
    return TypedCode(NullToEmpty(v).trimmed().left(n));
}

void ensureSetting(Database &db, int code, const QString &defaultContents)
{
    // A setting is inserted only when no row has its code, so existing contents are never
    // overwritten.
    if (db.scalar(u"SELECT COUNT(*) FROM zSysFunc WHERE Code = ?"_qs, {code}).toInt() == 0)
        db.execute(u"INSERT INTO zSysFunc (Code, contents) VALUES (?, ?)"_qs, {code, defaultContents});
}

} // namespace

int FiscalEndMonthOf(int fiscalStartMonth)
{
    // Start month 4 gives (14 % 12) + 1 = 3, and 1 gives 12. A negative remainder is moved into
    // range: -15 gives -5 + 12 + 1 = 8.
    const long long months = (static_cast<long long>(fiscalStartMonth) + 10) % 12;
    return static_cast<int>(months < 0 ? months + 12 : months) + 1;
}

void LoadOperatingSettings(Context &ctx)
{
    Database &db = ctx.YearDatabase;
    OperatingSettings &s = ctx.settings;

    {
        Statement com(db, u"SELECT Zeiritu, sTuki, SKai, EKai, Hiz, Sime FROM Com"_qs);
        // Only the first Com row is read. Without a row, the fields before the reset of
        // CustomerClass keep their current values.
        if (com.step()) {
            s.TaxRate = com.column(0).toCurrency();
            s.FiscalStartMonth = NullToZero(com.column(1)).toInt();
            s.FiscalEndMonth = FiscalEndMonthOf(s.FiscalStartMonth);
            s.FiscalYear = leadingNumber(com.column(2), 4);
            s.PeriodStart = leadingNumber(com.column(2), 6);
            s.PeriodEnd = leadingNumber(com.column(3), 6);
            s.EraDisplay = NullToZero(com.column(4)).toInt();
            s.ClosingDay = NullToZero(com.column(5)).toInt();
        }
    }
    s.CustomerClass = 1;

    {
        Statement eig(db, u"SELECT Code, Namae FROM Eig ORDER BY Code"_qs);
        // The office with the lowest code becomes current; an empty Eig table means no offices,
        // with code 0.
        if (eig.step()) {
            s.SalesOfficeCode = eig.column(0).toInt();
            s.SalesOfficeName = NullToEmpty(eig.column(1));
        } else {
            s.SalesOfficeCode = 0;
            s.SalesOfficeName.clear();
        }
    }

    s.LoginPassword.clear();
    s.ScreenScale = 1.0;
    s.PreviewMode = false;
    // The defaults for codes 21 and 23 are added only when the table already has rows, so an empty
    // zSysFunc stays empty.
    if (db.scalar(u"SELECT COUNT(*) FROM zSysFunc"_qs).toInt() > 0) {
        Statement st(db, u"SELECT Code, contents FROM zSysFunc WHERE Code IN (1, 2, 123)"_qs);
        while (st.step()) {
            const QString contents = NullToEmpty(st.column(1));
            switch (st.column(0).toInt()) {
            case 1: {
                const double scale = NumVal(contents);
                // A zero, negative or unreadable scale counts as 1.
                s.ScreenScale = scale > 0 ? scale : 1.0;
                break;
            }
            case 2:
                s.PreviewMode = NumVal(contents) == 1;
                break;
            case 123:
                s.LoginPassword = contents;
                break;
            }
        }
        ensureSetting(db, 21, u"6720"_qs);
        ensureSetting(db, 23, u"16080"_qs);
    }
}

void NextSalesOffice(Context &ctx)
{
    Statement st(ctx.YearDatabase, u"SELECT Code, Namae FROM Eig ORDER BY Code"_qs);
    QList<QPair<int, QString>> offices;
    while (st.step())
        offices.append({st.column(0).toInt(), NullToEmpty(st.column(1))});
    if (offices.size() < 2)
        return;
    // When the current code is not in the list, the first office is taken; after the last office
    // the index wraps back to the first.
    int next = 0;
    for (int i = 0; i < offices.size(); ++i) {
        if (offices[i].first == ctx.settings.SalesOfficeCode) {
            next = (i + 1) % offices.size();
            break;
        }
    }
    ctx.settings.SalesOfficeCode = offices[next].first;
    ctx.settings.SalesOfficeName = offices[next].second;
}
