#pragma once

#include "print/RecordingTarget.h"
#include "print/screens/ReportOutput.h"

#include <QDialog>

class QPushButton;
class QScrollArea;

// The print preview window: one finished page drawn at its printed size (15 twips to a
// pixel), shown modally until the operator closes it (Esc or the close box); the next page
// then opens in a fresh window. "PDF保存(F10)" saves the page shown as a PDF file, asking for
// its name, and tells the operator the file written (or why it could not be).
class FM : public QDialog
{
    Q_OBJECT

public:
    // Twips to a screen pixel at 96 dots to the inch.
    static constexpr int TwipsPerPixel = 15;

    explicit FM(const RecordedPage &page, QWidget *parent = nullptr);

    const RecordedPage &page() const { return m_page; }
    // The widget the page is drawn on (page size / TwipsPerPixel).
    QWidget *surface() const { return m_surface; }

    // Writes the page shown into a PDF file. False when it could not be written; the reason
    // is then in *error.
    bool savePdf(const QString &path, QString *error = nullptr) const;

    // How F10 asks for the file and tells it was written (askPdfPath, tellPdfWritten); tests
    // replace them.
    ReportOutput::Prompts prompts = ReportOutput::systemPrompts();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void askAndSavePdf();

    RecordedPage m_page;
    QWidget *m_surface = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPushButton *m_save = nullptr;
};
