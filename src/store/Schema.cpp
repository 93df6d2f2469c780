#include "store/Schema.h"

#include "store/Database.h"
#include "store/StoreUpgrades.h"
#include "store/Transaction.h"

namespace {

using FT = Schema::FieldType;
using Field = Schema::Field;

Field i16(const char16_t *name) { return {QString::fromUtf16(name), FT::Int16}; }
Field i32(const char16_t *name) { return {QString::fromUtf16(name), FT::Int32}; }
Field cur(const char16_t *name) { return {QString::fromUtf16(name), FT::Currency}; }
Field date(const char16_t *name) { return {QString::fromUtf16(name), FT::Date}; }
Field boolean(const char16_t *name) { return {QString::fromUtf16(name), FT::Boolean}; }
Field text(const char16_t *name, int width = 0) { return {QString::fromUtf16(name), FT::Text, width}; }

QStringList cols(std::initializer_list<const char16_t *> names)
{
    QStringList list;
    for (const char16_t *n : names)
        list << QString::fromUtf16(n);
    return list;
}

Schema::Index lookup(std::initializer_list<const char16_t *> names) { return {cols(names), false}; }
Schema::Index unique(std::initializer_list<const char16_t *> names) { return {cols(names), true}; }

// Numbered fields such as Kake1..Kake5.
void numbered(std::vector<Field> &fields, const QString &stem, int count, FT type, int width = 0)
{
    for (int i = 1; i <= count; ++i)
        fields.push_back({stem + QString::number(i), type, width});
}

std::vector<Schema::Table> buildTables()
{
    std::vector<Schema::Table> t;

    // System, company and office.
    t.push_back({u"zSysFunc"_qs, {i32(u"Code"), text(u"contents", 50)}, cols({u"Code"}), {}});
    {
        Schema::Table com{u"Com"_qs,
                          {text(u"Kaisya", 20), text(u"Tenmei", 20), text(u"Ryaku", 10), text(u"Tel", 12),
                           text(u"Fax", 12), text(u"Yubin", 8), text(u"Addr1", 30), text(u"Addr2", 30),
                           i16(u"Ki"), text(u"SKai", 8), text(u"EKai", 8), i16(u"sTuki"), i16(u"Sime"),
                           i16(u"SDate"), i16(u"Zeituuchi"), i16(u"HsuType"), i16(u"Hsu"), i16(u"Hiz"),
                           cur(u"Zeiritu")},
                          {},
                          {}};
        numbered(com.fields, u"Kake"_qs, 5, FT::Currency);
        numbered(com.fields, u"Bank"_qs, 4, FT::Text, 20);
        numbered(com.fields, u"Mise"_qs, 4, FT::Text, 20);
        numbered(com.fields, u"shurui"_qs, 4, FT::Int16);
        numbered(com.fields, u"koza"_qs, 4, FT::Text, 10);
        // The reduced rate beside the standard rate Zeiritu, and the invoice registration
        // number (登録番号, "T" and 13 digits; one blank when the dealer has none).
        com.fields.push_back(cur(u"KeigenZeiritu"));
        com.fields.push_back(text(u"TorokuNo", 14));
        // Direct debit (口座振替): the consignor code and name the bank gave the dealer, and
        // the dealer's own account the debited amounts are collected into.
        com.fields.push_back(text(u"FkItaku", 10));
        com.fields.push_back(text(u"FkItakuMei", 40));
        com.fields.push_back(text(u"FkGinko", 4));
        com.fields.push_back(text(u"FkGinkoMei", 15));
        com.fields.push_back(text(u"FkShiten", 3));
        com.fields.push_back(text(u"FkShitenMei", 15));
        com.fields.push_back(i16(u"FkShurui"));
        com.fields.push_back(text(u"FkKoza", 7));
        t.push_back(com);
    }
    t.push_back({u"Eig"_qs, {i16(u"Code"), text(u"Namae"), i32(u"DurNo"), i32(u"DnyNo")}, cols({u"Code"}), {}});

    // Code masters.
    t.push_back({u"Tan"_qs,
                 {i16(u"Code"), text(u"kana", 10), text(u"Namae", 20), text(u"Ryaku", 10), i16(u"TanLevel")},
                 cols({u"Code"}),
                 {}});
    for (const char16_t *name : {u"Cku", u"Chi"})
        t.push_back({QString::fromUtf16(name),
                     {i16(u"Code"), text(u"kana", 10), text(u"Namae", 20), text(u"Ryaku", 10)},
                     cols({u"Code"}),
                     {}});
    t.push_back({u"Tbn"_qs, {i16(u"Code"), text(u"Namae")}, cols({u"Code"}), {}});
    t.push_back({u"Tni"_qs, {i16(u"Code"), text(u"Namae", 4)}, cols({u"Code"}), {}});

    // Customers and delivery destinations. The code columns that writers fill with both
    // 16- and 32-bit values are INTEGER anyway (SQLite integers are 64-bit).
    t.push_back({u"Tor"_qs,
                 {i32(u"Code"), i32(u"TbnCode"), text(u"kana", 10), text(u"Namae", 20), text(u"Ryaku", 10),
                  text(u"Tenmei", 20), text(u"Yubin", 8), text(u"Addr1", 30), text(u"Addr2", 30),
                  text(u"Tel", 12), text(u"Fax", 12), text(u"Ttantou", 10), i16(u"ChiCode"),
                  i16(u"KeishoCode"), i32(u"CkuCode"), i32(u"Seikyu"), i16(u"TanCode"), i16(u"Zeituuchi"),
                  i16(u"HsuType"), i16(u"Hsu"), i16(u"Shicode"), i16(u"RCode"), i16(u"Sime"), i16(u"KTuki"),
                  i16(u"KHi"), cur(u"UMax"), i16(u"BankCode"),
                  // The account a direct-debit customer pays from: bank and branch (code and
                  // name), deposit kind, number, holder in half-width katakana, and the
                  // customer's number at the bank (blank: the customer code).
                  text(u"FkGinko", 4), text(u"FkGinkoMei", 15), text(u"FkShiten", 3), text(u"FkShitenMei", 15),
                  i16(u"FkShurui"), text(u"FkKoza", 7), text(u"FkMeigi", 30), text(u"FkKokyaku", 20)},
                 cols({u"Code"}),
                 {lookup({u"CkuCode", u"Seikyu"}), lookup({u"TanCode", u"Seikyu"}), lookup({u"kana"}),
                  lookup({u"Sime"})}});
    t.push_back({u"Nou"_qs,
                 {i32(u"TorCode"), i32(u"Code"), text(u"Kana"), text(u"Namae"), text(u"Ryaku"), text(u"Tenmei"),
                  i16(u"SeiFlag")},
                 cols({u"TorCode", u"Code"}),
                 {}});

    // Products.
    {
        Schema::Table hin{u"Hin"_qs,
                          {text(u"Code", 13), text(u"Namae", 30), text(u"Ryaku", 10), text(u"Kana", 10),
                           i16(u"TniCode"), cur(u"Teika")},
                          cols({u"Code"}),
                          {}};
        numbered(hin.fields, u"Kake"_qs, 5, FT::Currency);
        numbered(hin.fields, u"Uri"_qs, 5, FT::Currency);
        hin.fields.push_back(cur(u"STeika"));
        // The tax rate class: 0 the standard rate, 1 the reduced rate (food and drink).
        hin.fields.push_back(i16(u"Keigen"));
        t.push_back(hin);
    }

    // Delivery patterns and contracts. No two patterns share a weekly quantity text.
    t.push_back({u"Pat"_qs, {i16(u"Code"), text(u"KohaiType", 14)}, cols({u"Code"}), {unique({u"KohaiType"})}});
    t.push_back({u"PatTor"_qs,
                 {i32(u"TorCode"), i16(u"TorNo"), text(u"HinCode", 13), i16(u"ZeiFlag"), i16(u"PatCode"),
                  text(u"Keiyaku", 16)},
                 {},
                 {lookup({u"TorCode", u"TorNo"}), lookup({u"HinCode"})}});

    // Slips and payments.
    t.push_back({u"Dur"_qs,
                 {i32(u"Dno"), i16(u"EigCode"), date(u"Hizuke"), i32(u"TorCode"), i32(u"NouCode"), i16(u"Kubun"),
                  i32(u"TbnCode"), i32(u"TanCode"), i16(u"TakCode"), i32(u"SNo"), i16(u"Koguchi"),
                  text(u"Tekiyo"), i16(u"Point")},
                 cols({u"EigCode", u"Dno"}),
                 {lookup({u"TorCode", u"Hizuke"}), lookup({u"Hizuke"})}});
    t.push_back({u"Dud"_qs,
                 {i32(u"Dno"), i16(u"Eda"), i16(u"EigCode"), i16(u"Getudo"), date(u"Hizuke"), i32(u"TorCode"),
                  i16(u"Kubun"), text(u"HinCode", 13), text(u"SizCode", 13), text(u"HinNamae"),
                  text(u"SizNamae"), i16(u"TniCode"), i32(u"Suu"), cur(u"STanka"), cur(u"SGaku"),
                  cur(u"UTanka"), cur(u"UGaku"), i16(u"ZeiFlag"), cur(u"Zeigaku"), boolean(u"ThiFlag"),
                  // The rate in percent the line was taxed at when it was made: a later
                  // change of the company's rates leaves the months already made as they are.
                  cur(u"Zeiritu")},
                 cols({u"EigCode", u"Dno", u"Eda"}),
                 {lookup({u"TorCode", u"Getudo"}), lookup({u"Getudo"}), lookup({u"ThiFlag"}),
                  lookup({u"Hizuke"}), lookup({u"HinCode"})}});
    t.push_back({u"Dny"_qs,
                 {i32(u"Dno"), i16(u"Eda"), i16(u"EigCode"), i16(u"Getudo"), date(u"Hizuke"), i32(u"TorCode"),
                  i32(u"NouCode"), i32(u"TbnCode"), i32(u"TanCode"), i16(u"Kubun"), cur(u"Ngaku"),
                  cur(u"Chousei"), i16(u"Nkei"), text(u"Nnaiyo"), i32(u"NNo"), i16(u"ZeiCode")},
                 cols({u"EigCode", u"Dno"}),
                 {lookup({u"TorCode", u"Getudo"}), lookup({u"Getudo"}), lookup({u"Hizuke"})}});

    // Monthly totals and ledgers.
    t.push_back({u"Tto"_qs,
                 {i32(u"TorCode"), text(u"TorNamae"), i32(u"TbnCode"), text(u"TbnNamae"), i32(u"NouCode"),
                  text(u"NouNamae"), i16(u"SeiFlag"), i32(u"Nendo"), cur(u"Zan"), i16(u"Sime"), i16(u"EigCode")},
                 cols({u"TorCode", u"NouCode", u"EigCode"}),
                 {}});
    t.push_back({u"TtoD"_qs,
                 {i32(u"TorCode"), i32(u"NouCode"), i16(u"EigCode"), i16(u"Getudo"), cur(u"Zenkaigaku"),
                  cur(u"Gaku"), cur(u"HGaku"), cur(u"NGaku"), cur(u"KGaku"), cur(u"Zeigaku"), cur(u"KTotal"),
                  cur(u"Genkin"), cur(u"Kogite"), cur(u"Furikomi"), cur(u"Tegata"), cur(u"Sousai"),
                  cur(u"Chousei"), cur(u"NTotal"), cur(u"Point")},
                 cols({u"TorCode", u"NouCode", u"EigCode", u"Getudo"}),
                 {lookup({u"Getudo"})}});
    // At most one opening balance per customer.
    t.push_back({u"SyokiZan"_qs, {i32(u"TorCode"), i16(u"Getudo"), cur(u"Zan")}, {}, {unique({u"TorCode"})}});

    // Delivery stops (留守止め): days on which a customer's contract lines deliver nothing,
    // of every product (HinCode "") or of one product. No two stops of a customer start on the
    // same day for the same product; the entry refuses overlapping stops anyway.
    t.push_back({u"Rusu"_qs,
                 {i32(u"TorCode"), date(u"SDate"), date(u"EDate"), text(u"HinCode", 13), text(u"Biko", 20)},
                 cols({u"TorCode", u"SDate", u"HinCode"}),
                 {}});

    // One-off day changes (臨時変更): on one day, the quantity of a product that replaces what
    // the customer's contract lines deliver of it (0: none that day); a product no contract
    // line delivers that day is delivered once more at the customer's price level. One change
    // per customer, day and product.
    t.push_back({u"Rinji"_qs,
                 {i32(u"TorCode"), date(u"Hizuke"), text(u"HinCode", 13), i32(u"Suu"), text(u"Biko", 20)},
                 cols({u"TorCode", u"Hizuke", u"HinCode"}),
                 {}});

    // Work tables.
    t.push_back({u"Temp"_qs,
                 {i32(u"CkuCode"), i32(u"Seikyu"), i32(u"Code"), i32(u"TbnCode"), text(u"Namae", 20),
                  text(u"Yubin", 8), i16(u"KeishoCode"), text(u"Addr1", 30), text(u"Addr2", 30), i16(u"TanCode"),
                  i16(u"Zeituuchi"), i16(u"Hsu"), i16(u"HsuType"), i16(u"Sime")},
                 {},
                 {}});
    t.push_back({u"TempUri"_qs,
                 {i32(u"CkuCode"), text(u"CkuNamae"), i32(u"TorCode"), text(u"TorNamae"), text(u"HinCode", 13),
                  text(u"HinNamae"), text(u"HinRyaku"), cur(u"STeika"), i16(u"ZeiFlag"), cur(u"ZeiGaku"),
                  cur(u"Utanka"), i16(u"No"), i32(u"Suu"), cur(u"UGaku"), i16(u"Getudo"), cur(u"Zeiritu")},
                 {},
                 {}});
    return t;
}

QString columnType(FT type, Engine::Kind engine)
{
    switch (type) {
    case FT::Date:
    case FT::Text:
        return engine == Engine::Kind::Server ? u"text"_qs : u"TEXT"_qs;
    case FT::Currency:
        return engine == Engine::Kind::Server ? u"bigint"_qs : u"INTEGER"_qs;
    default:
        return engine == Engine::Kind::Server ? u"integer"_qs : u"INTEGER"_qs;
    }
}

} // namespace

const std::vector<Schema::Table> &Schema::tables()
{
    static const std::vector<Table> all = buildTables();
    return all;
}

QStringList Schema::tableNames()
{
    QStringList names;
    for (const Table &t : tables())
        names << t.name;
    return names;
}

const Schema::Table *Schema::table(const QString &name)
{
    for (const Table &t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QString Schema::columnSql(const Field &field, Engine::Kind engine)
{
    return field.name + u' ' + columnType(field.type, engine);
}

QString Schema::createTableSql(const Table &table, Engine::Kind engine, const QString &asName)
{
    QStringList defs;
    for (const Field &f : table.fields) {
        QString def = columnSql(f, engine);
        if (table.primaryKey.contains(f.name))
            def += u" NOT NULL"_qs;
        defs << def;
    }
    if (!table.primaryKey.isEmpty())
        defs << u"PRIMARY KEY ("_qs + table.primaryKey.join(u", "_qs) + u')';
    return u"CREATE TABLE "_qs + (asName.isEmpty() ? table.name : asName) + u" (\n  "_qs
           + defs.join(u",\n  "_qs) + (engine == Engine::Kind::Server ? u"\n)"_qs : u"\n) STRICT"_qs);
}

QStringList Schema::createIndexSql(const Table &table, const QString &asName)
{
    const QString name = asName.isEmpty() ? table.name : asName;
    QStringList sql;
    for (const Index &ix : table.indexes) {
        const QString ixName = name + u'_' + ix.columns.join(u'_');
        sql << (ix.unique ? u"CREATE UNIQUE INDEX "_qs : u"CREATE INDEX "_qs) + ixName + u" ON "_qs + name
                   + u" ("_qs + ix.columns.join(u", "_qs) + u')';
    }
    return sql;
}

void Schema::create(Database &db)
{
    Transaction tx(db);
    for (const Table &t : tables()) {
        db.execute(createTableSql(t, db.engine().kind()));
        for (const QString &ix : createIndexSql(t))
            db.execute(ix);
    }
    db.setStoreVersion(CurrentStoreVersion());
    tx.commit();
}
