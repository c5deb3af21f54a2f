#pragma once

// What the tests that write poses know of the joints apart from the
// program: their names, ranges and key frames, and pose files of them.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <algorithm>
#include <utility>
#include <vector>

// The joints as the README names them, in its order, with the range it
// gives each, restated here apart from the program's tables.
struct NamedJoint {
    const char *name;
    double lowest;
    double highest;
};
inline constexpr NamedJoint Named[] = {
    {"Index MCP", -30, 90},   {"Index PIP", 0, 100},   {"Index DIP", -10, 90},  {"Middle MCP", -30, 90},
    {"Middle PIP", 0, 100},   {"Middle DIP", -10, 90}, {"Ring MCP", -30, 90},   {"Ring PIP", 0, 100},
    {"Ring DIP", -10, 90},    {"Little MCP", -30, 90}, {"Little PIP", 0, 100},  {"Little DIP", -10, 90},
    {"Thumb CMC", 0, 70},     {"Thumb MCP", 0, 60},    {"Thumb IP", -20, 80},
};

// Each joint's bend in a key frame (from 1), as the README's table of the
// hand closing tells it: digit d (the thumb fourth, from 0) a pose further
// each key frame from key frame d + 2, up to the fist's.
inline std::vector<double> KeyFrameBends(int keyFrame)
{
    constexpr double Finger[4] = {0, 20, 40, 65};
    constexpr double ThumbMcp[4] = {10, 20, 40, 60};
    constexpr double ThumbIp[4] = {10, 20, 60, 70};
    std::vector<double> bends;
    for (int digit = 0; digit < 5; ++digit) {
        const int pose = std::clamp(keyFrame - 1 - digit, 0, 3);
        if (digit < 4)
            bends.insert(bends.end(), 3, Finger[pose]);
        else
            bends.insert(bends.end(), {30, ThumbMcp[pose], ThumbIp[pose]});
    }
    return bends;
}

inline QByteArray PoseJson(const std::vector<std::pair<QString, QString>> &members)
{
    QByteArray text("{");
    for (std::size_t i = 0; i < members.size(); ++i)
        text += (i ? ", \"" : "\"") + members[i].first.toUtf8() + "\": " + members[i].second.toUtf8();
    return text + "}";
}

// A pose file naming every joint, in order, with its bend.
inline QByteArray AllJoints(const std::vector<double> &bends)
{
    std::vector<std::pair<QString, QString>> members;
    for (std::size_t i = 0; i < bends.size(); ++i)
        members.emplace_back(QString::fromLatin1(Named[i].name), QString::number(bends[i], 'g', 9));
    return PoseJson(members);
}

inline void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
