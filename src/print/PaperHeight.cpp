/*
 * Reads a paper height in twips from zSysFunc's contents for the code, falling back when it is not
 * above 0.
 */
#include "print/PaperHeight.h"

#include "framework/TypedNumbers.h"
#include "store/Database.h"

int ReportPaperHeight(Database &db, int settingCode, int fallbackTwips)
{
    const Value v = db.scalar(QStringLiteral("SELECT contents FROM zSysFunc WHERE Code = ?"), {settingCode});
    const int height = NumToInt(v.toString());
    return height > 0 ? height : fallbackTwips;
}
