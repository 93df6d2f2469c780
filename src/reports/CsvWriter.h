#pragma once

#include <QSaveFile>
#include <QString>
#include <QStringList>

// The rows of a printed list as a CSV file that Excel opens as it is: UTF-8 with a byte order
// mark, CRLF line ends, every field in double quotes with inner quotes doubled, numbers as plain
// digits (no grouping separators). The file is written under a temporary name and moved into
// place by commit(); a writer destroyed without commit() leaves any earlier file as it was.
// A path that OutputFileRefusal refuses is never written: the first row fails with that
// reason.
class CsvWriter
{
public:
    explicit CsvWriter(const QString &path);

    // False once a write failed; the reason is in errorString().
    bool writeRow(const QStringList &fields);
    // Finishes the file. False with errorString() when it could not be written.
    bool commit();
    QString errorString() const { return m_error; }
    int rowCount() const { return m_rows; }

    // One field as it stands in the file: "a""b".
    static QString quoted(const QString &field);

private:
    bool ensureOpen();
    bool fail(const QString &reason);

    QString m_path;
    QSaveFile m_file;
    bool m_open = false;
    bool m_failed = false;
    int m_rows = 0;
    QString m_error;
};
