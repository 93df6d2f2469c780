/*
 * Checks and converts the typed fields of a direct-debit account, and reads accounts from the
 * store. Each Rules row gives a field's label, whether it holds digits or a name, its width, and
 * whether digits must fill that width or are padded to it. CheckBankField applies one row, and
 * NormaliseBankAccount runs it over each account field in turn. BankAccountColumns and
 * ReadBankAccount share one column order, so a change to either needs the same change to the
 * other.
 */
#include "framework/BankAccounts.h"

#include "framework/BankKana.h"
#include "framework/ShiftJis.h"
#include "framework/TypedNumbers.h"
#include "store/Normalisers.h"
#include "store/Statement.h"

namespace {

struct Rule
{
    BankField field;
    const char16_t *label;
    bool digits;   // a code or number; else a name
    int width;     // digits or characters at most
    bool exact;    // digits: exactly `width`
    bool pad;      // digits: kept with leading zeros to `width`
};

constexpr Rule Rules[] = {
    {BankField::Bank, u"銀行コード", true, 4, true, false},
    {BankField::BankName, u"銀行名", false, 15, false, false},
    {BankField::Branch, u"支店コード", true, 3, true, false},
    {BankField::BranchName, u"支店名", false, 15, false, false},
    {BankField::Number, u"口座番号", true, 7, false, true},
    {BankField::Holder, u"口座名義", false, 30, false, false},
    {BankField::CustomerNumber, u"顧客番号", true, 20, false, false},
    {BankField::Consignor, u"委託者コード", true, 10, true, false},
    {BankField::ConsignorName, u"委託者名", false, 40, false, false},
};

// Linear search; a field with no row would get the first row, the bank code's.
const Rule &ruleOf(BankField field)
{
    for (const Rule &r : Rules)
        if (r.field == field)
            return r;
    return Rules[0];
}

bool allDigits(const QString &text)
{
    // Only ASCII 0..9 pass; full-width digits must already have been converted.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QString BankFieldLabel(BankField field)
{
    return QString::fromUtf16(ruleOf(field).label);
}

BankFieldCheck CheckBankField(BankField field, const QString &typed)
{
    const Rule &r = ruleOf(field);
    const QString label = QString::fromUtf16(r.label);
    BankFieldCheck check;
    if (r.digits) {
        const QString digits = HalfWidthDigits(typed.trimmed());
        // A blank field is accepted with an empty value and no message.
        if (digits.isEmpty())
            return check;
        // E.g. bank "12" is refused, because width 4 is exact and the message asks for 4 digits.
        // Number "１２３" becomes "123" and is padded to "0000123".
        if (!allDigits(digits) || digits.size() > r.width || (r.exact && digits.size() != r.width)) {
            check.message = label + (r.exact ? u"は%1桁の数字で入れて下さい。"_qs : u"は%1桁までの数字で入れて下さい。"_qs)
                                        .arg(r.width);
            return check;
        }
        check.value = r.pad ? digits.rightJustified(r.width, u'0') : digits;
        return check;
    }
    const BankKanaText kana = ToBankKana(typed);
    if (!kana.ok()) {
        check.message = label + u"に使えない文字があります（「"_qs + kana.bad
                        + u"」）。半角カナ・数字・英大文字で入れて下さい。"_qs;
        return check;
    }
    // The length is measured with ShiftJisLength against the row's width, not in QString
    // characters.
    if (ShiftJisLength(kana.text) > r.width) {
        check.message = label + u"は半角%1文字までです。"_qs.arg(r.width);
        return check;
    }
    check.value = kana.text;
    return check;
}

bool BankAccount::complete(bool needHolder) const
{
    // Only the lengths and the kind are checked here; what each field holds is left to
    // CheckBankField.
    return bank.size() == 4 && branch.size() == 3 && (kind == DepositOrdinary || kind == DepositCurrent)
           && number.size() == 7 && (!needHolder || !holder.isEmpty());
}

std::optional<BankAccountProblem> NormaliseBankAccount(BankAccount &account)
{
    if (account.kind < 0 || account.kind > DepositCurrent)
        return BankAccountProblem{BankField::Bank, u"預金種類は 普通 か 当座 を選んで下さい。"_qs};
    // Fields are converted on a copy, so a refused field leaves the caller's account exactly as it
    // was.
    BankAccount converted = account;
    // The consignor's two fields are not in this list and are not checked here.
    const std::pair<BankField, QString *> fields[] = {
        {BankField::Bank, &converted.bank},         {BankField::BankName, &converted.bankName},
        {BankField::Branch, &converted.branch},     {BankField::BranchName, &converted.branchName},
        {BankField::Number, &converted.number},     {BankField::Holder, &converted.holder},
        {BankField::CustomerNumber, &converted.customerNumber},
    };
    for (const auto &[field, value] : fields) {
        const BankFieldCheck check = CheckBankField(field, *value);
        if (!check.ok())
            return BankAccountProblem{field, check.message};
        *value = check.value;
    }
    account = converted;
    return std::nullopt;
}

QString BankAccountColumns(bool withHolder)
{
    const QString columns = u"FkGinko, FkGinkoMei, FkShiten, FkShitenMei, FkShurui, FkKoza"_qs;
    return withHolder ? columns + u", FkMeigi, FkKokyaku"_qs : columns;
}

BankAccount ReadBankAccount(const Statement &row, int first, bool withHolder)
{
    int i = first;
    auto text = [&row, &i] { return NullToEmpty(row.column(i++)).trimmed(); };
    BankAccount a;
    a.bank = text();
    a.bankName = text();
    a.branch = text();
    a.branchName = text();
    // The kind is read as a number and not trimmed; it still takes one column, so the text fields
    // after it stay aligned.
    a.kind = row.column(i++).toInt();
    a.number = text();
    if (withHolder) {
        a.holder = text();
        a.customerNumber = text();
    }
    return a;
}
