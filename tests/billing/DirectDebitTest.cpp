/*
 * Tests the bank direct-debit round trip: a request file built from the company's and customers'
 * debit accounts and June's billed amounts, and the bank's answered file booked back as transfer
 * payments. SetUp saves one company and six customers with June sales; request() builds the file,
 * and answered() turns a request into the bank's reply by writing a result code into each data
 * record and the trailer's result counts and totals. Each refusal case starts from the same
 * answered file, damages one line and expects the booking to stop at that line with no change to
 * the Eig, Dny, Tto and TtoD tables.
 */
#include "billing/CustomerLedger.h"
#include "billing/CustomerMonth.h"
#include "billing/DebitFile.h"
#include "billing/DebitRequest.h"
#include "billing/DebitResult.h"
#include "masters/CompanyMaster.h"
#include "masters/CustomerMaster.h"
#include "store/Statement.h"
#include "support/BillingRows.h"
#include "support/StoreFiles.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace BillingRows;

namespace {

// A field of a hand-worked record: the bytes as the bank reads them, then blanks to its width.
QByteArray field(const QByteArray &bytes, int width)
{
    // The width must not be below the byte count; expectedRequest checks that every assembled
    // record comes to 120 bytes.
    return bytes + QByteArray(width - bytes.size(), ' ');
}

// The request of June 2010 (fiscal 2010 from April) for closing day 20, debited on 27 June,
// worked out by hand field by field. ﾛﾝﾄﾞﾐﾙｸ, ﾐﾂﾋﾞｼ, ｼﾌﾞﾔ, ﾔﾏﾀﾞ ﾀﾛｳ, ﾐｽﾞﾎ, ﾄｳｷﾖｳ and
// (ｶ)ｻﾄｳｼﾖｳﾃﾝ in JIS8 half-width katakana: ｱ is 0xB1, ﾝ 0xDD, ﾞ 0xDE, ﾟ 0xDF.
QByteArray expectedRequest()
{
    // The month and day of the debit sit at bytes 54 to 57 of the header (1 + 2 + 1 + 10 + 40 =
    // 54), and PaymentDateFollowsTheBillingMonth rewrites them there.
    const QByteArray header = "1" "91" "0" "0012345678" + field("\xDB\xDD\xC4\xDE\xD0\xD9\xB8", 40) + "0627"
                              + "0005" + field("\xD0\xC2\xCB\xDE\xBC", 15) + "123" + field("\xBC\xCC\xDE\xD4", 15)
                              + "1" + "0012345" + field("", 17);
    // Customer 101 bills 3000 + 240 = 3240 yen; the amount starts at byte 80 and the customer
    // number at byte 91, which are the offsets answered() and the refusal cases use.
    const QByteArray yamada = "2" "0009" + field("", 15) + "001" + field("", 15) + field("", 4) + "1" + "1234567"
                              + field("\xD4\xCF\xC0\xDE" " " "\xC0\xDB\xB3", 30) + "0000003240" + "0"
                              + "00000000000000000101" + "0" + field("", 8);
    const QByteArray sato = "2" "0001" + field("\xD0\xBD\xDE\xCE", 15) + "100" + field("\xC4\xB3\xB7\xD6\xB3", 15)
                            + field("", 4) + "2" + "0000077"
                            + field("(" "\xB6" ")" "\xBB\xC4\xB3\xBC\xD6\xB3\xC3\xDD", 30) + "0000010800" + "0"
                            + "98765432101234567890" + "0" + field("", 8);
    // The count of 2 and the total of 14040 = 3240 + 10800 come from the two data records; the
    // four zero fields from byte 19 are the result counts and totals, left for the bank to fill.
    const QByteArray trailer = "8" "000002" "000000014040" "000000" "000000000000" "000000" "000000000000"
                               + field("", 65);
    const QByteArray end = "9" + field("", 119);
    QByteArray file;
    // Each record is followed by CR LF, so every line takes 122 bytes; the end record's chop and
    // the appended header in the refusal cases rely on that.
    for (const QByteArray &record : {header, yamada, sato, trailer, end}) {
        EXPECT_EQ(record.size(), 120);
        file += record + "\r\n";
    }
    return file;
}

class DirectDebitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The company as the company screen takes it, typed in full width.
        CompanyRecord c;
        c.Kaisya = u"ロンド乳業"_qs;
        c.SKai = u"20100401"_qs;
        c.Sime = 31;
        c.Zeiritu = Currency::fromYen(10);
        c.KeigenZeiritu = Currency::fromYen(8);
        c.FkItaku = u"００１２３４５６７８"_qs;
        c.FkItakuMei = u"ロンドミルク"_qs;
        // The consignor is typed in full width here, while the expected header carries it as plain
        // digits, so the request converts it.
        c.debit = {u"0005"_qs, u"ミツビシ"_qs, u"123"_qs, u"シブヤ"_qs, DepositOrdinary, u"12345"_qs, {}, {}};
        ASSERT_FALSE(SaveCompany(db(), c, 2010).problem);

        customer(101, 3, {u"0009"_qs, {}, u"001"_qs, {}, DepositOrdinary, u"1234567"_qs, u"ﾔﾏﾀﾞ ﾀﾛｳ"_qs, {}});
        customer(102, 3, {u"0001"_qs, u"ミズホ"_qs, u"100"_qs, u"トウキョウ"_qs, DepositCurrent, u"77"_qs,
                          u"（カ）サトウショウテン"_qs, u"98765432101234567890"_qs});
        // Customer 103 has no holder name and is reported as left out; 104 has collection code 1
        // and no account, so only 101, 102 and 106 reach a file.
        customer(103, 3, {u"0001"_qs, {}, u"100"_qs, {}, DepositOrdinary, u"7654321"_qs, {}, {}}); // no holder
        customer(104, 1, {});                                                                 // pays cash
        customer(105, 3, {u"0001"_qs, {}, u"100"_qs, {}, DepositOrdinary, u"1111111"_qs, u"ｽｽﾞｷ"_qs, {}});
        // Customer 106 closes on the 31st, so a run for closing day 20 leaves it out and a run for
        // day 0 takes it.
        customer(106, 3, {u"0001"_qs, {}, u"100"_qs, {}, DepositOrdinary, u"2222222"_qs, u"ｻｲﾄｳ"_qs, {}}, 31);
        sales(101, 3000, 240);
        sales(102, 10000, 800);
        sales(103, 500, 0);
        sales(104, 700, 0);
        sales(106, 900, 0); // another closing day
        // 105 has nothing billed in June.
    }

    Database &db() { return store.db(); }

    void customer(int code, int collection, const BankAccount &account, int closingDay = 20)
    {
        CustomerRecord c;
        c.Code = code;
        c.TbnCode = 1;
        c.Namae = u"得意先%1"_qs.arg(code);
        c.Sime = closingDay;
        c.Shicode = collection;
        c.CkuCode = 1;
        c.TanCode = 3;
        c.debit = account;
        SaveCustomer(db(), c, RecordMode::New);
    }

    void sales(int code, long long amount, long long tax)
    {
        LedgerAmounts a;
        a.Gaku = Currency::fromYen(amount);
        a.Zeigaku = Currency::fromYen(tax);
        // Posts the amounts as customer's June (month 6) ledger row.
        PostCustomerMonth(store.ctx, code, 1, a, 6, 1, 1);
    }

    DebitRequestFile request(int closingDay = 20)
    {
        // Billing month 6 and the closing day, then the debit month and day; CheckDebitRequest
        // with 2 and 30 in the last two places reports the debit date.
        return MakeDebitRequest(store.ctx, {6, closingDay, 6, 27});
    }

    // The result the bank sends back: the request with a result code in each data record
    // (line 2 is the first) and the trailer's result fields filled in.
    static QByteArray answered(QByteArray file, const std::vector<int> &results)
    {
        // Splitting on LF leaves the CR at the end of each line and an empty piece after the last
        // one; the join puts both back, so the file keeps its length.
        QList<QByteArray> lines = file.split('\n');
        int debited = 0, failed = 0;
        long long debitedTotal = 0, failedTotal = 0;
        for (size_t i = 0; i < results.size(); ++i) {
            // Index 0 is the header, so the results apply in the order of the data records; a code
            // of 0 counts as debited and any other as failed.
            QByteArray &line = lines[static_cast<qsizetype>(i) + 1];
            line[111] = static_cast<char>('0' + results[i]);
            const long long amount = line.mid(80, 10).toLongLong();
            (results[i] == 0 ? debited : failed) += 1;
            (results[i] == 0 ? debitedTotal : failedTotal) += amount;
        }
        // The trailer is taken as the line right after the last data record.
        QByteArray &trailer = lines[static_cast<qsizetype>(results.size()) + 1];
        // The 36 bytes from 19 are the debited count (6), debited total (12), failed count (6) and
        // failed total (12).
        trailer.replace(19, 36, QByteArray::number(debited).rightJustified(6, '0')
                                    + QByteArray::number(debitedTotal).rightJustified(12, '0')
                                    + QByteArray::number(failed).rightJustified(6, '0')
                                    + QByteArray::number(failedTotal).rightJustified(12, '0'));
        return lines.join('\n');
    }

    int debitSlips(int code)
    {
        return count(db(), u"SELECT COUNT(*) FROM Dny WHERE TorCode = ?"_qs, code);
    }

    TempStore store;
};

TEST_F(DirectDebitTest, RequestFileIsTheHandWorkedFileByteForByte)
{
    const DebitRequestFile file = request();
    EXPECT_EQ(file.bytes, expectedRequest());
    EXPECT_EQ(file.count, 2);
    EXPECT_EQ(file.total, 14040);
    // Customer 105 has an account but nothing billed in June.
    EXPECT_EQ(file.withoutAmount, 1); // 105
    ASSERT_EQ(file.leftOut.size(), 1u);
    EXPECT_EQ(file.leftOut[0].code, 103);
    EXPECT_EQ(file.leftOut[0].message(), u"得意先 103 得意先103: 口座の登録が足りません（口座名義）。"_qs);
}

TEST_F(DirectDebitTest, RequestAmountIsTheMonthsBill)
{
    // A balance brought forward is part of what the invoice asks for, and so of the debit.
    LedgerAmounts may;
    may.Gaku = Currency::fromYen(1000);
    // May's 1000 yen carried into June makes the bill 1000 + 3000 + 240 = 4240.
    PostCustomerMonth(store.ctx, 101, 1, may, 5, 1, 1);
    const DebitRequestFile file = request();
    const CustomerMonth june = ReadCustomerMonth(db(), 101, 1, 6);
    ASSERT_EQ(june.billed(), Currency::fromYen(4240));
    const QByteArray yamada = file.bytes.split('\n')[1];
    EXPECT_EQ(yamada.mid(80, 10), QByteArray("0000004240"));
}

TEST_F(DirectDebitTest, EveryClosingDayTakesTheOtherClosingDaysCustomer)
{
    // Day 0 takes 101, 102 and 106; day 31 only 106.
    EXPECT_EQ(request(0).count, 3);
    EXPECT_EQ(request(31).count, 1);
}

TEST_F(DirectDebitTest, RequestIsRefusedWithoutTheCompanysConsignor)
{
    // A consignor of one blank makes the request throw rather than write a file.
    db().execute(u"UPDATE Com SET FkItaku = ' '"_qs);
    EXPECT_THROW(request(), std::invalid_argument);
    const std::optional<RequestProblem> problem = CheckDebitRequest(store.ctx, {6, 20, 6, 27});
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->field, RequestProblem::Company);
    const std::optional<RequestProblem> date = CheckDebitRequest(store.ctx, {6, 20, 2, 30});
    ASSERT_TRUE(date);
    EXPECT_EQ(date->field, RequestProblem::DebitDate);
}

TEST_F(DirectDebitTest, ResultBooksTheDebitedAndListsTheFailedOnce)
{
    const QByteArray result = answered(request(0).bytes, {0, 1, 0}); // 101, 102, 106
    const DebitBooking first = BookDebitResults(store.ctx, result, 6);
    ASSERT_FALSE(first.refusal) << first.refusal->message().toStdString();
    EXPECT_EQ(first.booked, 2);
    EXPECT_EQ(first.bookedTotal, 3240 + 900);
    ASSERT_EQ(first.failures.size(), 1u);
    EXPECT_EQ(first.failures[0].customer, 102);
    EXPECT_EQ(first.failures[0].line, 3);
    EXPECT_EQ(first.failures[0].message(), u"得意先 102 得意先102: 10,800円 資金不足"_qs);

    // Booked as transfers against June, dated on the debit day, through the ledger.
    Statement slip = db().prepare(u"SELECT Kubun, Getudo, Hizuke, Ngaku, Nnaiyo, TanCode FROM Dny WHERE TorCode = 101"_qs);
    ASSERT_TRUE(slip.step());
    EXPECT_EQ(slip.column(0).toInt(), 3);
    EXPECT_EQ(slip.column(1).toInt(), 6);
    EXPECT_EQ(slip.column(2).toString(), u"2010-06-27"_qs);
    EXPECT_EQ(slip.column(3).toCurrency(), Currency::fromYen(3240));
    EXPECT_EQ(slip.column(4).toString(), QString::fromUtf16(DebitPaymentNote));
    EXPECT_EQ(slip.column(5).toInt(), 3);
    // The 3240 yen goes to the ledger's Furikomi column for June and leaves 101's June closing
    // balance at zero; 102's failure leaves its 10800 yen owing and writes no slip.
    EXPECT_EQ(ledger(db(), 101, 6, u"Furikomi"_qs), Currency::fromYen(3240));
    EXPECT_TRUE(ReadCustomerMonth(db(), 101, 1, 6).closing().isZero());
    EXPECT_EQ(ReadCustomerMonth(db(), 102, 1, 6).closing(), Currency::fromYen(10800));
    EXPECT_EQ(debitSlips(102), 0);

    // The same file again books nothing and changes nothing.
    const QByteArray before = TablesHash(db(), {u"Eig"_qs, u"Dny"_qs, u"Tto"_qs, u"TtoD"_qs});
    // The second booking finds both debits already there, counts them as already booked and still
    // reports 102's failure once.
    const DebitBooking again = BookDebitResults(store.ctx, result, 6);
    EXPECT_EQ(again.booked, 0);
    EXPECT_EQ(again.alreadyBooked, 2);
    EXPECT_EQ(again.failures.size(), 1u);
    EXPECT_EQ(TablesHash(db(), {u"Eig"_qs, u"Dny"_qs, u"Tto"_qs, u"TtoD"_qs}), before);
    EXPECT_EQ(debitSlips(101), 1);
}

TEST_F(DirectDebitTest, PaymentDateFollowsTheBillingMonth)
{
    // Debited on 5 January for the bill of December 2010; for March the next year's 27 March.
    QByteArray january = request(31).bytes;
    // A debit on 5 January for billing month 12 is dated in the next calendar year, 2011-01-05.
    january.replace(54, 4, "0105");
    const DebitBooking b = BookDebitResults(store.ctx, january, 12);
    ASSERT_FALSE(b.refusal);
    EXPECT_EQ(db().scalar(u"SELECT Hizuke FROM Dny WHERE TorCode = 106"_qs).toString(), u"2011-01-05"_qs);
}

// One damaged answered file: the name becomes the test name, breakIt changes the file, line is the
// 1-based file line the refusal must name, and reasonStart is the start of its reason.
struct BrokenFile
{
    const char *name;
    void (*breakIt)(QByteArray &file);
    int line;
    const char16_t *reasonStart;
};

class DirectDebitRefusal : public DirectDebitTest, public ::testing::WithParamInterface<BrokenFile>
{
};

// Every case must be refused before anything is booked: nothing counted as booked and the four
// tables hashed the same as before.
TEST_P(DirectDebitRefusal, RefusesWithTheLineAndWritesNothing)
{
    QByteArray file = answered(request(0).bytes, {0, 1, 0});
    GetParam().breakIt(file);
    const QByteArray before = TablesHash(db(), {u"Eig"_qs, u"Dny"_qs, u"Tto"_qs, u"TtoD"_qs});
    const DebitBooking b = BookDebitResults(store.ctx, file, 6);
    ASSERT_TRUE(b.refusal);
    EXPECT_EQ(b.refusal->line, GetParam().line) << b.refusal->message().toStdString();
    EXPECT_TRUE(b.refusal->reason.startsWith(QString::fromUtf16(GetParam().reasonStart)))
        << b.refusal->message().toStdString();
    EXPECT_EQ(b.booked, 0);
    EXPECT_EQ(TablesHash(db(), {u"Eig"_qs, u"Dny"_qs, u"Tto"_qs, u"TtoD"_qs}), before);
}

// Changes line n of the file (1: the header).
void replaceLine(QByteArray &file, int n, const std::function<void(QByteArray &)> &change)
{
    QList<QByteArray> lines = file.split('\n');
    // Lines are 1-based here, and the edit leaves the CR at the line's end in place unless the
    // change removes it.
    change(lines[n - 1]);
    file = lines.join('\n');
}

INSTANTIATE_TEST_SUITE_P(
    Broken, DirectDebitRefusal,
    ::testing::Values(
        BrokenFile{"trailerCountWrong",
                   [](QByteArray &f) { replaceLine(f, 5, [](QByteArray &l) { l.replace(1, 6, "000004"); }); }, 5,
                   u"トレーラの合計件数"},
        BrokenFile{"trailerTotalWrong",
                   [](QByteArray &f) { replaceLine(f, 5, [](QByteArray &l) { l.replace(7, 12, "000000015040"); }); },
                   5, u"トレーラの合計件数"},
        BrokenFile{"trailerResultsWrong",
                   [](QByteArray &f) { replaceLine(f, 5, [](QByteArray &l) { l.replace(19, 6, "000003"); }); }, 5,
                   u"トレーラの振替済"},
        BrokenFile{"recordShort", [](QByteArray &f) { replaceLine(f, 3, [](QByteArray &l) { l.remove(100, 1); }); },
                   3, u"レコードが120バイトではありません"},
        BrokenFile{"amountNotDigits",
                   [](QByteArray &f) { replaceLine(f, 2, [](QByteArray &l) { l.replace(85, 1, " "); }); }, 2,
                   u"引落金額"},
        BrokenFile{"unknownResultCode",
                   [](QByteArray &f) { replaceLine(f, 4, [](QByteArray &l) { l.replace(111, 1, "5"); }); }, 4,
                   u"振替結果コード 5"},
        BrokenFile{"byteOutsideTheSet",
                   [](QByteArray &f) { replaceLine(f, 2, [](QByteArray &l) { l.replace(55, 1, "a"); }); }, 2,
                   u"56桁目"},
        BrokenFile{"otherConsignor",
                   [](QByteArray &f) { replaceLine(f, 1, [](QByteArray &l) { l.replace(4, 10, "0012345679"); }); },
                   1, u"委託者コード 0012345679"},
        BrokenFile{"notADebitFile",
                   [](QByteArray &f) { replaceLine(f, 1, [](QByteArray &l) { l.replace(1, 2, "21"); }); }, 1,
                   u"種別コード"},
        BrokenFile{"unknownCustomer",
                   [](QByteArray &f) { replaceLine(f, 3, [](QByteArray &l) { l.replace(91, 20, QByteArray(20, '9')); }); },
                   3, u"顧客番号 99999999999999999999"},
        BrokenFile{"customerTwice",
                   [](QByteArray &f) {
                       replaceLine(f, 4, [](QByteArray &l) { l.replace(91, 20, "00000000000000000101"); });
                   },
                   4, u"得意先 101 は 2行目"},
        BrokenFile{"noEndRecord", [](QByteArray &f) { f.chop(122); }, 6, u"エンドレコード"},
        BrokenFile{"recordAfterTheEnd", [](QByteArray &f) { f += f.left(122); }, 7, u"エンドレコードの後"},
        BrokenFile{"dataAfterTheTrailer",
                   [](QByteArray &f) { replaceLine(f, 6, [](QByteArray &l) { l[0] = '2'; }); }, 6,
                   u"データ区分 2"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DebitFile, RecordsWithoutLineEndsAreRead)
{
    DebitHeader h;
    h.consignor = u"0012345678"_qs;
    h.month = 2;
    h.day = 29;
    DebitRecord r;
    r.account = {u"0001"_qs, {}, u"100"_qs, {}, 1, u"0000001"_qs, u"ｱ"_qs, u"1"_qs};
    r.amount = 5;
    const QByteArray file = DebitRequestBytes(h, {r});
    const ParsedDebitFile parsed = ParseDebitFile(QByteArray(file).replace("\r\n", ""));
    ASSERT_FALSE(parsed.refusal) << parsed.refusal->message().toStdString();
    ASSERT_EQ(parsed.content.records.size(), 1u);
    EXPECT_EQ(parsed.content.records[0].amount, 5);
    EXPECT_EQ(parsed.content.records[0].account.holder, u"ｱ"_qs);
    EXPECT_EQ(parsed.content.records[0].account.customerNumber, u"00000000000000000001"_qs);
    EXPECT_EQ(parsed.content.lines, std::vector<int>{2});
    EXPECT_EQ(parsed.content.header.day, 29);
}

} // namespace
