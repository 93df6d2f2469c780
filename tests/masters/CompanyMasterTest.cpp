/*
 * Tests the company master checks. They cover the typed fiscal start against fiscal year 2010 and
 * a closing day, the registration number, and the messages for both. SaveCompany either refuses a
 * record, naming the field at fault and leaving the Com row as it was, or stores it with the
 * derived period end and start month.
 */
#include "masters/CompanyMaster.h"

#include "store/Recordset.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

namespace {

// One case: the typed start and closing day, then the expected status, start month, end text and
// end month. Refused cases expect 0 and empty text.
struct FiscalCase
{
    const char16_t *start;
    int closingDay;
    FiscalStartCheck::Status status;
    int startMonth;
    const char16_t *end;
    int endMonth;
};

TEST(CompanyMaster, checkFiscalStart)
{
    using S = FiscalStartCheck;
    // For example, 20100421 with closing day 20 gives May, because the 21st lies after the 20th.
    // The end is the day before one year on, 20110420, which lies on or before the 20th and so
    // falls in April. Blanks around the start are ignored, as the sixth case shows.
    const FiscalCase cases[] = {
        {u"20100401", 20, S::Ok, 4, u"20110331", 3},
        {u"20100421", 20, S::Ok, 5, u"20110420", 4},  // the 21st lies after the closing day
        {u"20100101", 31, S::Ok, 1, u"20101231", 12},
        {u"20101201", 0, S::Ok, 1, u"20111130", 11},  // every day lies after a closing day of 0
        {u"20101220", 20, S::Ok, 12, u"20111219", 12}, // on the closing day itself: that month
        {u" 20100401 ", 31, S::Ok, 4, u"20110331", 3},
        {u"20110401", 31, S::OtherYear, 0, u"", 0},    // well formed, but another year
        {u"20101301", 31, S::Malformed, 0, u"", 0},
        {u"20100400", 31, S::Malformed, 0, u"", 0},
        {u"20100231", 31, S::Malformed, 0, u"", 0},    // a day the month does not have
        {u"2010041", 31, S::Malformed, 0, u"", 0},
        {u"2010O401", 31, S::Malformed, 0, u"", 0},
        {u"", 31, S::Malformed, 0, u"", 0},
    };
    for (const FiscalCase &c : cases) {
        const QString start = QString::fromUtf16(c.start);
        const FiscalStartCheck check = CheckFiscalStart(start, 2010, c.closingDay);
        EXPECT_EQ(check.status, c.status) << start.toStdString();
        EXPECT_EQ(check.startMonth, c.startMonth) << start.toStdString();
        EXPECT_EQ(check.end, QString::fromUtf16(c.end)) << start.toStdString();
        EXPECT_EQ(check.endMonth, c.endMonth) << start.toStdString();
    }
}

TEST(CompanyMaster, registrationNumber)
{
    const struct { const char16_t *typed; bool ok; const char16_t *stored; } cases[] = {
        {u"T1234567890123", true, u"T1234567890123"},
        {u"  T1234567890123 ", true, u"T1234567890123"},
        {u"Ｔ１２３４５６７８９０１２３", true, u"T1234567890123"}, // full width: taken as half width
        {u"t1234567890123", true, u"T1234567890123"},
        {u"", true, u""},                                           // no number
        {u"　", true, u""},
        {u"1234567890123", false, u""},                             // the "T" is never guessed
        {u"T123", false, u""},
        {u"T12345678901234", false, u""},
        {u"T12345678901a3", false, u""},
        {u"T 1234567890123", false, u""},
        {u"X1234567890123", false, u""},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        const RegistrationNumberCheck check = CheckRegistrationNumber(typed);
        EXPECT_EQ(check.ok, c.ok) << typed.toStdString();
        EXPECT_EQ(check.number, QString::fromUtf16(c.stored)) << typed.toStdString();
        // The message is empty exactly when the number is accepted.
        EXPECT_EQ(check.message().isEmpty(), c.ok) << typed.toStdString();
    }
    EXPECT_EQ(CheckRegistrationNumber(u"T123"_qs).message(), u"登録番号は「T」と13桁の数字で入力してください。"_qs);
}

TEST(CompanyMaster, refusalMessages)
{
    // Each status has its own message; an accepted start gives a null string.
    EXPECT_EQ(CheckFiscalStart(u"20101301"_qs, 2010, 31).message(), u"開始会計期間の年度設定が間違ってます。"_qs);
    EXPECT_EQ(CheckFiscalStart(u"20110401"_qs, 2010, 31).message(), u"ここで、対象年度は変更できません。"_qs);
    EXPECT_EQ(CheckFiscalStart(u"20100401"_qs, 2010, 31).message(), QString());
}

TEST(CompanyMaster, saveDerivesThePeriodAndRefusesAStartOrNumberThatWouldBreakTheYear)
{
    TempStore store; // fiscal year 2010
    Database &db = store.db();
    // The five key columns joined into one text, used to show that no refusal changes the stored
    // row.
    const QString before = db.scalar(u"SELECT Kaisya || SKai || EKai || sTuki || TorokuNo FROM Com"_qs).toString();

    CompanyRecord c;
    c.Kaisya = u"ロンド乳業"_qs;
    c.SKai = u"20100421"_qs;
    c.Sime = 20; // the closing day lies before the start day: billing starts in May
    // Typed with blanks, a lower-case letter and full-width digits, this is stored as
    // T1234567890123.
    c.TorokuNo = u" ｔ１２３４５６７８９０１２３ "_qs;
    c.Zeiritu = Currency::fromYen(10);
    c.KeigenZeiritu = Currency::fromYen(8);

    // Each refusal changes one thing in a copy of the valid record and names the field that must
    // be reported.
    struct Refusal
    {
        const char *name;
        void (*change)(CompanyRecord &);
        CompanyProblem::Field field;
    };
    // The emptied record is refused on its start, because an empty registration number is
    // accepted.
    const Refusal refusals[] = {
        {"emptied window", [](CompanyRecord &r) { r = CompanyRecord(); }, CompanyProblem::Start},
        {"another year", [](CompanyRecord &r) { r.SKai = u"20110401"_qs; }, CompanyProblem::Start},
        {"no such day", [](CompanyRecord &r) { r.SKai = u"20100231"_qs; }, CompanyProblem::Start},
        {"number without T", [](CompanyRecord &r) { r.TorokuNo = u"1234567890123"_qs; }, CompanyProblem::Registration},
    };
    for (const Refusal &r : refusals) {
        // The change is made to a copy, so c stays valid for the save that follows the loop.
        CompanyRecord typed = c;
        r.change(typed);
        const CompanySaveResult result = SaveCompany(db, typed, 2010);
        ASSERT_TRUE(result.problem) << r.name;
        EXPECT_EQ(result.problem->field, r.field) << r.name;
        EXPECT_FALSE(result.problem->message.isEmpty()) << r.name;
        EXPECT_EQ(db.scalar(u"SELECT Kaisya || SKai || EKai || sTuki || TorokuNo FROM Com"_qs).toString(), before)
            << r.name;
    }

    // The untouched record stores the values CheckFiscalStart derives for 20100421 with closing
    // day 20: start month 5 and end 20110420.
    const CompanySaveResult saved = SaveCompany(db, c, 2010);
    ASSERT_FALSE(saved.problem);
    EXPECT_EQ(saved.saved.sTuki, 5);
    EXPECT_EQ(saved.saved.EKai, u"20110420"_qs);
    EXPECT_EQ(saved.saved.TorokuNo, u"T1234567890123"_qs);
    Recordset rs(db, u"SELECT * FROM Com"_qs);
    EXPECT_EQ(rs.field(u"Kaisya"_qs).toString(), u"ロンド乳業"_qs);
    EXPECT_EQ(rs.field(u"sTuki"_qs).toInt(), 5);
    EXPECT_EQ(rs.field(u"EKai"_qs).toString(), u"20110420"_qs);
    EXPECT_EQ(rs.field(u"TorokuNo"_qs).toString(), u"T1234567890123"_qs);
    EXPECT_EQ(rs.field(u"KeigenZeiritu"_qs).toCurrency(), Currency::fromYen(8));
    // Tel was never set, and is stored as a single blank.
    EXPECT_EQ(rs.field(u"Tel"_qs).toString(), u" "_qs);
    // There is still one Com row after the save.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Com"_qs).toInt(), 1);
}

} // namespace
