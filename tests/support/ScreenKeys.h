#pragma once

// Driving real windows from screen tests with key events (header only: the support library
// itself links no widgets; only screen tests include this). Japanese text goes in as a key
// event carrying the text, since QTest::keyClicks asserts on characters outside Latin-1.

#include "framework/screens/Alert_frm.h"

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QLabel>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace ScreenKeys {

inline QPointer<QWidget> &screenWindow()
{
    static QPointer<QWidget> window;
    return window;
}

inline void activate(QWidget *window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

// Shows the window and waits until it is the active window, so focus changes happen.
inline void showActive(QWidget *window)
{
    screenWindow() = window;
    window->show();
    activate(window);
}

// The offscreen platform has no window manager: when a modal window closes, nothing becomes
// active again (a desktop would activate the screen). This does it for the window of
// showActive when no window is active.
inline void settle()
{
    QWidget *window = screenWindow();
    QWidget *active = QApplication::activeWindow();
    if ((!active || !active->isVisible() || !QApplication::focusWidget()) && window && window->isVisible())
        activate(window);
}

inline QWidget *focused()
{
    settle();
    return QApplication::focusWidget();
}

// Types the text into the widget that has the focus (or into `target`).
inline void type(const QString &text, QWidget *target = nullptr)
{
    QWidget *w = target ? target : focused();
    ASSERT_NE(w, nullptr);
    // A key code other than 0: the entry controller reads a key code of 0 as "swallowed".
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Presses a key in the widget that has the focus (or in `target`).
inline void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget *target = nullptr)
{
    QWidget *w = target ? target : focused();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, static_cast<Qt::Key>(key), modifiers);
}

// Replaces the focused field's text as the operator does: select all, then type (or Delete
// for an empty text).
inline void retype(const QString &text)
{
    press(Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        press(Qt::Key_Delete);
    else
        type(text);
}

// Answers the modal windows that open while a test runs, one step per window in the order
// they open. A step gets the window and must close it (with keys or clicks). A modal window
// for which no step is left is closed and counted, so the test fails instead of hanging.
// Answers may nest (a step that opens another modal window answered by an inner
// ModalAnswers): only the innermost living one acts.
//
//     ModalAnswers answers;
//     answers.then([&](QWidget *w) { text = qobject_cast<Alert_frm *>(w)->text();
//                                    ScreenKeys::press(Qt::Key_Return, {}, w); });
//     ScreenKeys::press(Qt::Key_F10);   // opens the alert; the step answers it
//     EXPECT_TRUE(answers.allUsed());
class ModalAnswers
{
public:
    // A window that is already modal when the answers are set up (the dialog whose step
    // creates them) is their surrounding, never one of their windows.
    ModalAnswers()
        : m_enclosing(QApplication::activeModalWidget())
    {
        stack().push_back(this);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    ~ModalAnswers()
    {
        m_timer.stop();
        std::erase(stack(), this);
    }
    ModalAnswers(const ModalAnswers &) = delete;
    ModalAnswers &operator=(const ModalAnswers &) = delete;

    ModalAnswers &then(std::function<void(QWidget *)> step)
    {
        m_steps.push_back(std::move(step));
        return *this;
    }

    bool allUsed() const { return m_next == m_steps.size(); }
    int unexpected() const { return m_unexpected; }

private:
    static std::vector<ModalAnswers *> &stack()
    {
        static std::vector<ModalAnswers *> s;
        return s;
    }

    void poll()
    {
        if (stack().empty() || stack().back() != this)
            return;
        QWidget *w = QApplication::activeModalWidget();
        // A window whose step is still running (the step may spin the event loop) is not
        // answered twice. Once its step is done and it is closed, the same window may be
        // shown again (the lookup list is one window that opens for the class and then for
        // the customer): that showing is the next step.
        if (!w || !w->isVisible() || w == m_enclosing || std::ranges::any_of(m_answering, [w](const QPointer<QWidget> &a) { return a == w; }))
            return;
        QPointer<QWidget> answered = w;
        m_answering.push_back(answered);
        if (m_next < m_steps.size()) {
            auto step = m_steps[m_next++];
            step(w);
        } else {
            ++m_unexpected;
            ADD_FAILURE() << "unexpected modal window: " << w->metaObject()->className() << " "
                          << w->windowTitle().toStdString();
            w->close();
        }
        // A step that left its window open would block the test: close it.
        if (answered && answered->isVisible()) {
            ADD_FAILURE() << "a modal window stayed open: " << answered->metaObject()->className();
            answered->close();
        }
        std::erase(m_answering, answered);
    }

    QPointer<QWidget> m_enclosing;
    QTimer m_timer;
    std::vector<std::function<void(QWidget *)>> m_steps;
    size_t m_next = 0;
    int m_unexpected = 0;
    std::vector<QPointer<QWidget>> m_answering;
};

// The icon an alert window shows: SP_MessageBoxInformation (a run that did all it was asked),
// SP_MessageBoxWarning, or SP_CustomBase for any other picture.
inline QStyle::StandardPixmap alertIcon(const Alert_frm *alert)
{
    const QImage shown = alert->Icon->pixmap().toImage();
    for (QStyle::StandardPixmap kind : {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning})
        if (shown == QApplication::style()->standardIcon(kind).pixmap(32, 32).toImage())
            return kind;
    return QStyle::SP_CustomBase;
}

// Adds a step that expects the alert window Alert_frm, keeps its message in `text` (and its
// icon in `icon`) and closes it with Return.
inline void answerAlert(ModalAnswers &answers, QString *text, QStyle::StandardPixmap *icon = nullptr)
{
    answers.then([text, icon](QWidget *w) {
        auto *alert = qobject_cast<Alert_frm *>(w);
        ASSERT_NE(alert, nullptr) << w->metaObject()->className();
        *text = alert->text();
        if (icon)
            *icon = alertIcon(alert);
        press(Qt::Key_Return, Qt::NoModifier, alert);
    });
}

} // namespace ScreenKeys
