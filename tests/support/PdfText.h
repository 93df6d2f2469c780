#pragma once

#include <QString>
#include <QStringList>

// What a reader finds in a PDF file, through poppler's tools (installed with the build tools).
// A tool that fails adds a test failure and gives "" (or -1 pages).

// Runs pdfinfo, pdftotext, pdftoppm ... and gives what it wrote.
QString RunPdfTool(const QString &program, const QStringList &arguments);
// One field of pdfinfo's answer ("Pages", "Page size"), without the padding.
QString PdfInfoField(const QString &info, const QString &name);

// The text of the pages (pdftotext -layout, pages joined by form feeds).
QString PdfText(const QString &path);
int PdfPages(const QString &path);
// The first page's size as pdfinfo gives it ("595 x 842 pts (A4)").
QString PdfPageSize(const QString &path);
