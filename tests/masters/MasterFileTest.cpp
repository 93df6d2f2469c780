#include "framework/CsvText.h"
#include "masters/DeliveryPatterns.h"
#include "masters/MasterFile.h"
#include "print/CsvWriter.h"
#include "print/XlsxWriter.h"
#include "store/Schema.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "support/BillingRows.h"
#include "support/StoreFiles.h"
#include "support/DemoStore.h"
#include "support/InjectedFailure.h"
#include "support/TempStore.h"
#include "support/XlsxContent.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace BillingRows;

namespace {

class MasterFileTest : public ::testing::Test
{
protected:
    // The kind's export as CSV text (the byte order mark taken off).
    QString exported(MasterKind kind)
    {
        const QString path = dir.filePath(MasterKindName(kind) + u".csv"_qs);
        CsvWriter csv(path);
        ExportMaster(store.db(), kind, csv);
        EXPECT_TRUE(csv.commit()) << csv.errorString().toStdString();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return DecodeCsvBytes(f.readAll()).text;
    }

    ImportReport import(MasterKind kind, const QString &text, bool dryRun = false)
    {
        return ImportMasterBytes(store.db(), store.ctx.settings, kind, text.toUtf8(), dryRun);
    }

    QByteArray hash() { return TablesHash(store.db(), store.db().tables()); }

    // Every row of a table as text, in the order of its first column; the column names as the
    // schema writes them (the server answers them in lower case).
    QStringList rowsOf(const QString &table)
    {
        Statement st = store.db().prepare(u"SELECT * FROM "_qs + table + u" ORDER BY 1, 2"_qs);
        QStringList rows;
        while (st.step()) {
            QStringList values;
            for (int c = 0; c < st.columnCount(); ++c)
                values << schemaName(table, st.columnName(c)) + u'=' + st.column(c).toString();
            rows << values.join(u'|');
        }
        return rows;
    }

    static QString schemaName(const QString &table, const QString &column)
    {
        for (const Schema::Table &t : Schema::tables())
            if (t.name.compare(table, Qt::CaseInsensitive) == 0)
                for (const Schema::Field &f : t.fields)
                    if (f.name.compare(column, Qt::CaseInsensitive) == 0)
                        return f.name;
        return column;
    }

    static QString problems(const ImportReport &report)
    {
        QStringList lines;
        for (const ImportProblem &p : report.problems)
            lines << ImportProblemText(p);
        return lines.join(u'\n');
    }

    TempStore store{DemoTempStoreOptions(30)};
    QTemporaryDir dir;
};

// The dealer's round trip: the customers exported, opened in a spreadsheet, one name changed
// and one customer added, saved as CSV in CP932 and imported. The store then holds exactly
// that change: the one name, the one new customer, nothing else in any table.
TEST_F(MasterFileTest, Cp932RoundTripChangesExactlyWhatTheFileChanged)
{
    QStringList lines = exported(MasterKind::Customers).split(u"\r\n"_qs, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 31);
    QStringList third = SplitCsvRecords(lines[3]).records.front().fields;
    const QString oldName = third[3];
    third[3] = u"鈴木牛乳店"_qs;
    for (QString &f : third)
        f = CsvWriter::quoted(f);
    lines[3] = third.join(u',');
    lines << u"900,1,ﾔﾏﾀﾞ,山田 花子,,,123-4567,みどり市本町1-2,,012-34-5678,,,,様,1,請求書毎,円未満,切り捨て,振  込,,"
             "0,20,翌月,25,50000,2,"_qs;
    const QByteArray cp932 = QStringEncoder("CP932").encode(lines.join(u"\r\n"_qs) + u"\r\n"_qs);

    const QStringList customersBefore = rowsOf(u"Tor"_qs);
    QStringList othersBefore;
    for (const QString &t : {u"PatTor"_qs, u"Hin"_qs, u"Pat"_qs, u"Cku"_qs, u"Com"_qs})
        othersBefore << rowsOf(t);

    const ImportReport report = ImportMasterBytes(store.db(), store.ctx.settings, MasterKind::Customers, cp932, false);
    ASSERT_FALSE(report.refused()) << problems(report).toStdString();
    EXPECT_EQ(report.encoding, u"Shift-JIS"_qs);
    EXPECT_TRUE(report.written);
    EXPECT_EQ(report.rows, 31);
    EXPECT_EQ(report.unchanged, 29);
    ASSERT_EQ(report.changes.size(), 2u);
    EXPECT_EQ(report.changes[0].kind, ImportChange::Kind::Changed);
    EXPECT_EQ(report.changes[0].row, 4);
    EXPECT_EQ(report.changes[0].details, QStringList{u"名称: "_qs + oldName + u" → 鈴木牛乳店"_qs});
    EXPECT_EQ(report.changes[1].kind, ImportChange::Kind::Added);
    EXPECT_EQ(report.changes[1].code, u"900"_qs);
    EXPECT_EQ(report.changes[1].row, 32);

    QStringList others;
    for (const QString &t : {u"PatTor"_qs, u"Hin"_qs, u"Pat"_qs, u"Cku"_qs, u"Com"_qs})
        others << rowsOf(t);
    EXPECT_EQ(others, othersBefore);
    const QStringList customers = rowsOf(u"Tor"_qs);
    ASSERT_EQ(customers.size(), customersBefore.size() + 1);
    for (qsizetype i = 0; i < customersBefore.size(); ++i) {
        if (i == 2) {
            QString expected = customersBefore[i];
            expected.replace(u"Namae="_qs + oldName + u'|', u"Namae=鈴木牛乳店|"_qs);
            EXPECT_EQ(customers[i], expected);
        } else {
            EXPECT_EQ(customers[i], customersBefore[i]);
        }
    }
    // The new customer as the screen would have saved it typed in: the short name from the
    // name, the collection method "振  込" (3), the route number the file gives.
    const QString added = customers.last();
    for (const QString &field : {u"Code=900|"_qs, u"|Namae=山田 花子|"_qs, u"|Ryaku=山田 花子|"_qs, u"|Shicode=3|"_qs,
                                 u"|Sime=20|"_qs, u"|KTuki=2|"_qs, u"|KHi=25|"_qs, u"|UMax=500000000|"_qs,
                                 u"|BankCode=2"_qs, u"|CkuCode=1|"_qs, u"|TbnCode=1|"_qs, u"|Tenmei= |"_qs}) {
        EXPECT_TRUE(added.contains(field)) << field.toStdString() << " in " << added.toStdString();
    }

    // The file imported again changes nothing.
    const ImportReport again = ImportMasterBytes(store.db(), store.ctx.settings, MasterKind::Customers, cp932, false);
    EXPECT_TRUE(again.changes.empty());
    EXPECT_EQ(again.unchanged, 31);
}

// Every kind reads back its own export unchanged, and a dry run of a changed file reports
// what the import then does without writing anything.
TEST_F(MasterFileTest, EveryExportReadsBackUnchangedAndADryRunWritesNothing)
{
    for (MasterKind kind : MasterKinds()) {
        SCOPED_TRACE(MasterKindName(kind).toStdString());
        const QString text = exported(kind);
        const QByteArray before = hash();
        const ImportReport report = import(kind, text);
        ASSERT_FALSE(report.refused()) << problems(report).toStdString();
        EXPECT_TRUE(report.changes.empty()) << ImportChangeText(report.changes.front()).toStdString();
        EXPECT_GT(report.unchanged, 0);
        EXPECT_EQ(hash(), before);
    }

    const QString changed = exported(MasterKind::Patterns).replace(u"\"1\",\"1\",\"1\",\"1\",\"1\",\"1\",\"1\",\"1\""_qs,
                                                                   u"\"1\",\"2\",\"1\",\"1\",\"1\",\"1\",\"1\",\"1\""_qs);
    const QByteArray before = hash();
    const ImportReport dry = import(MasterKind::Patterns, changed + u"99,0,0,0,3,0,0,0\r\n"_qs, true);
    ASSERT_FALSE(dry.refused()) << problems(dry).toStdString();
    EXPECT_FALSE(dry.written);
    EXPECT_EQ(hash(), before);
    ASSERT_EQ(dry.changes.size(), 2u);
    EXPECT_EQ(ImportChangeText(dry.changes[0]), u"変更 2行目 コード 1 02010101010101（日: 1 → 2）"_qs);
    EXPECT_EQ(dry.changes[1].kind, ImportChange::Kind::Added);
    const ImportReport real = import(MasterKind::Patterns, changed + u"99,0,0,0,3,0,0,0\r\n"_qs);
    EXPECT_TRUE(real.written);
    EXPECT_EQ(real.changes.size(), dry.changes.size());
    EXPECT_EQ(DeliveryPatterns::PatternKohaiType(store.db(), 99), std::optional(u"00000003000000"_qs));
}

// A customers file with a closing day of 35 on row 7 and an unknown district on row 12,
// and a contracts file with a day that does not exist on row 7 and an unknown product on
// row 12: every bad row is named with its field and the screen's message, and nothing of
// either file is written, also not the good rows.
TEST_F(MasterFileTest, EveryBadRowIsReportedAndNothingIsWritten)
{
    QStringList customers = exported(MasterKind::Customers).split(u"\r\n"_qs, Qt::SkipEmptyParts);
    customers[1].replace(u"渡辺"_qs, u"変わる名前"_qs);
    QStringList seventh = SplitCsvRecords(customers[6]).records.front().fields;
    seventh[21] = u"35"_qs;
    customers[6] = seventh.join(u',');
    QStringList twelfth = SplitCsvRecords(customers[11]).records.front().fields;
    twelfth[14] = u"99"_qs;
    customers[11] = twelfth.join(u',');

    QStringList contracts = exported(MasterKind::Contracts).split(u"\r\n"_qs, Qt::SkipEmptyParts);
    ASSERT_GT(contracts.size(), 12);
    QStringList line7 = SplitCsvRecords(contracts[6]).records.front().fields;
    line7[7] = u"20100231"_qs;
    contracts[6] = line7.join(u',');
    QStringList line12 = SplitCsvRecords(contracts[11]).records.front().fields;
    line12[3] = u"5999999999999"_qs;
    contracts[11] = line12.join(u',');

    const QByteArray before = hash();
    const ImportReport c = import(MasterKind::Customers, customers.join(u"\r\n"_qs));
    ASSERT_EQ(c.problems.size(), 2u) << problems(c).toStdString();
    EXPECT_EQ(ImportProblemText(c.problems[0]), u"7行目 請求締日: 請求締日は0～31の範囲で入力してください。"_qs);
    EXPECT_EQ(ImportProblemText(c.problems[1]), u"12行目 地区コード: 地区コード 99 は登録されていません。"_qs);
    EXPECT_FALSE(c.written);
    EXPECT_TRUE(c.changes.empty());

    const ImportReport k = import(MasterKind::Contracts, contracts.join(u"\r\n"_qs));
    ASSERT_EQ(k.problems.size(), 2u) << problems(k).toStdString();
    EXPECT_EQ(k.problems[0].row, 7);
    EXPECT_EQ(k.problems[0].field, u"契約開始日"_qs);
    EXPECT_TRUE(k.problems[0].message.endsWith(u"の契約開始日は年月日８桁（例 20100401）の正しい日付で入力してください。"_qs));
    EXPECT_EQ(k.problems[1].row, 12);
    EXPECT_EQ(k.problems[1].field, u"商品コード"_qs);
    EXPECT_TRUE(k.problems[1].message.contains(u"の商品コード 5999999999999 は登録されていません。"_qs));
    EXPECT_EQ(hash(), before);
}

// The header names decide the columns: a file of two columns in another order, with the
// captions in half-width and full-width forms, changes only those fields; a column the file
// kind does not have, a missing code column, a doubled column and a code given twice refuse
// the file.
TEST_F(MasterFileTest, HeadersDecideTheColumns)
{
    const QStringList before = rowsOf(u"Tor"_qs);
    const ImportReport partial = import(MasterKind::Customers, u"ﾒｲｼｮｳ,FAX番号, コード \r\n"
                                                               "x,0120-000-111,1\r\n"_qs);
    ASSERT_EQ(partial.problems.size(), 1u);
    EXPECT_EQ(partial.problems[0].field, u"ﾒｲｼｮｳ"_qs);
    EXPECT_EQ(partial.problems[0].row, 1);

    const ImportReport two = import(MasterKind::Customers, u"ＦＡＸ番号,コード\r\n0120-000-111,1\r\n"_qs);
    ASSERT_FALSE(two.refused()) << problems(two).toStdString();
    ASSERT_EQ(two.changes.size(), 1u);
    EXPECT_EQ(two.changes[0].details.size(), 1);
    EXPECT_TRUE(two.changes[0].details[0].startsWith(u"ＦＡＸ番号: "_qs));
    const QStringList after = rowsOf(u"Tor"_qs);
    for (qsizetype i = 1; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]);
    EXPECT_TRUE(after[0].contains(u"|Fax=0120-000-111|"_qs));

    const struct
    {
        const char *name;
        const char16_t *file;
        const char16_t *message;
    } refusals[] = {
        {"no code column", u"名称\r\n山田\r\n", u"列「コード」がありません。"},
        {"doubled column", u"コード,名称,名称\r\n1,a,b\r\n", u"列「名称」が二つあります。"},
        {"code twice", u"コード,名称\r\n1,a\r\n1,b\r\n", u"3行目 コード: コード 1 は 2 行目と重なっています。"},
        {"value without header", u"コード,名称\r\n1,a,b\r\n", u"2行目 見出しのない列（3列目）に値があります。"},
        {"no header at all", u"\r\n\r\n", u"見出しの行がありません。"},
        {"quote left open", u"コード,名称\r\n1,\"a\r\n", u"2行目 引用符（\"）が閉じていません。"},
    };
    for (const auto &r : refusals) {
        const ImportReport report = import(MasterKind::Customers, QString::fromUtf16(r.file));
        ASSERT_EQ(report.problems.size(), 1u) << r.name << ": " << problems(report).toStdString();
        EXPECT_TRUE(ImportProblemText(report.problems[0]).endsWith(QString::fromUtf16(r.message)))
            << r.name << ": " << problems(report).toStdString();
    }
    EXPECT_EQ(rowsOf(u"Tor"_qs), after);
}

// Names an office may hold: formulas, a live link, commas, quotes, a line break and 40
// full-width characters. The CSV keeps each as text (the formulas behind an apostrophe), the
// Excel file as a text cell; reading the CSV back takes every name as it was, and refuses
// the two that no customer screen field can hold.
TEST_F(MasterFileTest, HostileNamesStayTextAndReadBackAsTheyWere)
{
    const QString forty = QString(40, QChar(u'牛'));
    const QStringList names = {u"=1+1"_qs, u"=HYPERLINK(\"a\",\"b\")"_qs, u"+81"_qs, u"-5"_qs, u"@A1"_qs,
                               u"山田, 太郎"_qs, u"\"特選\""_qs, u"本町\r\n1-2"_qs, forty};
    for (int i = 0; i < names.size(); ++i)
        store.db().execute(u"UPDATE Tor SET Namae = ? WHERE Code = ?"_qs, {names[i], i + 1});

    const QString csvText = exported(MasterKind::Customers);
    const CsvRecords records = SplitCsvRecords(csvText);
    for (int i = 0; i < names.size(); ++i) {
        const QString cell = records.records[static_cast<size_t>(i + 1)].fields[3];
        EXPECT_EQ(CsvCellText(cell), names[i]);
        EXPECT_EQ(cell.startsWith(u'\''), i < 5) << cell.toStdString();
    }
    const QString xlsxPath = dir.filePath(u"customers.xlsx"_qs);
    XlsxWriter xlsx(xlsxPath, MasterKindTitle(MasterKind::Customers));
    ExportMaster(store.db(), MasterKind::Customers, xlsx);
    ASSERT_TRUE(xlsx.commit());
    const XlsxContent book = ReadXlsx(xlsxPath);
    ASSERT_TRUE(book.problem.isEmpty());
    EXPECT_EQ(book.sheetName, u"得意先"_qs);
    const QStringList captions = MasterColumnCaptions(MasterKind::Customers);
    EXPECT_EQ(book.values(0), std::vector<QString>(captions.begin(), captions.end()));
    for (int i = 0; i < names.size(); ++i) {
        const XlsxCell name = book.cell(static_cast<size_t>(i + 1), 3);
        EXPECT_TRUE(name.isText());
        EXPECT_EQ(name.value, names[i]);
        EXPECT_TRUE(book.cell(static_cast<size_t>(i + 1), 0).isText());     // the code
        EXPECT_TRUE(book.cell(static_cast<size_t>(i + 1), 21).isNumber());  // the closing day
        EXPECT_TRUE(book.cell(static_cast<size_t>(i + 1), 24).numberFormat.contains(u"¥"_qs));
    }

    const QByteArray before = hash();
    const ImportReport report = import(MasterKind::Customers, csvText);
    ASSERT_EQ(report.problems.size(), 2u) << problems(report).toStdString();
    EXPECT_EQ(ImportProblemText(report.problems[0]), u"9行目 名称: 名称に改行やタブなどの制御文字は入れられません。"_qs);
    EXPECT_EQ(ImportProblemText(report.problems[1]), u"10行目 名称: 名称は全角10文字（半角20文字）までです。"_qs);
    EXPECT_EQ(hash(), before);

    // Without those two rows the file is the store as it is: the formulas read back as text.
    QStringList kept;
    for (const CsvRecord &r : records.records)
        if (r.row != 9 && r.row != 10)
            kept << [&] {
                QStringList q;
                for (const QString &f : r.fields)
                    q << CsvWriter::quoted(f);
                return q.join(u',');
            }();
    const ImportReport rest = import(MasterKind::Customers, kept.join(u"\r\n"_qs));
    ASSERT_FALSE(rest.refused()) << problems(rest).toStdString();
    EXPECT_TRUE(rest.changes.empty());
}

// A customer's contract rows replace all its lines (numbered in the file's order when the
// file gives no number); a customer the file does not name keeps its lines; a sixth line
// and a line number given twice are refused.
TEST_F(MasterFileTest, ContractRowsReplaceTheLinesOfTheirCustomerOnly)
{
    Database &db = store.db();
    const int linesOf2 = count(db, u"SELECT COUNT(*) FROM PatTor WHERE TorCode = ?"_qs, 2);
    ASSERT_GT(linesOf2, 0);
    const QString product = db.scalar(u"SELECT MIN(Code) FROM Hin"_qs).toString();
    const QString shown = QString::number(product.toLongLong());
    const ImportReport report = import(MasterKind::Contracts, u"戸配先コード,商品コード,ﾊﾟﾀｰﾝ,税,契約開始日,契約終了日\r\n"
                                                              "1,%1,1,無,2010/4/1,\r\n"
                                                              "1,%1,2,,,\r\n"_qs.arg(shown));
    ASSERT_FALSE(report.refused()) << problems(report).toStdString();
    ASSERT_EQ(report.changes.size(), 1u);
    EXPECT_EQ(report.changes[0].code, u"1"_qs);
    Statement st = db.prepare(u"SELECT TorNo, HinCode, ZeiFlag, PatCode, Keiyaku FROM PatTor WHERE TorCode = 1 "
                              "ORDER BY TorNo"_qs);
    QStringList lines;
    while (st.step())
        lines << u"%1 %2 %3 %4 [%5]"_qs.arg(st.column(0).toString(), st.column(1).toString(), st.column(2).toString(),
                                            st.column(3).toString(), st.column(4).toString());
    EXPECT_EQ(lines, (QStringList{u"1 %1 1 1 [20100401]"_qs.arg(product), u"2 %1 0 2 [ ]"_qs.arg(product)}));
    EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM PatTor WHERE TorCode = ?"_qs, 2), linesOf2);

    const ImportReport six = import(MasterKind::Contracts, u"戸配先コード,商品コード\r\n"
                                                           "3,%1\r\n3,%1\r\n3,%1\r\n3,%1\r\n3,%1\r\n3,%1\r\n"_qs.arg(shown));
    ASSERT_EQ(six.problems.size(), 1u) << problems(six).toStdString();
    EXPECT_EQ(ImportProblemText(six.problems[0]), u"7行目 行: 戸配先の契約は５行までです。"_qs);
    const ImportReport twice = import(MasterKind::Contracts, u"戸配先コード,行,商品コード\r\n3,2,%1\r\n3,②,%1\r\n"_qs.arg(shown));
    ASSERT_EQ(twice.problems.size(), 1u) << problems(twice).toStdString();
    EXPECT_EQ(ImportProblemText(twice.problems[0]), u"3行目 行: ②の行が 2 行目と重なっています。"_qs);
    const ImportReport unknown = import(MasterKind::Contracts, u"戸配先コード,商品コード\r\n4444,%1\r\n"_qs.arg(shown));
    ASSERT_EQ(unknown.problems.size(), 1u);
    EXPECT_EQ(ImportProblemText(unknown.problems[0]), u"2行目 戸配先コード: この戸配先は登録されていません。"_qs);
}

// The pattern and product rules are the screens': the same weekly quantities under a second
// code, a quantity of 100 and a price wider than its field are refused with the screens'
// messages; a JAN code given with "*" gets its check digit.
TEST_F(MasterFileTest, PatternAndProductRowsMeetTheScreensRules)
{
    const ImportReport patterns = import(MasterKind::Patterns, u"コード,日,月,火,水,木,金,土\r\n"
                                                                "200,1,1,1,1,1,1,1\r\n"
                                                                "201,100,0,0,0,0,0,0\r\n"
                                                                "202,0,7,0,7,0,0,0\r\n"
                                                                "203,0,7,0,7,0,0,0\r\n"_qs);
    ASSERT_EQ(patterns.problems.size(), 3u) << problems(patterns).toStdString();
    EXPECT_EQ(ImportProblemText(patterns.problems[0]), u"2行目 配達本数: このパターンは、コード1で既に登録済みです。"_qs);
    EXPECT_EQ(ImportProblemText(patterns.problems[1]), u"3行目 日: 配達本数は -9 から 99 までの整数で入力してください。"_qs);
    EXPECT_EQ(ImportProblemText(patterns.problems[2]), u"5行目 配達本数: このパターンは、コード202で既に登録済みです。"_qs);

    const ImportReport products = import(MasterKind::Products, u"商品コード,商品名１,標準小売価格,販売価格２,税率区分\r\n"
                                                                "490123456789*,牛乳,\"¥1,200\",10000000,軽減税率\r\n"
                                                                "4901234567894,牛乳,150,1,標準\r\n"_qs);
    ASSERT_EQ(products.problems.size(), 2u) << problems(products).toStdString();
    EXPECT_EQ(ImportProblemText(products.problems[0]), u"2行目 販売価格２: 販売価格２の桁数が多すぎます。"_qs);
    EXPECT_EQ(ImportProblemText(products.problems[1]), u"3行目 商品コード: 商品コード 4901234567894 は 2 行目と重なっています。"_qs);
    const ImportReport product = import(MasterKind::Products, u"商品コード,商品名１,標準小売価格,税率区分\r\n"
                                                               "490123456789*,牛乳,\"¥1,200\",軽減税率\r\n"_qs);
    ASSERT_FALSE(product.refused()) << problems(product).toStdString();
    ASSERT_EQ(product.changes.size(), 1u);
    EXPECT_EQ(product.changes[0].code, u"4901234567894"_qs);
    EXPECT_EQ(store.db().scalar(u"SELECT Keigen || ':' || Teika FROM Hin WHERE Code = '4901234567894'"_qs).toString(),
              u"1:12000000"_qs);
}

// The whole file is one transaction: a store failure in its middle leaves the store as it
// was.
TEST_F(MasterFileTest, AStoreFailureMidwayWritesNothing)
{
    const QString text = exported(MasterKind::Customers).replace(u"様"_qs, u"御中"_qs);
    InjectFailure(store.db(), u"failing"_qs, u"BEFORE UPDATE"_qs, u"Tor"_qs, u"NEW.Code = 20"_qs);
    const QByteArray before = hash();
    EXPECT_THROW(import(MasterKind::Customers, text), StoreError);
    EXPECT_EQ(hash(), before);
}

} // namespace
