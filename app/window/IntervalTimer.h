#pragma once

#include <QObject>
#include <QTimer>

// A periodic timer set by its interval alone: 0 stops it, any other value
// makes it tick every that many milliseconds on the GUI thread.
class IntervalTimer : public QObject {
    Q_OBJECT

public:
    explicit IntervalTimer(QObject *parent = nullptr);

    int Interval() const { return m_interval; }
    void SetInterval(int milliseconds);

signals:
    void Timer();

private:
    QTimer m_timer;
    int m_interval = 0;
};
