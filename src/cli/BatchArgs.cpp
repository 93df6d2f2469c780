/*
 * Parses a command's arguments once into parallel lists of option names and values, then answers
 * typed queries on them. The path helpers build name, folder and kept-file checks on top of
 * requiredText. Each failure throws BatchUsageError with a one-line reason.
 */
#include "cli/BatchArgs.h"

#include "cli/BatchCommand.h"
#include "masters/ContractPeriod.h"
#include "store/OutputGuard.h"

#include <QDir>
#include <QFileInfo>

BatchArgs::BatchArgs(const QStringList &args, const QStringList &valueOptions, const QStringList &flagOptions,
                     const QStringList &optionalValueOptions)
{
    // Every argument must be an option; a value is consumed by advancing i, so it never reaches
    // the top of the loop. A repeated option is kept each time, and text() returns the last one.
    // Because the lists are tried in the order flag, optional value, value, a name in more than
    // one list is taken as a flag.
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (!a.startsWith(u"--"))
            throw BatchUsageError{QStringLiteral("unexpected argument '%1'").arg(a)};
        const QString name = a.mid(2);
        if (flagOptions.contains(name)) {
            m_names << name;
            // Flags store an empty value so m_names and m_values stay the same length and share
            // indexes.
            m_values << QString();
        } else if (optionalValueOptions.contains(name)) {
            m_names << name;
            // For example, "--printer --pdf x" records "" for printer and leaves --pdf for the
            // next round.
            m_values << (i + 1 < args.size() && !args[i + 1].startsWith(u"--") ? args[++i] : QString());
        } else if (valueOptions.contains(name)) {
            // A value option takes the next argument even when it starts with "--", so "--note
            // --x" stores "--x" as the note.
            if (i + 1 >= args.size())
                throw BatchUsageError{QStringLiteral("option --%1 needs a value").arg(name)};
            m_names << name;
            m_values << args[++i];
        } else {
            throw BatchUsageError{QStringLiteral("unknown option '%1'").arg(a)};
        }
    }
}

bool BatchArgs::has(const QString &name) const
{
    return m_names.contains(name);
}

std::optional<QString> BatchArgs::text(const QString &name) const
{
    // lastIndexOf means that with "--month 3 --month 5" the value is "5".
    const int i = m_names.lastIndexOf(name);
    if (i < 0)
        return std::nullopt;
    return m_values[i];
}

QString BatchArgs::requiredText(const QString &name) const
{
    const auto v = text(name);
    if (!v)
        throw BatchUsageError{QStringLiteral("option --%1 is required").arg(name)};
    return *v;
}

std::optional<int> BatchArgs::number(const QString &name, int min, int max) const
{
    const auto v = text(name);
    if (!v)
        return std::nullopt;
    bool ok = false;
    // The value is trimmed first, so " 7" parses. A non-number and an out-of-range number get the
    // same message; for example, --closing-day 32 with a maximum of 31 throws.
    const int n = v->trimmed().toInt(&ok);
    if (!ok || n < min || n > max)
        throw BatchUsageError{QStringLiteral("--%1 must be a whole number from %2 to %3, not '%4'")
                                  .arg(name).arg(min).arg(max).arg(*v)};
    return n;
}

int BatchArgs::requiredNumber(const QString &name, int min, int max) const
{
    const auto n = number(name, min, max);
    if (!n)
        throw BatchUsageError{QStringLiteral("option --%1 is required").arg(name)};
    return *n;
}

std::optional<QDate> BatchArgs::date(const QString &name) const
{
    const std::optional<QString> typed = text(name);
    if (!typed)
        return std::nullopt;
    const QDate d = ContractPeriod::ParseDate(*typed);
    if (!d.isValid())
        throw BatchUsageError{u"--%1 must be a date as YYYYMMDD, not '%2'"_qs.arg(name, *typed)};
    return d;
}

QDate BatchArgs::requiredDate(const QString &name) const
{
    // requiredText throws when the option is absent; otherwise date() either returns a value or
    // throws on a bad date, so the dereference always has a value.
    requiredText(name);
    return *date(name);
}

QString RequiredPdfPath(const BatchArgs &args)
{
    return RequiredDocumentPath(args, u"pdf"_qs, u"PDF"_qs);
}

QString RequiredDocumentPath(const BatchArgs &args, const QString &option, const QString &kind)
{
    const QString path = RequiredOutputPath(args, option, kind);
    // This kept-file check runs only after the name and folder checks have passed.
    if (const QString refusal = OutputFileRefusal(path); !refusal.isEmpty())
        throw BatchUsageError{refusal};
    return path;
}

QString RequiredOutputPath(const BatchArgs &args, const QString &option, const QString &kind)
{
    const QString path = args.requiredText(option);
    // A name of only spaces is refused, but the path is returned untrimmed.
    if (path.trimmed().isEmpty())
        throw BatchUsageError{u"--%1 needs a file name"_qs.arg(option)};
    const QFileInfo file(path);
    if (file.isDir())
        throw BatchUsageError{u"--%1 names a folder, not a file: "_qs.arg(option) + path};
    // absoluteDir resolves a relative path against the working directory, so "out/x.pdf" needs a
    // folder "out" there.
    if (!file.absoluteDir().exists())
        throw BatchUsageError{u"the folder of the %1 file does not exist: "_qs.arg(kind) + file.absolutePath()};
    return path;
}
