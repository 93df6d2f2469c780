#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The options of one rondo-batch command: "--name value" pairs and "--flag" switches.
// Unknown options and missing or malformed values throw BatchUsageError with a one-line reason.
class BatchArgs
{
public:
    // valueOptions take a value, flagOptions do not, optionalValueOptions take the next
    // argument as their value unless it is another option ("--printer" or "--printer NAME";
    // text() is then "" or the name); anything else is refused.
    BatchArgs(const QStringList &args, const QStringList &valueOptions, const QStringList &flagOptions = {},
              const QStringList &optionalValueOptions = {});

    bool has(const QString &name) const;
    std::optional<QString> text(const QString &name) const;
    QString requiredText(const QString &name) const;
    // A whole number in [min, max]; outside it, or not a number, is a usage error.
    std::optional<int> number(const QString &name, int min, int max) const;
    int requiredNumber(const QString &name, int min, int max) const;
    // A date typed as YYYYMMDD; anything else is a usage error.
    std::optional<QDate> date(const QString &name) const;
    QDate requiredDate(const QString &name) const;

private:
    QStringList m_names;
    QStringList m_values;
};

// The --pdf FILE of the printing commands: a file name (not a folder) in a folder that
// exists, and no file the program keeps (OutputFileRefusal); a usage error otherwise. The
// file itself is written later, to a temporary name.
QString RequiredPdfPath(const BatchArgs &args);
// The same for any document option ("csv" for --csv FILE); `kind` names the file in the
// reason ("CSV").
QString RequiredDocumentPath(const BatchArgs &args, const QString &option, const QString &kind);
// Only the name and folder checks, for a file whose own check comes later (the backup's
// target, which may replace an earlier backup of its year).
QString RequiredOutputPath(const BatchArgs &args, const QString &option, const QString &kind);
