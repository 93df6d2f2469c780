/*
 * Builds the staff master on the shared code-master form: five labelled fields in rows 450 apart,
 * then the common layout, formLoad and opening table Tan.
 */
#include "masters/screens/Tan_frm.h"

namespace {

constexpr int FormWidth = 9000;
constexpr int FormHeight = 5100;
constexpr int LabelLeft = 480;
constexpr int BoxLeft = 2100;
constexpr int FirstTop = 900;
constexpr int RowStep = 450;

} // namespace

Tan_frm::Tan_frm(ScreenServices &services, QWidget *parent)
    : CodeMasterForm(services, *CodeMasterTable::of(u"Tan"_qs), u"担当者は、No."_qs, u"この担当者は有りません。"_qs,
                     parent)
{
    setTitle(u"担当者マスター"_qs, FormWidth);

    const struct
    {
        const char16_t *tag;
        const char16_t *label;
        int width;
    } fields[] = {
        {u"00_N####0", u"コード", 900},
        {u"01_S10", u"ﾌﾘｶﾞﾅ", 1800},
        {u"02_S20", u"担当者名", 3300},
        {u"03_S10", u"担当者略名", 1800},
        {u"04_N###", u"レベル", 600},
    };
    // Each label sits 30 below its box's top, ending 120 left of the boxes.
    int top = FirstTop;
    for (const auto &f : fields) {
        addLabel(QString::fromUtf16(f.label), LabelLeft, top + 30, BoxLeft - LabelLeft - 120);
        addEbox(QString::fromUtf16(f.tag), BoxLeft, top, f.width);
        top += RowStep;
    }

    layoutCommon(FormWidth, FormHeight);
    // The first two arguments, 5, match the five fields added above.
    bureaucrat().formLoad(5, 5, 0, true);
    openTable();
}
