/*
 * Builds one code-master form for the table named by settings.CurrentTable. tableOf resolves that
 * table, captionsOf picks the title and labels, and a table without kana and short name is treated
 * as the unit table. For that table the name field is narrower and moved up under the code, and
 * fields 1 and 3 are hidden with their labels after formLoad.
 */
#include "masters/screens/ms_frm.h"

#include "framework/Context.h"
#include "framework/screens/ScreenServices.h"

#include <QLabel>
#include <stdexcept>

namespace {

constexpr int FormWidth = 9000;
constexpr int FormHeight = 4650;
constexpr int LabelLeft = 480;
constexpr int BoxLeft = 2100;
constexpr int FirstTop = 900;
constexpr int RowStep = 450;

struct Captions
{
    const char16_t *title;
    const char16_t *labels[4];
};

// Throws for a name CodeMasterTable does not know and for Tan, which has its own form (Tan_frm),
// so the constructor never gets a table it cannot lay out.
CodeMasterTable tableOf(ScreenServices &services)
{
    const QString name = services.context().settings.CurrentTable;
    const std::optional<CodeMasterTable> table = CodeMasterTable::of(name);
    if (!table || table->table == u"Tan"_qs)
        throw std::invalid_argument("ms_frm: CurrentTable must be Cku, Chi or Tni, not " + name.toStdString());
    return *table;
}

Captions captionsOf(const QString &table)
{
    if (table == u"Cku"_qs)
        return {u"地区マスター登録", {u"コード", u"ふりがな", u"地区名称", u"地区略称"}};
    if (table == u"Chi"_qs)
        return {u"地位マスター登録", {u"コード", u"ふりがな", u"地位名", u"地位略称"}};
    // Any other table gets the unit captions; the two empty labels belong to the fields hidden for
    // units.
    return {u"単位マスター登録", {u"単位コード", u"", u"単位名", u""}};
}

} // namespace

ms_frm::ms_frm(ScreenServices &services, QWidget *parent)
    : CodeMasterForm(services, tableOf(services), u"マスターは、No."_qs, u"該当コードは有りません。"_qs, parent)
{
    const Captions captions = captionsOf(table().table);
    setTitle(QString::fromUtf16(captions.title), FormWidth);

    const bool units = !table().hasKanaAndShort;
    const struct
    {
        QString tag;
        int width;
    } fields[] = {
        {u"00_N####0"_qs, 900},
        {u"01_S10"_qs, 1800},
        {units ? u"02_S04"_qs : u"02_S20"_qs, units ? 900 : 3300},
        {u"03_S10"_qs, 1800},
    };
    // The unit variant shows its two fields one under the other.
    const int tops[4] = {FirstTop, FirstTop + RowStep, units ? FirstTop + RowStep : FirstTop + 2 * RowStep,
                         FirstTop + 3 * RowStep};
    for (int i = 0; i < 4; ++i) {
        // The labels are kept so the unit variant can hide those of fields 1 and 3.
        m_labels[i] = addLabel(QString::fromUtf16(captions.labels[i]), LabelLeft, tops[i] + 30, BoxLeft - LabelLeft - 120);
        addEbox(fields[i].tag, BoxLeft, tops[i], fields[i].width);
    }

    layoutCommon(FormWidth, FormHeight);
    bureaucrat().formLoad(4, 4, 0, true);
    // All four fields still exist, so the tags stay 00 to 03; the unit table only hides field 1
    // and field 3 and their labels.
    if (units) {
        bureaucrat().setVisibleFalse(u"E"_qs, 1);
        bureaucrat().setVisibleFalse(u"E"_qs, 3);
        m_labels[1]->setVisible(false);
        m_labels[3]->setVisible(false);
    }
    openTable();
}
