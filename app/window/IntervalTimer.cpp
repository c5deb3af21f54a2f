#include "IntervalTimer.h"

IntervalTimer::IntervalTimer(QObject *parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &IntervalTimer::Timer);
}

void IntervalTimer::SetInterval(int milliseconds)
{
    m_interval = milliseconds;
    // A QTimer of interval 0 would fire at every pass of the event loop.
    if (milliseconds == 0)
        m_timer.stop();
    else
        m_timer.start(milliseconds);
}
