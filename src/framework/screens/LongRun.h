#pragma once

#include <QElapsedTimer>

// A batch run inside the event that started it (there is one thread): the wait cursor from
// construction until destruction, also when the run throws, and repaints in between so the
// windows show the run's messages and progress. Keys and clicks stay queued meanwhile, so
// the operator cannot start anything else while the run works.
//
//     LongRun run;
//     progress.progress = [&](int done, int total) { Bar->setValue(done); run.repaint(); };
class LongRun
{
public:
    LongRun();
    ~LongRun();
    LongRun(const LongRun &) = delete;
    LongRun &operator=(const LongRun &) = delete;

    // Lets the windows repaint, at most every few hundredths of a second (a progress
    // callback may come thousands of times).
    void repaint();
    // Lets the windows repaint now (after a new message).
    void repaintNow();

private:
    QElapsedTimer m_sinceRepaint;
};
