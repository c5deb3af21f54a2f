#include "GltfBuffer.h"

#include <QJsonObject>

#include <algorithm>

namespace {

constexpr int FloatComponents = 5126;
constexpr int UnsignedByteComponents = 5121;
constexpr int UnsignedShortComponents = 5123;

QString TypeOf(int components)
{
    switch (components) {
    case 1:
        return QStringLiteral("SCALAR");
    case 3:
        return QStringLiteral("VEC3");
    case 16:
        return QStringLiteral("MAT4");
    default:
        return QStringLiteral("VEC4");
    }
}

} // namespace

int GltfBuffer::AddView(const void *data, qsizetype size, Target target)
{
    QJsonObject view{{QStringLiteral("buffer"), 0},
                     {QStringLiteral("byteOffset"), m_bytes.size()},
                     {QStringLiteral("byteLength"), size}};
    if (target != Target::None)
        view.insert(QStringLiteral("target"), int(target));
    m_bytes.append(static_cast<const char *>(data), size);
    m_bytes.append((4 - m_bytes.size() % 4) % 4, '\0');
    m_views.append(view);
    return int(m_views.size()) - 1;
}

int GltfBuffer::AddFloats(const std::vector<float> &values, int components, Target target)
{
    const qsizetype count = qsizetype(values.size()) / components;
    QJsonArray lowest, highest;
    for (int c = 0; c < components; ++c) {
        float low = values[std::size_t(c)], high = low;
        for (qsizetype i = 0; i < count; ++i) {
            low = std::min(low, values[std::size_t(i * components + c)]);
            high = std::max(high, values[std::size_t(i * components + c)]);
        }
        lowest.append(double(low));
        highest.append(double(high));
    }
    const int view = AddView(values.data(), qsizetype(values.size() * sizeof(float)), target);
    m_accessors.append(QJsonObject{{QStringLiteral("bufferView"), view},
                                   {QStringLiteral("componentType"), FloatComponents},
                                   {QStringLiteral("count"), count},
                                   {QStringLiteral("type"), TypeOf(components)},
                                   {QStringLiteral("min"), lowest},
                                   {QStringLiteral("max"), highest}});
    return int(m_accessors.size()) - 1;
}

int GltfBuffer::AddIndices(const std::vector<std::uint16_t> &indices)
{
    const int view = AddView(indices.data(), qsizetype(indices.size() * sizeof(std::uint16_t)), Target::Indices);
    m_accessors.append(QJsonObject{{QStringLiteral("bufferView"), view},
                                   {QStringLiteral("componentType"), UnsignedShortComponents},
                                   {QStringLiteral("count"), qsizetype(indices.size())},
                                   {QStringLiteral("type"), TypeOf(1)}});
    return int(m_accessors.size()) - 1;
}

int GltfBuffer::AddJoints(const std::vector<std::uint8_t> &joints)
{
    const int view = AddView(joints.data(), qsizetype(joints.size()), Target::Vertices);
    m_accessors.append(QJsonObject{{QStringLiteral("bufferView"), view},
                                   {QStringLiteral("componentType"), UnsignedByteComponents},
                                   {QStringLiteral("count"), qsizetype(joints.size()) / 4},
                                   {QStringLiteral("type"), TypeOf(4)}});
    return int(m_accessors.size()) - 1;
}
