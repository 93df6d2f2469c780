/*
 * Prints the failed-debit list and writes it to CSV at the same time. For each failure, in the
 * order given, it reads the customer's telephone and address from Tor and puts one printed line
 * and one CSV row. It also adds the amount to a running total. A page ends with its heading
 * through the finishPage lambda, both when the line passes LastLine and once after the total. An
 * empty list returns a default ListResult before any engine or CSV header is made.
 */
#include "reports/DebitFailureList.h"

#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "framework/ShiftJis.h"
#include "print/PB.h"
#include "print/PaperHeight.h"
#include "store/Normalisers.h"
#include "store/Statement.h"

namespace {

constexpr int LineStep = 240;
constexpr int FirstLine = 8;
constexpr int LastLine = 57;

// Where each text stands and the half-width characters it may take before its neighbour.
constexpr int CodeX = 480;
constexpr int NameX = 1680;
constexpr int NameBytes = 30;
constexpr int TelX = 5040;
constexpr int TelBytes = 14;
constexpr int AddressX = 6720;
constexpr int AddressBytes = 60;
// Amounts are right-aligned by starting them at AmountRight less 100 twips per half-width
// character. For example, "12,345" (6 bytes) starts at 15000.
constexpr int AmountRight = 15600; // the amount ends here
constexpr int ReasonX = 16080;
const QString AmountPicture = u"#,###,###,##0"_qs;

} // namespace

ListResult PrintDebitFailureList(Context &ctx, int month, const std::vector<DebitFailure> &failures,
                                 const ListOutput &output)
{
    // Returning here leaves the output untouched: no pages and no CSV header.
    if (failures.empty())
        return {};
    PB engine(ctx.settings);
    engine.setToday(output.today);
    engine.setReportTarget(output.target);
    FreeTextPages pages(engine,
                        {u"<AREA>20640,%1"_qs.arg(ReportPaperHeight(ctx.YearDatabase, ListPaperSetting,
                                                                    ListPaperDefault)),
                         u"<FONT>ＭＳ 明朝"_qs, u"<SIZE>10"_qs},
                        1200, 1680);
    // Prepared once and rebound for each failure. The reset after each lookup lets it be stepped
    // again.
    Statement contact(ctx.YearDatabase, u"SELECT Tel, Addr1, Addr2 FROM Tor WHERE Code = ?"_qs);
    output.writeRow({u"行"_qs, u"得意先"_qs, u"得意先名"_qs, u"電話番号"_qs, u"住所"_qs, u"金額"_qs,
                     u"結果"_qs, u"理由"_qs});

    int line = FirstLine;
    auto finishPage = [&] {
        pages.add(u"<SIZE>20"_qs);
        pages.free(6600, 240, u"口 座 振 替 不 能 一 覧"_qs);
        pages.add(u"<SIZE>10"_qs);
        pages.free(480, 720, u"%1月度"_qs.arg(month));
        pages.add(u"<SIZE>9"_qs);
        pages.free(16800, 120, u"ページ "_qs + TrimStr(pages.pages() + 1));
        pages.add(u"<LOCATE>16560,360"_qs);
        pages.add(u"<DATE>1"_qs);
        pages.add(u"<SIZE>10"_qs);
        pages.free(CodeX, 1320, u"ｺｰﾄﾞ"_qs);
        pages.free(NameX, 1320, u"得意先名"_qs);
        pages.free(TelX, 1320, u"電話番号"_qs);
        pages.free(AddressX, 1320, u"住所"_qs);
        pages.free(AmountRight - 400, 1320, u"金額"_qs);
        pages.free(ReasonX, 1320, u"理由"_qs);
        pages.add(u"<BKGRD>"_qs);
        pages.finishPage();
        line = FirstLine;
    };

    int64_t total = 0;
    for (const DebitFailure &f : failures) {
        // The page is closed before a line that would not fit, so a page is never ended when
        // nothing follows it.
        if (line > LastLine)
            finishPage();
        contact.bindAll({f.customer});
        QString tel, address;
        // A customer code missing from Tor leaves telephone and address empty, on paper and in the
        // CSV.
        if (contact.step()) {
            tel = NullToEmpty(contact.column(0)).trimmed();
            // Trimmed again so that a missing first or second address part leaves no stray space.
            address = (NullToEmpty(contact.column(1)).trimmed() + u' ' + NullToEmpty(contact.column(2)).trimmed())
                          .trimmed();
        }
        contact.reset();
        const int y = line * LineStep;
        // Formatted before printing so that its byte length can set its right-aligned X.
        const QString amount = FormatPicture(Currency::fromYen(f.amount), AmountPicture);
        pages.free(CodeX, y, FormatRight(f.customer, u"#######"_qs));
        pages.free(NameX, y, CutToMaxLength(f.name, NameBytes));
        pages.free(TelX, y, CutToMaxLength(tel, TelBytes));
        pages.free(AddressX, y, CutToMaxLength(address, AddressBytes));
        pages.free(AmountRight - ShiftJisLength(amount) * 100, y, amount);
        pages.free(ReasonX, y, QString::number(f.result) + u' ' + f.reason());
        output.writeRow({PlainCell(f.line), QString::number(f.customer), f.name, tel, address,
                         YenCell(static_cast<long long>(f.amount)), PlainCell(f.result), f.reason()});
        // The total is taken from the raw amounts, not from the formatted text.
        total += f.amount;
        ++line;
    }
    if (line > LastLine)
        finishPage();
    const QString sum = FormatPicture(Currency::fromYen(total), AmountPicture);
    // line is already the next free line, so line + 1 leaves one blank line above the total.
    pages.free(NameX, (line + 1) * LineStep, u"<  合  計  >  %1件"_qs.arg(failures.size()));
    pages.free(AmountRight - ShiftJisLength(sum) * 100, (line + 1) * LineStep, sum);
    // This always ends the last page, so it gets its heading as every other page does.
    finishPage();
    // The rows counted are the failures, one CSV row and one printed line each.
    return {pages.pages(), static_cast<int>(failures.size())};
}
