// The stream forms of the maths types that mesh files and saved battles
// carry, read from the input in an order it chooses: vectors, matrices, axis
// and oriented boxes, the 5-byte quantised rotation and the 177-byte
// bounding-volume record. Each read answers whether its bytes were all
// there, and a quantised rotation is always a finite unit quaternion.
#include <cmath>
#include <cstdint>

#include "FuzzStream.h"
#include "FuzzSupport.h"
#include "gfx/AffineMatrix.h"
#include "gfx/AxisBox.h"
#include "gfx/BoundingVolumeSet.h"
#include "gfx/OrientedBox.h"
#include "gfx/Quaternion.h"
#include "platform/Vector3.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    FuzzStream stream(data, size);
    for (int op = 0; op < 1024 && stream.Remaining() > 0; ++op) {
        const std::uint8_t code = stream.ReadU8();
        const std::uint32_t before = stream.Remaining();
        std::uint32_t bytes = 0;
        bool whole = false;
        switch (code % 6) {
            case 0: {
                Vector3 v;
                whole = v.Read(stream);
                bytes = 12;
                break;
            }
            case 1: {
                AffineMatrix m;
                whole = m.Read(stream);
                bytes = 48;
                break;
            }
            case 2: {
                AxisBox box;
                whole = box.Read(stream);
                bytes = 24;
                break;
            }
            case 3: {
                OrientedBox box;
                whole = box.ReadPlanes(stream);
                bytes = 96;
                break;
            }
            case 4: {
                Quaternion q;
                whole = q.ReadQuantized(stream);
                bytes = 5;
                FUZZ_CHECK(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
                const float norm = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
                FUZZ_CHECK(std::fabs(norm - 1.0f) < 1e-3f);
                break;
            }
            default: {
                BoundingVolumeSet set;
                whole = set.Read(stream);
                bytes = BoundingVolumeSet::kRecordBytes;
                FUZZ_CHECK(set.kind >= -128 && set.kind <= 127);
                break;
            }
        }
        FUZZ_CHECK(whole == (before >= bytes));
    }
    return 0;
}
