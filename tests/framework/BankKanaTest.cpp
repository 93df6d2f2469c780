/*
 * Checks the conversion of typed text into the character set used for bank transfer data, the
 * single-byte encoding of that set, the checks for each bank field, and the completeness and
 * normalisation of a bank account. Most checks are gtest parameter tables whose readable names
 * come from each case's name field. The byte test compares against the system's CP932 encoder, so
 * the set's bytes must be exactly CP932's single-byte codes.
 */
#include "framework/BankAccounts.h"
#include "framework/BankKana.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

// badPosition is the expected index of the first refused character and is only checked when
// converted is null; accepted cases carry -1.
struct KanaCase
{
    const char *name;
    const char16_t *typed;
    const char16_t *converted; // nullptr: refused
    int badPosition;
};

class BankKanaConversion : public ::testing::TestWithParam<KanaCase>
{
};

TEST_P(BankKanaConversion, ConvertsOrRefusesAtTheCharacter)
{
    const KanaCase &c = GetParam();
    const BankKanaText result = ToBankKana(QString::fromUtf16(c.typed));
    if (c.converted) {
        // On an unexpected refusal the refused text is printed to help find the cause.
        EXPECT_TRUE(result.ok()) << result.bad.toStdString();
        EXPECT_EQ(result.text, QString::fromUtf16(c.converted));
    } else {
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.badPosition, c.badPosition);
    }
}

// Full-width kana become half-width, and a voiced kana becomes two characters, as ダ becomes ﾀﾞ.
// Small kana become large, ー becomes a hyphen, and blanks at the ends are dropped. Positions count
// in the typed text: in "  ｱあ" the indexes 0 and 1 are blanks, 2 is ｱ and 3 is the refused あ.
INSTANTIATE_TEST_SUITE_P(
    Typed, BankKanaConversion,
    ::testing::Values(
        KanaCase{"halfWidthAsTyped", u"ﾔﾏﾀﾞ ﾀﾛｳ", u"ﾔﾏﾀﾞ ﾀﾛｳ", -1},
        KanaCase{"fullWidthVoicedAndSemiVoiced", u"ヤマダ　パン", u"ﾔﾏﾀﾞ ﾊﾟﾝ", -1},
        KanaCase{"smallLettersBecomeLarge", u"キッチャテン", u"ｷﾂﾁﾔﾃﾝ", -1},
        KanaCase{"halfWidthSmallLettersBecomeLarge", u"ｷｯﾁｬ", u"ｷﾂﾁﾔ", -1},
        KanaCase{"vuAndWo", u"ヴヲ", u"ｳﾞｦ", -1},
        KanaCase{"longVowelAsHyphen", u"ベーカリー", u"ﾍﾞ-ｶﾘ-", -1},
        KanaCase{"fullWidthLettersDigitsAndSigns", u"（カ）ＡＢＣ１２．", u"(ｶ)ABC12.", -1},
        KanaCase{"yenAndBrackets", u"￥「ア」", u"\\｢ｱ｣", -1},
        KanaCase{"blanksAtTheEndsDropped", u"  ｱｲ  ", u"ｱｲ", -1},
        KanaCase{"lowerCaseRefused", u"ABc", nullptr, 2},
        KanaCase{"hiraganaRefusedAfterLeadingBlanks", u"  ｱあ", nullptr, 3},
        KanaCase{"kanjiRefused", u"山田", nullptr, 0},
        KanaCase{"atSignRefused", u"A@B", nullptr, 1},
        KanaCase{"halfWidthMiddleDotRefused", u"ｱ･ｲ", nullptr, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BankKana, BytesAreTheCodePagesSingleBytes)
{
    // Every character of the set, against the system's own CP932 encoder.
    QString all = u" ()-.,/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ｢｣ｦﾞﾟ"_qs;
    // The half-width letters from ｱ to ﾝ are consecutive code units, so the loop adds every one of
    // them.
    for (char16_t c = u'ｱ'; c <= u'ﾝ'; ++c)
        all += QChar(c);
    QStringEncoder cp932("CP932");
    const QByteArray expected = cp932.encode(all);
    // The encoder must accept every character, so the expected bytes are complete.
    ASSERT_FALSE(cp932.hasError());
    EXPECT_EQ(BankKanaBytes(all), expected);
    EXPECT_EQ(BankKanaBytes(u"ｱﾝﾞﾟ"_qs), QByteArray("\xB1\xDD\xDE\xDF"));
    // Decoding the bytes must give back the same text, so encoding and decoding match in both
    // directions.
    EXPECT_EQ(BankKanaFromBytes(expected), all);
    for (unsigned char b : expected)
        EXPECT_TRUE(IsBankByte(b)) << int(b);
}

TEST(BankKana, BytesOutsideTheSetAreRefused)
{
    // These bytes include control codes, '@', a lower-case letter, '~' and several codes just
    // outside the letter ranges, and all of them must fail IsBankByte.
    for (unsigned char b : {0x00, 0x0A, 0x0D, 0x40, 0x61, 0x7E, 0x80, 0xA0, 0xA1, 0xA7, 0xB0, 0xE0, 0xFF})
        EXPECT_FALSE(IsBankByte(b)) << int(b);
    // A byte outside the set decodes to U+FFFD while the preceding 'A' is kept.
    EXPECT_EQ(BankKanaFromBytes(QByteArray("A\x81", 2)), u"A\uFFFD"_qs);
}

struct FieldCase
{
    const char *name;
    BankField field;
    const char16_t *typed;
    const char16_t *stored; // nullptr: refused
};

class BankFieldChecks : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(BankFieldChecks, StoresOrRefuses)
{
    const FieldCase &c = GetParam();
    const BankFieldCheck check = CheckBankField(c.field, QString::fromUtf16(c.typed));
    if (c.stored) {
        EXPECT_TRUE(check.ok()) << check.message.toStdString();
        EXPECT_EQ(check.value, QString::fromUtf16(c.stored));
    } else {
        EXPECT_FALSE(check.ok());
        // A refusal message must begin with the field's label, so the user can see which field was
        // rejected.
        EXPECT_TRUE(check.message.startsWith(BankFieldLabel(c.field))) << check.message.toStdString();
    }
}

// Bank codes need exactly four digits, and full-width digits are converted. A blank entry is
// stored empty. A branch code of four digits is refused. Account numbers are padded with leading
// zeros to seven digits, and eight are refused. Customer numbers may have up to twenty digits and
// consignor codes exactly ten. The holder limit of thirty is counted in half-width characters:
// fifteen ガ make thirty, so one more ア is refused.
INSTANTIATE_TEST_SUITE_P(
    Fields, BankFieldChecks,
    ::testing::Values(FieldCase{"bankFourDigits", BankField::Bank, u"0005", u"0005"},
                      FieldCase{"bankFullWidthDigits", BankField::Bank, u"０００９", u"0009"},
                      FieldCase{"bankThreeDigitsRefused", BankField::Bank, u"005", nullptr},
                      FieldCase{"bankLetterRefused", BankField::Bank, u"00A5", nullptr},
                      FieldCase{"bankBlank", BankField::Bank, u"  ", u""},
                      FieldCase{"branchFourRefused", BankField::Branch, u"1234", nullptr},
                      FieldCase{"numberPaddedToSeven", BankField::Number, u"77", u"0000077"},
                      FieldCase{"numberEightRefused", BankField::Number, u"12345678", nullptr},
                      FieldCase{"customerNumberTwenty", BankField::CustomerNumber, u"98765432101234567890",
                                u"98765432101234567890"},
                      FieldCase{"customerNumberTwentyOneRefused", BankField::CustomerNumber,
                                u"987654321012345678901", nullptr},
                      FieldCase{"consignorTenDigits", BankField::Consignor, u"0012345678", u"0012345678"},
                      FieldCase{"consignorNineRefused", BankField::Consignor, u"012345678", nullptr},
                      FieldCase{"holderConverted", BankField::Holder, u"サトウ　ハナコ", u"ｻﾄｳ ﾊﾅｺ"},
                      // Thirty half-width characters: ガ takes two.
                      FieldCase{"holderThirtyCharacters", BankField::Holder, u"ガガガガガガガガガガガガガガガ",
                                u"ｶﾞｶﾞｶﾞｶﾞｶﾞｶﾞｶﾞｶﾞｶﾞｶﾞｶﾞｶﾞｶﾞｶﾞｶﾞ"},
                      FieldCase{"holderThirtyOneRefused", BankField::Holder, u"ガガガガガガガガガガガガガガガア",
                                nullptr},
                      FieldCase{"holderKanjiRefused", BankField::Holder, u"佐藤", nullptr},
                      FieldCase{"bankNameFifteen", BankField::BankName, u"ﾐﾂﾋﾞｼﾕｰｴﾌｼﾞｪｲ", u"ﾐﾂﾋﾞｼﾕ-ｴﾌｼﾞｴｲ"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BankAccount, CompleteNeedsCodesKindNumberAndHolder)
{
    BankAccount a{u"0005"_qs, QString(), u"123"_qs, QString(), DepositOrdinary, u"1234567"_qs, u"ﾔﾏﾀﾞ"_qs, QString()};
    // Dropping the holder breaks completeness, but complete(false) still accepts the account; a
    // kind of 0 fails even then.
    EXPECT_TRUE(a.complete());
    a.holder.clear();
    EXPECT_FALSE(a.complete());
    EXPECT_TRUE(a.complete(false));
    a.kind = 0;
    EXPECT_FALSE(a.complete(false));
}

TEST(BankAccount, NormaliseRefusesAtTheFirstFieldAndChangesNothing)
{
    // The branch "12" is too short and the holder is hiragana, yet only the branch is reported,
    // and the bank field keeps its full-width digits.
    BankAccount a{u"１２３４"_qs, u"ミズホ"_qs, u"12"_qs, QString(), DepositCurrent, u"5"_qs, u"やまだ"_qs, QString()};
    const BankAccount before = a;
    const std::optional<BankAccountProblem> problem = NormaliseBankAccount(a);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->field, BankField::Branch);
    EXPECT_EQ(a.bank, before.bank);
    a.branch = u"012"_qs;
    a.holder = u"ヤマダ"_qs;
    // Once the branch and holder are fixed, normalisation reports nothing and writes the converted
    // values back: the bank code becomes half-width digits, the bank name becomes half-width kana,
    // the number is padded from 5 to 0000005, and the holder is converted.
    EXPECT_FALSE(NormaliseBankAccount(a));
    EXPECT_EQ(a.bank, u"1234"_qs);
    EXPECT_EQ(a.bankName, u"ﾐｽﾞﾎ"_qs);
    EXPECT_EQ(a.number, u"0000005"_qs);
    EXPECT_EQ(a.holder, u"ﾔﾏﾀﾞ"_qs);
}

} // namespace
