/*
 * Builds and reads the banks' 120-byte direct-debit file. RecordWriter appends fixed-width fields
 * from the left, and the four record functions chain it in the layout's field order;
 * DebitRequestBytes joins the records with CR LF and fills the trailer's count and total as it
 * goes. ParseDebitFile goes the other way: splitRecords cuts the bytes into records, each record
 * is checked for length and characters, and the expected record kind dispatches it to readHeader,
 * readData or readTrailer on a RecordReader. The reader's first fault refuses the file at that
 * line.
 */
#include "billing/DebitFile.h"

#include "framework/BankKana.h"

#include <QDate>

namespace {

constexpr char LineEnd[] = "\r\n";

// Writes the fields of one record from the left.
class RecordWriter
{
public:
    RecordWriter &number(int64_t value, int width)
    {
        // With truncation on, a value wider than its field keeps only its leftmost digits: 12345
        // in width 3 is written as "123".
        m_bytes += QByteArray::number(static_cast<qlonglong>(value)).rightJustified(width, '0', true);
        return *this;
    }
    RecordWriter &digits(const QString &text, int width)
    {
        // The text is taken as Latin-1 without a digit check and padded with '0' on the left.
        m_bytes += text.toLatin1().rightJustified(width, '0', true);
        return *this;
    }
    RecordWriter &text(const QString &text, int width)
    {
        // BankKanaBytes gives one byte per character; the field is left-aligned, padded with
        // blanks and cut to its width.
        m_bytes += BankKanaBytes(text).leftJustified(width, ' ', true);
        return *this;
    }
    RecordWriter &blanks(int width) { return text(QString(), width); }
    // The field widths of each of the four layouts add up to exactly 120 (header:
    // 1+2+1+10+40+2+2+4+15+3+15+1+7+17), so the padding here only matters for a shorter chain.
    QByteArray bytes() const { return m_bytes.leftJustified(DebitRecordLength, ' ', true); }

private:
    QByteArray m_bytes;
};

// Reads the fields of one record from the left; the first fault is kept with its column.
class RecordReader
{
public:
    // Only a reference is kept, so the record must outlive the reader; ParseDebitFile uses each
    // reader within one loop pass.
    explicit RecordReader(const QByteArray &record) : m_record(record) {}

    // A number field of at most 18 digits (amounts, counts, codes).
    int64_t number(int width, const char16_t *what)
    {
        const QByteArray field = digitField(width, what);
        int64_t value = 0;
        // A faulty field comes back empty, so the number reads as 0. The widths used here are at
        // most 12 digits, which fits int64_t.
        for (char c : field)
            value = value * 10 + (c - '0');
        return value;
    }
    // A field of digits kept as written (bank and account numbers, the 20-digit customer
    // number, which no integer holds).
    QString digits(int width, const char16_t *what) { return QString::fromLatin1(digitField(width, what)); }
    QString text(int width)
    {
        // Trailing blanks of the converted text are dropped after the position has moved by the
        // full width.
        const QString value = BankKanaFromBytes(m_record.mid(m_pos, width));
        m_pos += width;
        int end = static_cast<int>(value.size());
        while (end > 0 && value[end - 1] == u' ')
            --end;
        return value.left(end);
    }
    // Skipped bytes are not checked: the kind byte the caller already looked at, and the data
    // record's 4 blanks.
    void skip(int width) { m_pos += width; }
    void fail(const QString &reason)
    {
        // Only the first fault is kept, so later failures in the same record cannot replace the
        // column first reported.
        if (m_fault.isEmpty())
            m_fault = reason;
    }
    const QString &fault() const { return m_fault; }

private:
    // The next field, checked to be all digits; empty (and the fault told) when it is not.
    QByteArray digitField(int width, const char16_t *what)
    {
        const QByteArray field = m_record.mid(m_pos, width);
        const int at = m_pos;
        m_pos += width;
        for (char c : field)
            if (c < '0' || c > '9') {
                // The column is reported 1-based from the field's start.
                fail(u"%1（%2桁目から）が数字ではありません。"_qs.arg(QString::fromUtf16(what)).arg(at + 1));
                return QByteArray();
            }
        return field;
    }

    const QByteArray &m_record;
    int m_pos = 0;
    QString m_fault;
};

DebitHeader readHeader(RecordReader &r)
{
    DebitHeader h;
    r.skip(1);
    // A non-digit field reads as 0 and has already faulted, so this second fail leaves the first
    // reason in place.
    if (r.number(2, u"種別コード") != 91)
        r.fail(u"種別コードが 91（口座振替）ではありません。"_qs);
    if (r.number(1, u"コード区分") != 0)
        r.fail(u"コード区分が 0（JIS）ではありません。"_qs);
    h.consignor = r.digits(10, u"委託者コード");
    h.consignorName = r.text(40);
    h.month = static_cast<int>(r.number(2, u"引落日"));
    h.day = static_cast<int>(r.number(2, u"引落日"));
    // Any year in which the day exists (29 February too).
    if (!QDate(2000, h.month, 1).isValid() || h.day < 1 || h.day > QDate(2000, h.month, 1).daysInMonth())
        r.fail(u"引落日が月日になっていません。"_qs);
    h.account.bank = r.digits(4, u"取引銀行番号");
    h.account.bankName = r.text(15);
    h.account.branch = r.digits(3, u"取引支店番号");
    h.account.branchName = r.text(15);
    h.account.kind = static_cast<int>(r.number(1, u"預金種目"));
    h.account.number = r.digits(7, u"口座番号");
    return h;
}

DebitRecord readData(RecordReader &r)
{
    DebitRecord d;
    r.skip(1);
    d.account.bank = r.digits(4, u"引落銀行番号");
    d.account.bankName = r.text(15);
    d.account.branch = r.digits(3, u"引落支店番号");
    d.account.branchName = r.text(15);
    r.skip(4);
    d.account.kind = static_cast<int>(r.number(1, u"預金種目"));
    d.account.number = r.digits(7, u"口座番号");
    d.account.holder = r.text(30);
    d.amount = r.number(10, u"引落金額");
    d.newCode = static_cast<int>(r.number(1, u"新規コード"));
    d.account.customerNumber = r.digits(20, u"顧客番号");
    d.result = static_cast<int>(r.number(1, u"振替結果コード"));
    // Checked only without an earlier fault; a non-digit result field has already been reported.
    if (r.fault().isEmpty() && !IsDebitResultCode(d.result))
        r.fail(u"振替結果コード %1 は使われていないコードです。"_qs.arg(d.result));
    return d;
}

DebitTrailer readTrailer(RecordReader &r)
{
    DebitTrailer t;
    r.skip(1);
    t.count = static_cast<int>(r.number(6, u"合計件数"));
    t.total = r.number(12, u"合計金額");
    t.debitedCount = static_cast<int>(r.number(6, u"振替済件数"));
    t.debitedTotal = r.number(12, u"振替済金額");
    t.failedCount = static_cast<int>(r.number(6, u"振替不能件数"));
    t.failedTotal = r.number(12, u"振替不能金額");
    return t;
}

// The records of the file: one per line, or 120-byte blocks in a file without line ends.
std::vector<QByteArray> splitRecords(const QByteArray &bytes)
{
    std::vector<QByteArray> records;
    // A 480-byte file without LF becomes 4 records. Any other length without LF stays one record
    // and fails the length check later.
    if (!bytes.contains('\n') && !bytes.isEmpty() && bytes.size() % DebitRecordLength == 0) {
        for (qsizetype at = 0; at < bytes.size(); at += DebitRecordLength)
            records.push_back(bytes.mid(at, DebitRecordLength));
        return records;
    }
    for (QByteArray line : bytes.split('\n')) {
        // Only a CR directly before the LF is removed.
        if (line.endsWith('\r'))
            line.chop(1);
        records.push_back(line);
    }
    // The line end of the last record leaves one empty piece behind it.
    if (!records.empty() && records.back().isEmpty())
        records.pop_back();
    return records;
}

} // namespace

QString DebitResultCaption(int result)
{
    switch (result) {
    case 0: return u"振替済"_qs;
    case 1: return u"資金不足"_qs;
    case 2: return u"取引なし"_qs;
    case 3: return u"預金者都合"_qs;
    case 4: return u"依頼書なし"_qs;
    case 8: return u"委託者都合"_qs;
    case 9: return u"その他"_qs;
    default: return QString();
    }
}

bool IsDebitResultCode(int result)
{
    // The caption list is the only list of valid codes, so 5, 6 and 7 are rejected.
    return !DebitResultCaption(result).isEmpty();
}

QByteArray DebitCustomerNumber(const QString &digits)
{
    // Digits longer than 20 keep only their first 20.
    return digits.toLatin1().rightJustified(20, '0', true);
}

QByteArray DebitHeaderRecord(const DebitHeader &h)
{
    // Kind 91 and code 0 are the values readHeader requires.
    return RecordWriter()
        .number(1, 1)
        .number(91, 2)
        .number(0, 1)
        .digits(h.consignor, 10)
        .text(h.consignorName, 40)
        .number(h.month, 2)
        .number(h.day, 2)
        .digits(h.account.bank, 4)
        .text(h.account.bankName, 15)
        .digits(h.account.branch, 3)
        .text(h.account.branchName, 15)
        .number(h.account.kind, 1)
        .digits(h.account.number, 7)
        .blanks(17)
        .bytes();
}

QByteArray DebitDataRecord(const DebitRecord &d)
{
    return RecordWriter()
        .number(2, 1)
        .digits(d.account.bank, 4)
        .text(d.account.bankName, 15)
        .digits(d.account.branch, 3)
        .text(d.account.branchName, 15)
        .blanks(4)
        .number(d.account.kind, 1)
        .digits(d.account.number, 7)
        .text(d.account.holder, 30)
        .number(d.amount, 10)
        .number(d.newCode, 1)
        .digits(d.account.customerNumber, 20)
        .number(d.result, 1)
        .blanks(8)
        .bytes();
}

QByteArray DebitTrailerRecord(const DebitTrailer &t)
{
    return RecordWriter()
        .number(8, 1)
        .number(t.count, 6)
        .number(t.total, 12)
        .number(t.debitedCount, 6)
        .number(t.debitedTotal, 12)
        .number(t.failedCount, 6)
        .number(t.failedTotal, 12)
        .blanks(65)
        .bytes();
}

QByteArray DebitEndRecord()
{
    return RecordWriter().number(9, 1).blanks(119).bytes();
}

QByteArray DebitRequestBytes(const DebitHeader &header, const std::vector<DebitRecord> &records)
{
    QByteArray file = DebitHeaderRecord(header) + LineEnd;
    // Only count and total are filled; the debited and failed figures stay zero, which
    // ParseDebitFile takes as not filled in.
    DebitTrailer trailer;
    for (const DebitRecord &r : records) {
        file += DebitDataRecord(r) + LineEnd;
        ++trailer.count;
        // Records of 1200 and 3400 yen give count 2 and total 4600.
        trailer.total += r.amount;
    }
    file += DebitTrailerRecord(trailer) + LineEnd;
    file += DebitEndRecord() + LineEnd;
    return file;
}

QString DebitFileRefusal::message() const
{
    return u"%1行目: "_qs.arg(line) + reason;
}

ParsedDebitFile ParseDebitFile(const QByteArray &bytes)
{
    ParsedDebitFile parsed;
    DebitFileContent content;
    // refuse stores the reason and line and returns parsed with its content still default.
    auto refuse = [&parsed](int line, const QString &reason) {
        parsed.refusal = DebitFileRefusal{line, reason};
        return parsed;
    };
    const std::vector<QByteArray> records = splitRecords(bytes);
    if (records.empty())
        return refuse(1, u"レコードがありません。"_qs);

    enum class Expect { Header, DataOrTrailer, End, Nothing };
    Expect expect = Expect::Header;
    for (size_t i = 0; i < records.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        const QByteArray &record = records[i];
        if (record.size() != DebitRecordLength)
            return refuse(line, u"レコードが120バイトではありません（%1バイト）。"_qs.arg(record.size()));
        // Every byte is checked before any field is read.
        for (qsizetype at = 0; at < record.size(); ++at)
            if (!IsBankByte(static_cast<unsigned char>(record[at])))
                return refuse(line, u"%1桁目に使えない文字があります。"_qs.arg(at + 1));
        const char kind = record[0];
        RecordReader reader(record);
        // Expected kinds: a header first, then data records until a trailer, then an end record,
        // then nothing.
        if (expect == Expect::Header) {
            if (kind != '1')
                return refuse(line, u"ヘッダーレコード（データ区分 1）がありません。"_qs);
            content.header = readHeader(reader);
            expect = Expect::DataOrTrailer;
        } else if (expect == Expect::DataOrTrailer && kind == '2') {
            content.records.push_back(readData(reader));
            // Each data record's line is kept beside it, at the same index.
            content.lines.push_back(line);
        } else if (expect == Expect::DataOrTrailer && kind == '8') {
            content.trailer = readTrailer(reader);
            expect = Expect::End;
        } else if (expect == Expect::End && kind == '9') {
            expect = Expect::Nothing;
        } else if (expect == Expect::Nothing) {
            return refuse(line, u"エンドレコードの後にレコードがあります。"_qs);
        } else {
            // Covers any kind out of place, such as a second header, an end record before the
            // trailer, or data after the trailer.
            return refuse(line, u"データ区分 %1 のレコードがこの位置にあります。"_qs.arg(QChar::fromLatin1(kind)));
        }
        // The reader's fault is checked after the record has been read and the expected kind
        // advanced; the refusal takes this line.
        if (!reader.fault().isEmpty())
            return refuse(line, reader.fault());
        // Expect is End only in the pass that read the trailer, so the totals are compared once.
        if (expect == Expect::End) {
            // The trailer just read: its figures against the data records before it.
            DebitTrailer counted;
            for (const DebitRecord &r : content.records) {
                ++counted.count;
                counted.total += r.amount;
                // Result 0 counts as debited; any other valid code counts as failed.
                if (r.result == 0) {
                    ++counted.debitedCount;
                    counted.debitedTotal += r.amount;
                } else {
                    ++counted.failedCount;
                    counted.failedTotal += r.amount;
                }
            }
            const DebitTrailer &t = content.trailer;
            if (t.count != counted.count || t.total != counted.total)
                return refuse(line, u"トレーラの合計件数・金額（%1件 %2円）がデータレコード（%3件 %4円）と合いません。"_qs
                                        .arg(t.count).arg(t.total).arg(counted.count).arg(counted.total));
            // A request trailer has all four result figures at zero and skips this check; three
            // records with zero results still pass.
            const bool resultsFilled = t.debitedCount || t.debitedTotal || t.failedCount || t.failedTotal;
            if (resultsFilled
                && (t.debitedCount != counted.debitedCount || t.debitedTotal != counted.debitedTotal
                    || t.failedCount != counted.failedCount || t.failedTotal != counted.failedTotal))
                return refuse(line, u"トレーラの振替済・振替不能の件数・金額がデータレコードの結果と合いません。"_qs);
        }
    }
    // A missing trailer or end record is reported one line past the last record.
    if (expect != Expect::Nothing)
        return refuse(static_cast<int>(records.size()) + 1,
                      expect == Expect::End ? u"エンドレコード（データ区分 9）がありません。"_qs
                                            : u"トレーラレコード（データ区分 8）がありません。"_qs);
    // Content is moved in only when every record passed.
    parsed.content = std::move(content);
    return parsed;
}
