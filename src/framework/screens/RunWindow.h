#pragma once

#include <QWidget>

// A window that does one long piece of work (a batch run, the year end, a backup) inside the
// event that starts it. While the work runs the window stays: it refuses to close and Esc
// does nothing, so that the run always ends with the window that shows it. Otherwise Esc
// closes the window.
//
//     void Window::start()
//     {
//         if (isRunning())
//             return;
//         Running running(*this);   // running until the end of the scope, also when work throws
//         work();
//     }
class RunWindow : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    bool isRunning() const { return m_running; }

protected:
    // Marks the window running for as long as it lives.
    class Running
    {
    public:
        explicit Running(RunWindow &window) : m_window(window) { m_window.m_running = true; }
        ~Running() { m_window.m_running = false; }
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;

    private:
        RunWindow &m_window;
    };

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // The key presses on the controls the window filters wait while the work runs; otherwise
    // each goes to filteredKey. Other events pass on as usual.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A key press on a filtered control while nothing runs: true when the window handled it.
    virtual bool filteredKey(QObject *watched, QKeyEvent *event);

private:
    bool m_running = false;
};
