// The scenario editor's sections as a scenario file hands them over: each
// panel's ReadSection on the fuzzer's bytes. So far the mission panel's: a
// section it accepts is written again, and those bytes must read back into
// the same mission.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "app/ui/Widget.h"
#include "editor/EditorMissionPanel.h"
#include "platform/MemoryStream.h"

namespace {

std::vector<std::uint8_t> MissionBytes(const MissionParameters& mission) {
    MemoryStream out;
    mission.Write(out);
    return std::vector<std::uint8_t>(out.Data(), out.Data() + out.Size());
}

// The panel's widgets without an editor or an Environment.
struct PanelTree {
    PanelTree()
        : root(new Widget(nullptr, 0, 0, 1024, 768, false, true, false)),
          column(new Widget(root.get(), 0, 0, 225, 673, false, true, false)),
          viewArea(new Widget(root.get(), 225, 0, 799, 768, false, true, false)),
          panel(std::make_unique<EditorMissionPanel>(column, viewArea)) {}
    ~PanelTree() { panel.reset(); }
    std::unique_ptr<Widget> root;
    Widget* column;
    Widget* viewArea;
    std::unique_ptr<EditorMissionPanel> panel;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    PanelTree tree;
    EditorMissionPanel& panel = *tree.panel;
    const std::vector<std::uint8_t> before = MissionBytes(panel.Mission());
    MemoryStream section(static_cast<std::uint32_t>(size));
    if (size > 0) section.Write(data, static_cast<std::uint32_t>(size));
    section.CutAndRewind();
    if (!panel.ReadSection(section)) {
        FUZZ_CHECK(MissionBytes(panel.Mission()) == before);
        return 0;
    }
    const std::vector<std::uint8_t> accepted = MissionBytes(panel.Mission());
    MemoryStream again;
    panel.WriteSection(again);
    again.CutAndRewind();
    PanelTree other;
    FUZZ_CHECK(other.panel->ReadSection(again));
    FUZZ_CHECK(MissionBytes(other.panel->Mission()) == accepted);
    return 0;
}
