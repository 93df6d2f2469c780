#include "store/StoreCheck.h"
#include "support/ServerTestDatabase.h"
#include "support/TempStore.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The columns docs/glossary.md names under each table heading ("### `Tor` ..."): the first
// cell of each table row ("| `Code` | ...").
QHash<QString, QStringList> glossaryColumns(const QString &text)
{
    static const QRegularExpression heading(u"^###\\s+`([^`]+)`"_qs);
    static const QRegularExpression row(u"^\\|\\s*`([^`]+)`\\s*\\|"_qs);
    QHash<QString, QStringList> columns;
    QString table;
    for (const QString &line : text.split(u'\n')) {
        if (const QRegularExpressionMatch m = heading.match(line); m.hasMatch())
            table = m.captured(1);
        else if (line.startsWith(u'#'))
            table.clear();
        else if (const QRegularExpressionMatch r = row.match(line); r.hasMatch() && !table.isEmpty())
            columns[table] << r.captured(1);
    }
    return columns;
}

} // namespace

// A newcomer reads the tables and columns in the glossary: each one of a freshly made store
// stands there under its own table, so a new table or column cannot be added without its gloss.
TEST(Glossary, namesEveryTableAndColumnOfTheSchema)
{
    // One schema makes both engines' tables; the server folds the names to lower case.
    RONDO_STORE_FILES_ONLY();
    QFile file(QStringLiteral(RONDO_GLOSSARY));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << RONDO_GLOSSARY;
    const QHash<QString, QStringList> glossary = glossaryColumns(QString::fromUtf8(file.readAll()));

    TempStore store;
    const QStringList tables = store.db().tables();
    ASSERT_FALSE(tables.isEmpty());
    for (const QString &table : tables) {
        ASSERT_TRUE(glossary.contains(table)) << "no section for table " << table.toStdString();
        for (const QString &column : store.db().columns(table))
            EXPECT_TRUE(glossary[table].contains(column))
                << table.toStdString() << "." << column.toStdString() << " is not in the glossary";
    }
}

// The reader above must find what it looks for, or the test would pass on any file.
TEST(Glossary, readsTheColumnsUnderTheirOwnTable)
{
    const auto columns = glossaryColumns(u"### `Tor` 得意先\n\n| Column | 日本語 | Gloss |\n|---|---|---|\n"
                                         "| `Code` | コード | code |\n| `Sime` | 締日 | closing day |\n\n"
                                         "## Screens\n\n| `Daityo_frm` | 請求台帳 | ledger |\n"_qs);
    EXPECT_EQ(columns.value(u"Tor"_qs), (QStringList{u"Code"_qs, u"Sime"_qs}));
    EXPECT_EQ(columns.size(), 1);
}
