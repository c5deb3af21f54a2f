#pragma once

#include <QByteArray>
#include <QJsonArray>

#include <cstdint>
#include <vector>

// The one binary buffer of a glTF file, with the views and accessors that
// describe what lies in it. Each view starts on four bytes, as accessors of
// floats need.
class GltfBuffer {
public:
    // What reads a view: vertex attributes, indices, or neither (animations).
    enum class Target { None, Vertices = 34962, Indices = 34963 };

    // Floats, `components` to an element (1: SCALAR, 3: VEC3, 4: VEC4, 16: MAT4), as
    // an accessor with each component's bounds; returns its index.
    int AddFloats(const std::vector<float> &values, int components, Target target);
    // Triangle corners, as an accessor of unsigned shorts.
    int AddIndices(const std::vector<std::uint16_t> &indices);
    // A skin's joints, four to a vertex, as an accessor of unsigned bytes.
    int AddJoints(const std::vector<std::uint8_t> &joints);

    const QByteArray &Bytes() const { return m_bytes; }
    const QJsonArray &Views() const { return m_views; }
    const QJsonArray &Accessors() const { return m_accessors; }

private:
    int AddView(const void *data, qsizetype size, Target target);

    QByteArray m_bytes;
    QJsonArray m_views;
    QJsonArray m_accessors;
};
