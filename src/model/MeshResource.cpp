#include "model/MeshResource.h"

#include "platform/Stream.h"

bool MeshResource::Read(Stream& stream) {
    std::uint8_t reserved = 0;
    if (!stream.ReadU8(reserved) || !stream.ReadString(name) || !bounds.Read(stream)) return false;
    std::uint32_t count = 0;
    if (!stream.ReadU32(count) || count > stream.Remaining() / 2) return false;
    indices.resize(count);
    for (std::uint16_t& index : indices) {
        if (!stream.ReadU16(index)) return false;
    }
    if (!stream.ReadU32(count) || count > stream.Remaining() / 4) return false;
    texCoords.resize(count);
    for (float& value : texCoords) {
        if (!stream.ReadFloat(value)) return false;
    }
    std::int16_t propertyCount = 0;
    if (!stream.ReadU32(maxVertexIndex) || !stream.ReadI16(propertyCount)) return false;
    for (std::int16_t i = 0; i < propertyCount; ++i) {
        std::string key, value;
        if (!stream.ReadString(key) || !stream.ReadString(value)) return false;
        properties.emplace(std::move(key), std::move(value));
    }
    return true;
}
