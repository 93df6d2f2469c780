/*
 * Tests reading and writing office CSV text. It covers choosing a file's byte encoding, splitting
 * decoded text into records and fields with their row numbers, and the apostrophe guard that keeps
 * a spreadsheet from running a cell as a formula. Decoding and splitting report trouble through a
 * problem text (and, for splitting, a row) instead of throwing, so the cases check that text as
 * well as the result.
 */
#include "framework/CsvText.h"
#include "support/CasePrinting.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

// Encodes text as CP932 with Qt's encoder, to build Shift-JIS input for the decoder.
QByteArray cp932(const QString &text)
{
    QStringEncoder encoder("CP932");
    return encoder.encode(text);
}

const QString Japanese = u"コード,名称\r\n1,山田牛乳店（本町）\r\n"_qs;

} // namespace

// The three encodings an office CSV comes in are told apart by the bytes alone; a UTF-16
// file and bytes of no encoding are refused with a reason and no text.
TEST(CsvText, encodingsAreToldApartByTheirBytes)
{
    // With the UTF-8 byte order mark, the mark is dropped from the decoded text.
    const DecodedCsv bom = DecodeCsvBytes("\xEF\xBB\xBF" + Japanese.toUtf8());
    EXPECT_EQ(bom.encoding, CsvEncoding::Utf8WithBom);
    EXPECT_EQ(bom.text, Japanese);
    EXPECT_TRUE(bom.problem.isEmpty());

    const DecodedCsv plain = DecodeCsvBytes(Japanese.toUtf8());
    EXPECT_EQ(plain.encoding, CsvEncoding::Utf8);
    EXPECT_EQ(plain.text, Japanese);

    // Without a mark, bytes that do not read as UTF-8 are expected to be taken as CP932.
    const DecodedCsv sjis = DecodeCsvBytes(cp932(Japanese));
    EXPECT_EQ(sjis.encoding, CsvEncoding::Cp932);
    EXPECT_EQ(sjis.text, Japanese);
    EXPECT_TRUE(sjis.problem.isEmpty());

    // Half-width katakana and the characters CP932 maps differently from plain Shift-JIS.
    const QString special = u"ｺｰﾄﾞ,－～∥￢①"_qs;
    EXPECT_EQ(DecodeCsvBytes(cp932(special)).text, special);

    // The UTF-16 input is the FF FE mark followed by the string's code units as they sit in
    // memory.
    QByteArray utf16("\xFF\xFE");
    utf16 += QByteArray(reinterpret_cast<const char *>(Japanese.utf16()), Japanese.size() * 2);
    const DecodedCsv refused = DecodeCsvBytes(utf16);
    EXPECT_FALSE(refused.problem.isEmpty());
    EXPECT_TRUE(refused.text.isEmpty());

    // A lead byte at the very end belongs to no character of either encoding.
    const DecodedCsv broken = DecodeCsvBytes(cp932(u"山田"_qs) + "\x81");
    EXPECT_FALSE(broken.problem.isEmpty());
    // A UTF-8 mark followed by a cut-off multi-byte sequence is refused as well.
    EXPECT_FALSE(DecodeCsvBytes("\xEF\xBB\xBF\xE5\xB1").problem.isEmpty());
}

namespace {

// One split case: its test name, the input text, the expected fields of each record, and the row
// each record is expected to carry.
struct SplitCase
{
    const char *name;
    const char16_t *text;
    std::vector<std::vector<const char16_t *>> fields;
    std::vector<int> rows;
};

void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.name;
}

class CsvSplitTable : public ::testing::TestWithParam<SplitCase> {};

} // namespace

TEST_P(CsvSplitTable, splitsRecordsAndFields)
{
    const SplitCase &c = GetParam();
    // Rows count records, not physical lines. A line break inside quotes stays in the field and
    // does not advance the row, while a blank line counts as a record with one empty field. Empty
    // input gives no records and no problem.
    const CsvRecords records = SplitCsvRecords(QString::fromUtf16(c.text));
    ASSERT_TRUE(records.problem.isEmpty()) << records.problem.toStdString();
    ASSERT_EQ(records.records.size(), c.fields.size());
    for (size_t r = 0; r < c.fields.size(); ++r) {
        QStringList expected;
        for (const char16_t *f : c.fields[r])
            expected << QString::fromUtf16(f);
        EXPECT_EQ(records.records[r].fields, expected) << "record " << r;
        EXPECT_EQ(records.records[r].row, c.rows[r]) << "record " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Helpers, CsvSplitTable, ::testing::Values(
    SplitCase{"plain CRLF", u"a,b\r\n1,2\r\n", {{u"a", u"b"}, {u"1", u"2"}}, {1, 2}},
    SplitCase{"LF and no end", u"a,b\n1,2", {{u"a", u"b"}, {u"1", u"2"}}, {1, 2}},
    SplitCase{"CR alone", u"a\r1\r", {{u"a"}, {u"1"}}, {1, 2}},
    SplitCase{"quoted comma", u"\"山田, 太郎\",2", {{u"山田, 太郎", u"2"}}, {1}},
    SplitCase{"doubled quotes", u"\"say \"\"hi\"\"\",x", {{u"say \"hi\"", u"x"}}, {1}},
    SplitCase{"line break inside quotes is one row",
              u"\"本町\r\n1-2\",x\r\nnext,y\r\n", {{u"本町\r\n1-2", u"x"}, {u"next", u"y"}}, {1, 2}},
    SplitCase{"empty fields", u",,\r\n", {{u"", u"", u""}}, {1}},
    SplitCase{"blank line counts as a row", u"a\r\n\r\nb\r\n", {{u"a"}, {u""}, {u"b"}}, {1, 2, 3}},
    SplitCase{"quote inside an unquoted field", u"5\"x,y", {{u"5\"x", u"y"}}, {1}},
    SplitCase{"empty quoted field", u"\"\",a", {{u"", u"a"}}, {1}},
    SplitCase{"nothing", u"", {}, {}}));

TEST(CsvText, aQuoteLeftOpenIsAProblemAtItsRow)
{
    // The quote opened in the third record is never closed, so the rest of the text cannot be
    // split and the problem is placed at row 3.
    const CsvRecords records = SplitCsvRecords(u"a,b\r\n1,2\r\n3,\"open\r\n4,5\r\n"_qs);
    EXPECT_FALSE(records.problem.isEmpty());
    EXPECT_EQ(records.problemRow, 3);
}

namespace {

struct GuardCase
{
    const char16_t *text;
    const char16_t *cell;
};

void PrintTo(const GuardCase &c, std::ostream *os)
{
    *os << quoted(c.text) << " -> " << quoted(c.cell);
}

class FormulaGuardTable : public ::testing::TestWithParam<GuardCase> {};

} // namespace

// Each text gets the apostrophe exactly when a spreadsheet would run it, and reads back as
// it was, also when it began with an apostrophe of its own.
TEST_P(FormulaGuardTable, guardsFormulasAndReadsBack)
{
    const GuardCase &c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    // The guard adds one apostrophe when the text starts with =, +, -, @, a tab or a carriage
    // return, or with apostrophes followed by one of those; so "'=x" becomes "''=x". The text
    // "'quoted", an = later in the text, a full-width ＝ and plain digits are left alone.
    // CsvCellText removes that one apostrophe again.
    EXPECT_EQ(FormulaSafeCsvText(text), QString::fromUtf16(c.cell));
    EXPECT_EQ(CsvCellText(FormulaSafeCsvText(text)), text);
}

INSTANTIATE_TEST_SUITE_P(Helpers, FormulaGuardTable, ::testing::Values(
    GuardCase{u"=HYPERLINK(\"http://x\",\"y\")", u"'=HYPERLINK(\"http://x\",\"y\")"},
    GuardCase{u"=1+1", u"'=1+1"},
    GuardCase{u"+81-3-1234", u"'+81-3-1234"},
    GuardCase{u"-1000000000000", u"'-1000000000000"},
    GuardCase{u"@SUM(A1)", u"'@SUM(A1)"},
    GuardCase{u"\tx", u"'\tx"},
    GuardCase{u"\rx", u"'\rx"},
    GuardCase{u"'=x", u"''=x"},
    GuardCase{u"''=x", u"'''=x"},
    GuardCase{u"'quoted", u"'quoted"},
    GuardCase{u"山田=牛乳", u"山田=牛乳"},
    GuardCase{u"00010001000100", u"00010001000100"},
    GuardCase{u"", u""},
    GuardCase{u"＝全角", u"＝全角"}));

TEST(CsvText, aCellNotWrittenByTheGuardIsTakenAsItStands)
{
    // An apostrophe is removed only when what follows it would have been guarded, so a lone
    // apostrophe, "'abc" and an unguarded formula all come back unchanged.
    EXPECT_EQ(CsvCellText(u"'abc"_qs), u"'abc"_qs);
    EXPECT_EQ(CsvCellText(u"'"_qs), u"'"_qs);
    EXPECT_EQ(CsvCellText(u"=1+1"_qs), u"=1+1"_qs);
}
