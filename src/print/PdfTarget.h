#pragma once

#include "print/ReportTarget.h"

#include <QPainter>
#include <QSaveFile>
#include <memory>

class QPdfWriter;

// Writes the pages of one or more report runs into one PDF file at 1440 dots to the inch, so
// a unit of the file is a twip. Each page takes the size its script's AREA set. The file is
// written to a temporary name and moved into place by endDocument(); a target destroyed
// without endDocument() leaves any earlier file of that name as it was. A path that
// OutputFileRefusal refuses (a store, the marker, a backup, any database ...) is never
// written: the target fails at once with that reason.
class PdfTarget : public ReportTarget
{
public:
    explicit PdfTarget(const QString &path, const QString &title = QString());
    ~PdfTarget() override;

    void drawText(int x, int y, const QString &text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void endPage() override;
    // Finishes the file (one blank page when nothing was drawn). False with errorString()
    // when the file could not be written.
    bool endDocument() override;
    QString errorString() const override { return m_error; }

    int pageCount() const { return m_pageCount; }
    const QString &path() const { return m_path; }

private:
    bool ensurePage();
    void fail(const QString &reason);
    void refuse(const QString &reason);

    QString m_path;
    QSaveFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    bool m_pageOpen = false;
    bool m_failed = false;
    bool m_finished = false;
    int m_pageCount = 0;
    QString m_error;
};
