/*
 * Checks and saves the company screen's record. SaveCompany works on a copy of the record and runs
 * CheckFiscalStart, CheckRegistrationNumber and NormaliseCompanyDebit in that order, stopping at
 * the first refusal, so a refused record never reaches the store. Only then does it open the
 * single Com row, editing it or adding it, write every column, commit and call KeepStoreToOwner.
 * The derived start month and period end and the normalised numbers come back in the result, so
 * the screen can show what was stored.
 */
#include "masters/CompanyMaster.h"

#include "store/Normalisers.h"
#include "store/PrivateFiles.h"
#include "store/Recordset.h"
#include "store/Transaction.h"

#include <QDate>

QString FiscalStartCheck::message() const
{
    // Ok falls out of the switch to the empty text, and so does any status value outside the enum.
    switch (status) {
    case Malformed:
        return u"開始会計期間の年度設定が間違ってます。"_qs;
    case OtherYear:
        return u"ここで、対象年度は変更できません。"_qs;
    case Ok:
        break;
    }
    return QString();
}

FiscalStartCheck CheckFiscalStart(const QString &start, int fiscalYear, int closingDay)
{
    // The status starts as Malformed, so each early return below reports a malformed start.
    FiscalStartCheck check;
    const QString text = start.trimmed();
    if (text.size() != 8)
        return check;
    // Only ASCII digits pass, so a full-width "２０１０…" is malformed here.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return check;
    const int year = text.left(4).toInt();
    const int month = text.mid(4, 2).toInt();
    const int day = text.mid(6, 2).toInt();
    // A day that the month does not have (20100231) would give no period end; it is as
    // wrong as a 13th month.
    const QDate date(year, month, day);
    if (!date.isValid())
        return check;
    // The year is compared only once the date is known to exist, so "20101301" is Malformed rather
    // than OtherYear, whatever its year.
    if (year != fiscalYear) {
        check.status = FiscalStartCheck::OtherYear;
        return check;
    }
    check.status = FiscalStartCheck::Ok;
    // With closing day 20 and start 20100425, 20 < 25 gives May. A start of 20101225 gives 12 % 12
    // + 1 = 1. A closing day equal to the start day keeps the start month.
    check.startMonth = closingDay < day ? month % 12 + 1 : month;
    // For example, 20100415 gives 20110414, with endMonth 4.
    const QDate end = date.addYears(1).addDays(-1);
    check.end = end.toString(u"yyyyMMdd"_qs);
    check.endMonth = end.month();
    return check;
}

QString RegistrationNumberCheck::message() const
{
    return ok ? QString() : u"登録番号は「T」と13桁の数字で入力してください。"_qs;
}

RegistrationNumberCheck CheckRegistrationNumber(const QString &typed)
{
    RegistrationNumberCheck check;
    QString text;
    // Every character is kept, and only the full-width block and the ideographic space change. For
    // example, U+FF34 becomes 0xFF34 - 0xFF01 + 0x21 = 0x54, which is "T".
    for (QChar c : typed) {
        // Full-width ASCII (U+FF01..U+FF5E) and the ideographic space to their half-width forms.
        if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
            c = QChar(c.unicode() - 0xFF01 + 0x21);
        else if (c.unicode() == 0x3000)
            c = u' ';
        text += c;
    }
    text = text.trimmed();
    // A blank field is accepted with an empty number, which the save stores as one blank through
    // EmptyToSpace.
    if (text.isEmpty()) {
        check.ok = true;
        return check;
    }
    if (text.front() == u't')
        text.front() = u'T';
    // 14 is "T" plus 13 digits. A number typed without the "T" fails here, either by being one
    // character short or by its first character.
    if (text.size() != 14 || text.front() != u'T')
        return check;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return check;
    check.ok = true;
    check.number = text;
    return check;
}

CompanySaveResult SaveCompany(Database &db, const CompanyRecord &company, int fiscalYear)
{
    CompanySaveResult result;
    const FiscalStartCheck start = CheckFiscalStart(company.SKai, fiscalYear, company.Sime);
    if (start.status != FiscalStartCheck::Ok) {
        result.problem = CompanyProblem{CompanyProblem::Start, start.message()};
        return result;
    }
    const RegistrationNumberCheck registration = CheckRegistrationNumber(company.TorokuNo);
    if (!registration.ok) {
        result.problem = CompanyProblem{CompanyProblem::Registration, registration.message()};
        return result;
    }
    // The caller's record stays as typed; c gathers the derived and normalised values.
    CompanyRecord c = company;
    // A typed month in 1..12 is kept. Only an out-of-range value, 0 included, takes the start's
    // month.
    if (c.sTuki < 1 || c.sTuki > 12)
        c.sTuki = start.startMonth;
    if (c.EKai.trimmed().isEmpty())
        c.EKai = start.end;
    c.TorokuNo = registration.number;
    // The debit check changes c only when every debit field passes.
    if (std::optional<CompanyProblem> problem = NormaliseCompanyDebit(c)) {
        result.problem = problem;
        return result;
    }

    // Nothing before this line touches the store. The row is written between opening tx and the
    // commit.
    Transaction tx(db);
    Recordset rs(db, u"SELECT * FROM Com"_qs);
    // An empty Com gets the row added; otherwise the first row the query returns is edited.
    if (rs.eof())
        rs.addNew();
    else
        rs.edit();
    // Text columns go through EmptyToSpace, so an emptied screen field is stored as one blank.
    // Numbers and currencies are set as they are.
    auto text = [&rs](const QString &field, const QString &value) { rs.setField(field, EmptyToSpace(value)); };
    text(u"Kaisya"_qs, c.Kaisya);
    text(u"Tenmei"_qs, c.Tenmei);
    text(u"Ryaku"_qs, c.Ryaku);
    text(u"Tel"_qs, c.Tel);
    text(u"Fax"_qs, c.Fax);
    text(u"Yubin"_qs, c.Yubin);
    text(u"Addr1"_qs, c.Addr1);
    text(u"Addr2"_qs, c.Addr2);
    rs.setField(u"sTuki"_qs, c.sTuki);
    rs.setField(u"Ki"_qs, c.Ki);
    text(u"SKai"_qs, c.SKai);
    text(u"EKai"_qs, c.EKai);
    rs.setField(u"Sime"_qs, c.Sime);
    rs.setField(u"SDate"_qs, c.SDate);
    rs.setField(u"Zeituuchi"_qs, c.Zeituuchi);
    rs.setField(u"HsuType"_qs, c.HsuType);
    rs.setField(u"Hsu"_qs, c.Hsu);
    rs.setField(u"Hiz"_qs, c.Hiz);
    // Kake[0..4] fill the columns Kake1..Kake5.
    for (int k = 0; k < 5; ++k)
        rs.setField(u"Kake"_qs + QString::number(k + 1), c.Kake[k]);
    rs.setField(u"Zeiritu"_qs, c.Zeiritu);
    rs.setField(u"KeigenZeiritu"_qs, c.KeigenZeiritu);
    text(u"TorokuNo"_qs, c.TorokuNo);
    // accounts[0..3] fill the Bank, Mise, shurui and koza columns numbered 1..4.
    for (int r = 0; r < 4; ++r) {
        const QString n = QString::number(r + 1);
        text(u"Bank"_qs + n, c.accounts[r].Bank);
        text(u"Mise"_qs + n, c.accounts[r].Mise);
        rs.setField(u"shurui"_qs + n, c.accounts[r].shurui);
        text(u"koza"_qs + n, c.accounts[r].koza);
    }
    text(u"FkItaku"_qs, c.FkItaku);
    text(u"FkItakuMei"_qs, c.FkItakuMei);
    text(u"FkGinko"_qs, c.debit.bank);
    text(u"FkGinkoMei"_qs, c.debit.bankName);
    text(u"FkShiten"_qs, c.debit.branch);
    text(u"FkShitenMei"_qs, c.debit.branchName);
    rs.setField(u"FkShurui"_qs, c.debit.kind);
    text(u"FkKoza"_qs, c.debit.number);
    rs.update();
    tx.commit();
    // This is called after the commit on every save that gets this far.
    KeepStoreToOwner(db);
    // saved is c, not the typed record, so the caller sees the derived start month and end and the
    // normalised numbers.
    result.saved = c;
    return result;
}

std::optional<CompanyProblem> NormaliseCompanyDebit(CompanyRecord &company)
{
    // Every refusal here is a Debit problem that carries the bank field at fault.
    auto refused = [](BankField field, const QString &message) {
        return CompanyProblem{CompanyProblem::Debit, message, field};
    };
    const BankFieldCheck consignor = CheckBankField(BankField::Consignor, company.FkItaku);
    if (!consignor.ok())
        return refused(BankField::Consignor, consignor.message);
    const BankFieldCheck name = CheckBankField(BankField::ConsignorName, company.FkItakuMei);
    if (!name.ok())
        return refused(BankField::ConsignorName, name.message);
    // The account is normalised on a copy with its holder and customer number cleared, since the
    // collecting account does not use them.
    BankAccount account = company.debit;
    account.holder.clear();
    account.customerNumber.clear();
    if (const std::optional<BankAccountProblem> problem = NormaliseBankAccount(account))
        return refused(problem->field, problem->message);
    // The fields are written back only after all three checks pass, so a refusal leaves company as
    // it came in.
    company.FkItaku = consignor.value;
    company.FkItakuMei = name.value;
    company.debit = account;
    return std::nullopt;
}
