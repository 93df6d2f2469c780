#include "framework/OperatingSettings.h"
#include "print/PB.h"
#include "print/RecordingTarget.h"
#include "print/ReportFonts.h"
#include "print/ReportOwner.h"
#include "print/TableRows.h"
#include "support/FixedPitchTarget.h"
#include "support/GoldenFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <gtest/gtest.h>
#include <memory>

// Report pages compared with expected placements, one folder a case under
// tests/data/reports/. A case folder holds:
//   script.txt    the script lines, one a line
//   columns.tsv   (optional) a header line of ColumnDef field names, then one column a line
//   rows.tsv      (optional) a header line of field names, each "name" or "name:type" with type
//                 text (the default), int, real or money (written in yen, "1234.5"); then one
//                 row a line; \N is Null. A field "@n" answers the owner's alpha(n).
//   case.ini      (optional) name=value lines: measure=fixed (round widths instead of the
//                 fonts), today=YYYY-MM-DD, era=1, noHeaderRule=1, noTotals=1,
//                 bkgrd=Y1,Y2 (the owner's rules from X 240 to 20640),
//                 nototal=X,Y,SIZE,TEXT (what the owner prints at each page end)
//   expected.txt  the recorded pages (RecordingTarget::dump)
// Every folder is a case; RONDO_UPDATE_GOLDEN=1 rewrites the expected files.
namespace {

QString caseRoot()
{
    return QStringLiteral(RONDO_TEST_DATA "/reports");
}

std::vector<std::string> caseNames()
{
    std::vector<std::string> names;
    for (const QString &name : QDir(caseRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool flag(const QString &text)
{
    return text == u"1" || text == u"-1" || text.compare(u"yes", Qt::CaseInsensitive) == 0 ||
           text.compare(u"true", Qt::CaseInsensitive) == 0;
}

QList<ColumnDef> readColumns(const QString &path)
{
    QList<ColumnDef> columns;
    const QStringList lines = readLines(path);
    if (lines.isEmpty())
        return columns;
    const QStringList header = lines.front().split(u'\t');
    for (const QString &line : lines.mid(1)) {
        const QStringList cells = line.split(u'\t');
        ColumnDef c;
        for (qsizetype i = 0; i < header.size() && i < cells.size(); ++i) {
            const QString &name = header[i];
            const QString &v = cells[i];
            if (name == u"ColCaption") c.ColCaption = v;
            else if (name == u"ColSource") c.ColSource = v;
            else if (name == u"ColKind") c.ColKind = v;
            else if (name == u"ColFormat") c.ColFormat = v;
            else if (name == u"ColGap") c.ColGap = v.toInt();
            else if (name == u"ColSummed") c.ColSummed = flag(v);
            else if (name == u"ColFontName") c.ColFontName = v;
            else if (name == u"ColFontSize") c.ColFontSize = v.toInt();
            else if (name == u"ColX") c.ColX = v.toInt();
            else if (name == u"ColY") c.ColY = v.toInt();
            else ADD_FAILURE() << "unknown column field " << name.toStdString() << " in " << path.toStdString();
        }
        columns << c;
    }
    return columns;
}

std::unique_ptr<TableRows> readRows(const QString &path)
{
    const QStringList lines = readLines(path);
    if (lines.isEmpty())
        return nullptr;
    QStringList names, types, money;
    for (const QString &field : lines.front().split(u'\t')) {
        const qsizetype colon = field.lastIndexOf(u':');
        names << (colon > 0 ? field.left(colon) : field);
        types << (colon > 0 ? field.mid(colon + 1) : u"text"_qs);
        if (types.last() == u"money")
            money << names.last();
    }
    auto rows = std::make_unique<TableRows>(names, money);
    for (const QString &line : lines.mid(1)) {
        const QStringList cells = line.split(u'\t');
        QList<Value> values;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString cell = i < cells.size() ? cells[i] : QString();
            if (cell == u"\\N")
                values << Value();
            else if (types[i] == u"int")
                values << Value(cell.toLongLong());
            else if (types[i] == u"real")
                values << Value(cell.toDouble());
            else if (types[i] == u"money")
                values << Value(Currency::parse(cell).value_or(Currency()));
            else
                values << Value(cell);
        }
        rows->addRow(values);
    }
    return rows;
}

QHash<QString, QString> readSettings(const QString &path)
{
    QHash<QString, QString> settings;
    for (const QString &line : readLines(path)) {
        if (line.startsWith(u'#') || !line.contains(u'='))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        settings.insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return settings;
}

// The owner of a golden case: answers from the rows' "@n" fields, draws the case's rules and
// prints its page-end text.
class CaseOwner : public ReportOwner
{
public:
    ReportRows *rows = nullptr;
    QList<int> ruleYs;
    QStringList pageEnd;   // X, Y, size, text

    void BKGRD(ReportTarget &target) override
    {
        for (int y : std::as_const(ruleYs))
            target.drawLine(240, y, 20640, y);
    }
    QString alpha(int n) override { return rows ? rows->text(u"@"_qs + QString::number(n)) : QString(); }
    void nototalaction(PB &engine) override
    {
        if (pageEnd.size() < 4)
            return;
        engine.SetCurrentX(pageEnd[0].toInt());
        engine.SetCurrentY(pageEnd[1].toInt());
        engine.SetFontSize(pageEnd[2].toInt());
        engine.PrintText(pageEnd.mid(3).join(u','));
        engine.ClearPageTotals();
    }
};

class GoldenReportTest : public ::testing::TestWithParam<std::string>
{
protected:
    static void SetUpTestSuite() { InstallReportFontSubstitutes(); }
};

TEST_P(GoldenReportTest, RecordedPagesMatchTheExpectedFile)
{
    const QDir dir(caseRoot() + u'/' + QString::fromStdString(GetParam()));
    const QStringList script = readLines(dir.filePath(u"script.txt"_qs));
    ASSERT_FALSE(script.isEmpty()) << "no script.txt in " << dir.path().toStdString();
    const QHash<QString, QString> settings = readSettings(dir.filePath(u"case.ini"_qs));
    std::unique_ptr<TableRows> rows = readRows(dir.filePath(u"rows.tsv"_qs));

    std::unique_ptr<RecordingTarget> target;
    if (settings.value(u"measure"_qs) == u"fixed")
        target = std::make_unique<FixedPitchTarget>();
    else
        target = std::make_unique<RecordingTarget>();

    CaseOwner owner;
    owner.rows = rows.get();
    for (const QString &y : settings.value(u"bkgrd"_qs).split(u',', Qt::SkipEmptyParts))
        owner.ruleYs << y.toInt();
    if (settings.contains(u"nototal"_qs))
        owner.pageEnd = settings.value(u"nototal"_qs).split(u',');

    OperatingSettings operating;
    operating.EraDisplay = settings.value(u"era"_qs).toInt();
    PB engine(operating);
    engine.setToday(QDate::fromString(settings.value(u"today"_qs, u"2010-12-11"_qs), Qt::ISODate));
    engine.setReportTarget(target.get());
    engine.setReportOwner(&owner);
    engine.setReportSource(rows.get());
    engine.ResetReport();
    engine.ReportOptions.NoHeaderRule = flag(settings.value(u"noHeaderRule"_qs));
    engine.ReportOptions.NoTotals = flag(settings.value(u"noTotals"_qs));
    for (const QString &line : script)
        engine.AddScriptLine(line);
    for (const ColumnDef &column : readColumns(dir.filePath(u"columns.tsv"_qs)))
        engine.AddColumn(column);
    engine.RunReport();

    EXPECT_TRUE(MatchesGoldenFile(target->dump(), dir.filePath(u"expected.txt"_qs)));
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenReportTest, ::testing::ValuesIn(caseNames()),
                         [](const auto &info) {
                             std::string name = info.param;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// A wrong data path would leave the suite above with no case at all.
TEST(GoldenReportCases, FolderHoldsTheCases)
{
    EXPECT_GE(caseNames().size(), 4u) << caseRoot().toStdString();
}

} // namespace
