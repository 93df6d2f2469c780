#include "reports/CustomerLedgerList.h"

#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "framework/PeriodSelection.h"
#include "framework/ShiftJis.h"
#include "print/PB.h"
#include "print/PaperHeight.h"
#include "store/Statement.h"

#include <vector>

namespace {

constexpr int LineStep = 240;

// The customer's texts on its first list line: where each stands and the half-width characters
// (CP932 bytes, 100 twips each at 10 points) it may take, one less than the room up to the
// next text, so that the longest text a field may hold keeps a blank before its neighbour.
struct Field
{
    int x;
    int bytes;
};
constexpr Field NameField{1680, 30};       // up to the postcode at 4800
constexpr Field PostcodeField{4800, 11};   // up to the first address line at 6000
constexpr Field Address1Field{6000, 44};   // up to the second address line at 10560
constexpr Field Address2Field{10560, 44};  // up to the telephone at 15120
constexpr Field TelField{15120, 18};       // up to the fax at 17040
constexpr Field FaxField{17040, 35};       // up to the page's edge at 20640
constexpr Field StaffField{18720, 18};     // the second line: up to the page's edge
constexpr Field ProductField{720, 87};     // a contract line: up to the pattern code at 9600
constexpr int FirstLine = 8;
constexpr int BreakAfterLine = 55;
constexpr int LastLine = 61;

struct ContractLine
{
    QString product;   // the product's name, " " when missing
    QString pattern;
    QString week;      // the pattern's weekly quantities
    QString from, to;  // the contract period, YYYYMMDD
};

QString text(const Value &v)
{
    return v.toString();
}

class LedgerList
{
public:
    LedgerList(Context &ctx, const ListOutput &output)
        : m_ctx(ctx), m_output(output), m_engine(ctx.settings),
          m_pages(m_engine, {u"<AREA>20640,%1"_qs.arg(ReportPaperHeight(ctx.YearDatabase, ListPaperSetting, ListPaperDefault)), u"<FONT>ＭＳ 明朝"_qs,
                             u"<SIZE>10"_qs},
                  1200, 1680),
          m_contracts(ctx.YearDatabase.prepare(
              u"SELECT Hin.Namae, PatTor.PatCode, Pat.KohaiType, PatTor.Keiyaku, PatTor.HinCode"
              " FROM (PatTor LEFT JOIN Hin ON Hin.Code = PatTor.HinCode) LEFT JOIN Pat ON Pat.Code = PatTor.PatCode"
              " WHERE PatTor.TorCode = ? ORDER BY PatTor.TorNo NULLS FIRST"_qs))
    {
        m_engine.setToday(output.today);
        m_engine.setReportTarget(output.target);
    }

    ListResult run(LedgerListOrder order)
    {
        Statement st = m_ctx.YearDatabase.prepare(
            u"SELECT Tor.CkuCode, Tor.Code, Tor.Namae, Tor.Yubin, Tor.Addr1, Tor.Addr2, Tor.Tel, Tor.Fax, Tor.Seikyu,"
            " Tan.Namae FROM Tor LEFT JOIN Tan ON Tan.Code = Tor.TanCode WHERE Tor.TbnCode = ? ORDER BY "_qs +
            (order == LedgerListOrder::Delivery ? u"Tor.CkuCode NULLS FIRST, Tor.Seikyu NULLS FIRST, Tor.Code"_qs : u"Tor.Code"_qs));
        st.bind(1, m_ctx.settings.CustomerClass);
        if (m_output.writesRows())
            m_output.writeRow({u"地区"_qs, u"戸配先"_qs, u"戸配先名"_qs, u"郵便番号"_qs, u"住所1"_qs, u"住所2"_qs,
                               u"Tel"_qs, u"Fax"_qs, u"順路"_qs, u"担当者"_qs, u"商品名"_qs, u"ﾊﾟﾀｰﾝｺｰﾄﾞ"_qs,
                               u"配達パターン"_qs, u"契約開始"_qs, u"契約終了"_qs});
        int customers = 0;
        while (st.step()) {
            ++customers;
            printCustomer(st);
        }
        if (customers == 0)
            return {};
        if (m_line > FirstLine)
            finishPage();
        return {m_pages.pages(), customers};
    }

private:
    int y() const { return m_line * LineStep; }

    // The text on the current line, cut to its field (between characters); the CSV keeps it whole.
    void fit(const Field &field, const QString &text)
    {
        m_pages.free(field.x, y(), CutToMaxLength(text, field.bytes));
    }

    void printCustomer(const Statement &st)
    {
        std::vector<ContractLine> lines;
        m_contracts.reset();
        m_contracts.bind(1, st.column(1).toInt64());
        while (m_contracts.step()) {
            const QString keiyaku = text(m_contracts.column(3));
            ContractLine c;
            c.product = m_contracts.column(0).isNull() ? u" "_qs : text(m_contracts.column(0));
            c.pattern = text(m_contracts.column(1));
            c.week = m_contracts.column(2).isNull() ? u" "_qs : text(m_contracts.column(2));
            c.from = keiyaku.left(8);
            c.to = keiyaku.length() >= 8 ? keiyaku.right(8) : keiyaku;
            lines.push_back(c);
        }
        m_contracts.reset();

        // A customer takes two lines, its contract lines and one more.
        const int needed = 2 + std::max<int>(1, static_cast<int>(lines.size()));
        if (m_line > FirstLine && m_line + needed - 1 > LastLine)
            finishPage();

        const QString staff = st.column(9).isNull() ? u" "_qs : text(st.column(9));
        m_pages.free(240, y(), FormatRight(st.column(0).toInt64(), u"00-"_qs));
        m_pages.free(720, y(), FormatRight(st.column(1).toInt64(), u"00000"_qs));
        const Field fields[] = {NameField, PostcodeField, Address1Field, Address2Field, TelField, FaxField};
        for (int i = 0; i < 6; ++i)
            fit(fields[i], text(st.column(2 + i)));
        ++m_line;
        m_pages.free(720, y(), FormatRight(st.column(8).toInt64(), u"#####"_qs));
        fit(StaffField, staff);
        ++m_line;

        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                ++m_line;
            if (m_line > LastLine)   // more contract lines than a page holds
                finishPage();
            const ContractLine &c = lines[i];
            fit(ProductField, c.product);
            m_pages.free(9600, y(), c.pattern);
            m_pages.free(10800, y(), c.week);
            m_pages.free(14400, y(), c.from);
            m_pages.free(16800, y(), c.to);
        }
        ++m_line;
        writeCsv(st, staff, lines);
        if (m_line > BreakAfterLine)
            finishPage();
    }

    void writeCsv(const Statement &st, const QString &staff, const std::vector<ContractLine> &lines)
    {
        if (!m_output.writesRows())
            return;
        TableRow customer{TrimStr(st.column(0).toInt64()), TrimStr(st.column(1).toInt64())};
        for (int i = 2; i < 8; ++i)
            customer.push_back(text(st.column(i)));
        customer.push_back(PlainCell(st.column(8).toInt64()));
        customer.push_back(staff.trimmed());
        if (lines.empty()) {
            customer.resize(customer.size() + 5);
            m_output.writeRow(customer);
        }
        for (const ContractLine &c : lines) {
            TableRow row = customer;
            row.insert(row.end(), {c.product.trimmed(), c.pattern, c.week, c.from, c.to});
            m_output.writeRow(row);
        }
    }

    void finishPage()
    {
        m_pages.add(u"<FONT>ＭＳ 明朝"_qs);
        m_pages.add(u"<SIZE>20"_qs);
        m_pages.free(7000, 240, u"戸 配 先 台 帳"_qs);
        m_pages.add(u"<SIZE>9"_qs);
        m_pages.free(16800, 120, u"ページ "_qs + TrimStr(m_pages.pages() + 1));
        m_pages.add(u"<LOCATE>16560,360"_qs);
        m_pages.add(u"<DATE>1"_qs);
        m_pages.add(u"<SIZE>10"_qs);
        struct Caption
        {
            int x, y;
            const char16_t *text;
        };
        static constexpr Caption captions[] = {
            {720, 1200, u" 戸配先"},       {1680, 1200, u" 戸配先名"},     {6000, 1200, u" 戸配先住所"},
            {8880, 1200, u" ﾊﾟﾀｰﾝｺｰﾄﾞ"},   {10800, 1200, u" 配達パターン"}, {15120, 1200, u" Tel"},
            {17040, 1200, u" Fax"},        {18240, 1200, u" 担当者"},      {15120, 1440, u" 契約期間"},
            {720, 1440, u" 順路"},
        };
        for (const Caption &c : captions)
            m_pages.free(c.x, c.y, QString::fromUtf16(c.text));
        m_pages.add(u"<BKGRD>"_qs);
        m_pages.finishPage();
        m_line = FirstLine;
    }

    Context &m_ctx;
    const ListOutput &m_output;
    PB m_engine;
    FreeTextPages m_pages;
    Statement m_contracts;
    int m_line = FirstLine;
};

} // namespace

ListResult PrintCustomerLedgerList(Context &ctx, LedgerListOrder order, const ListOutput &output)
{
    return LedgerList(ctx, output).run(order);
}
