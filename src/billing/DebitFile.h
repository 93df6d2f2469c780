#pragma once

#include "framework/BankAccounts.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The banks' common file of a direct debit (全銀協規定形式, 預金口座振替): records of 120
// bytes, each ended by CR LF: one header record (data kind 1), one data record per customer
// (2), a trailer (8) with the count and total, and an end record (9). Numbers stand right-
// aligned with leading zeros, texts left-aligned with blanks after them, in the banks'
// characters one byte each (JIS8 half-width katakana, BankKana). The office sends it as the
// request (every result 0) and gets it back with a result for each customer.
//
//   header  1 | 91 | 0 | consignor code 10 | consignor name 40 | debit date MMDD |
//           bank 4 | bank name 15 | branch 3 | branch name 15 | kind 1 | account 7 | blanks 17
//   data    2 | bank 4 | bank name 15 | branch 3 | branch name 15 | blanks 4 | kind 1 |
//           account 7 | holder 30 | amount 10 | new code 1 | customer number 20 | result 1 | blanks 8
//   trailer 8 | count 6 | total 12 | debited count 6 | total 12 | failed count 6 | total 12 | blanks 65
//   end     9 | blanks 119

inline constexpr int DebitRecordLength = 120;

struct DebitHeader
{
    QString consignor;      // 委託者コード, 10 digits
    QString consignorName;  // 委託者名
    int month = 0;          // 引落日 MMDD
    int day = 0;
    BankAccount account;    // the dealer's collecting account (holder and customer number unused)
};

struct DebitRecord
{
    BankAccount account;    // the customer's account; customerNumber as written (20 digits)
    int64_t amount = 0;     // whole yen
    int newCode = 0;        // 新規コード: 0 as this office writes it
    int result = 0;         // 振替結果コード: 0 in a request (and for a debited customer)
};

struct DebitTrailer
{
    int count = 0;
    int64_t total = 0;
    int debitedCount = 0;
    int64_t debitedTotal = 0;
    int failedCount = 0;
    int64_t failedTotal = 0;
};

// The result codes the banks return, with what the office reads: 0 振替済, 1 資金不足,
// 2 取引なし, 3 預金者都合, 4 依頼書なし, 8 委託者都合, 9 その他. "" for another code.
QString DebitResultCaption(int result);
bool IsDebitResultCode(int result);

// The customer number of the file: 20 digits with leading zeros.
QByteArray DebitCustomerNumber(const QString &digits);

// The records, each of 120 bytes without its line end. Texts longer than their field are cut.
QByteArray DebitHeaderRecord(const DebitHeader &header);
QByteArray DebitDataRecord(const DebitRecord &record);
QByteArray DebitTrailerRecord(const DebitTrailer &trailer);
QByteArray DebitEndRecord();

// A whole request file: header, the records, a trailer with their count and total (zeros in
// the result fields) and the end record, each record followed by CR LF.
QByteArray DebitRequestBytes(const DebitHeader &header, const std::vector<DebitRecord> &records);

// A file read back, every record checked.
struct DebitFileContent
{
    DebitHeader header;
    std::vector<DebitRecord> records;
    std::vector<int> lines;   // the line number of each data record (the header is line 1)
    DebitTrailer trailer;
};

// Why a file is refused: the line (record) number and the reason.
struct DebitFileRefusal
{
    int line = 0;
    QString reason;

    // "3行目: …"
    QString message() const;
};

struct ParsedDebitFile
{
    std::optional<DebitFileRefusal> refusal; // set: the file is refused, content is empty
    DebitFileContent content;
};

// Reads a file of the format. Records are taken one per line (CR LF or LF), or, in a file
// without line ends whose length is a multiple of 120, 120 bytes each. Refused, with the
// line: a record that is not 120 bytes, a byte outside the banks' characters, a record out of
// order (one header first, data records, one trailer, one end record, nothing after it), a
// header that is not of kind 91 and code 0 or has no valid debit date, a number field that is
// not all digits, a result code the banks do not use, a trailer whose count or total does not
// match its data records, or whose debited and failed figures (when the bank filled them in)
// do not match their results.
ParsedDebitFile ParseDebitFile(const QByteArray &bytes);
