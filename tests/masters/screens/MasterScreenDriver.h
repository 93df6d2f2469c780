#pragma once

// Driving the master windows from tests: keys into the focused widget, Japanese text as
// a key event carrying the characters, and answers for the modal windows they open.

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace MasterScreenDriver {

// The window under test: a modal window that closes hands the activation back to it.
inline QPointer<QWidget> &windowUnderTest()
{
    static QPointer<QWidget> window;
    return window;
}

inline QWidget *focused()
{
    if (!QApplication::focusWidget() && windowUnderTest() && windowUnderTest()->isVisible()
        && !QApplication::activeModalWidget()) {
        QApplication::setActiveWindow(windowUnderTest());
        QApplication::processEvents();
    }
    return QApplication::focusWidget();
}

inline void showActive(QWidget *window)
{
    windowUnderTest() = window;
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

inline void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *w = focused();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, static_cast<Qt::Key>(key), modifiers);
}

// The text as typed: one key event with the characters (QTest::keyClicks cannot send
// non-Latin-1 text). Key_unknown, since a key code of 0 would read as swallowed.
inline void type(const QString &text)
{
    QWidget *w = focused();
    ASSERT_NE(w, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Replaces the focused field's text as the operator does: select all, type.
inline void retype(const QString &text)
{
    press(Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        press(Qt::Key_Delete);
    else
        type(text);
}

// Answers the modal windows that open, one step each in the order they open; a window
// with no step left is closed and counted as a failure, so a test never hangs.
class ModalAnswers
{
public:
    using Step = std::function<void(QWidget *)>;

    ModalAnswers()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    ModalAnswers &then(Step step)
    {
        m_steps.push_back(std::move(step));
        return *this;
    }
    bool allUsed() const { return m_steps.empty(); }

private:
    void poll()
    {
        QPointer<QWidget> w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (m_steps.empty()) {
            ADD_FAILURE() << "unexpected modal window " << w->metaObject()->className();
            w->close();
            return;
        }
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        step(w);
        if (w && w->isVisible()) {
            ADD_FAILURE() << "modal window left open: " << w->metaObject()->className();
            w->close();
        }
    }

    QTimer m_timer;
    std::deque<Step> m_steps;
};

} // namespace MasterScreenDriver
