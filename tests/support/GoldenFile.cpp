/*
 * Compares produced text with a golden file read as UTF-8, or rewrites the file in update mode. On
 * a mismatch it saves the produced text in the temporary folder and reports the first differing
 * line from both sides.
 */
#include "support/GoldenFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

QString readAll(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(file.readAll()) : QString();
}

bool writeAll(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

} // namespace

::testing::AssertionResult MatchesGoldenFile(const QString &actual, const QString &expectedPath)
{
    // Only the exact value 1 selects update mode; an unset or non-numeric variable reads as 0, so
    // the comparison runs.
    if (qEnvironmentVariableIntValue("RONDO_UPDATE_GOLDEN") == 1) {
        if (!writeAll(expectedPath, actual))
            return ::testing::AssertionFailure() << "cannot write " << expectedPath.toStdString();
        return ::testing::AssertionSuccess();
    }
    bool ok = false;
    const QString expected = readAll(expectedPath, &ok);
    if (!ok)
        return ::testing::AssertionFailure() << "missing expected file " << expectedPath.toStdString();
    if (expected == actual)
        return ::testing::AssertionSuccess();

    const QFileInfo info(expectedPath);
    // The name also carries the golden file's folder name, so two goldens with the same file name
    // in different folders keep separate outputs.
    const QString actualPath =
        QDir::temp().filePath(u"rondo-golden-%1-%2"_qs.arg(info.dir().dirName(), info.fileName()));
    writeAll(actualPath, actual);
    const QStringList want = expected.split(u'\n');
    const QStringList got = actual.split(u'\n');
    qsizetype line = 0;
    // This counts the leading equal lines, so line + 1 is the first differing line, counted from
    // 1. When one text is a prefix of the other, the shorter side shows "(end)".
    while (line < want.size() && line < got.size() && want[line] == got[line])
        ++line;
    return ::testing::AssertionFailure()
           << expectedPath.toStdString() << " differs from line " << line + 1 << ":\n  expected: "
           << (line < want.size() ? want[line] : u"(end)"_qs).toStdString() << "\n  actual:   "
           << (line < got.size() ? got[line] : u"(end)"_qs).toStdString() << "\n  whole output: "
           << actualPath.toStdString();
}
